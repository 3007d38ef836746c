#include "platform/win32/MsxmlDocument.h"

#include <msxml2.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>

#include "platform/win32/Win32Codepage.h"

namespace {

// The class and interface ids of MSXML 3.0, which mingw-w64 declares but no import library
// defines.
constexpr CLSID kDomDocument30 = {
    0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
constexpr IID kIXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
constexpr IID kIXMLDOMElement = {
    0x2933bf86, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// A BSTR freed with its scope.
class Bstr {
 public:
  explicit Bstr(std::wstring_view text)
      : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr() = default;
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return value_; }
  BSTR* Put() {
    SysFreeString(value_);
    value_ = nullptr;
    return &value_;
  }
  std::wstring_view View() const { return {value_, value_ ? SysStringLen(value_) : 0u}; }

 private:
  BSTR value_ = nullptr;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return out;
}

struct Declaration {
  std::size_t valueBegin = 0;  // the encoding name's place in the bytes
  std::size_t valueEnd = 0;
  std::string encoding;  // lower case; empty when none is declared
};

Declaration ReadDeclaration(std::string_view bytes) {
  Declaration found;
  std::size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (bytes.substr(start, 5) != "<?xml") return found;
  std::size_t close = bytes.find("?>", start);
  if (close == std::string_view::npos) return found;
  std::size_t at = bytes.find("encoding", start);
  if (at == std::string_view::npos || at > close) return found;
  std::size_t quote = bytes.find_first_of("\"'", at);
  if (quote == std::string_view::npos || quote > close) return found;
  std::size_t end = bytes.find(bytes[quote], quote + 1);
  if (end == std::string_view::npos || end > close) return found;
  found.valueBegin = quote + 1;
  found.valueEnd = end;
  found.encoding = Lower(bytes.substr(found.valueBegin, end - found.valueBegin));
  return found;
}

bool IsShiftJisName(const std::string& name) {
  return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" ||
         name == "windows-31j" || name == "cp932" || name == "ms_kanji" || name == "csshiftjis";
}

// Whether the prolog (what comes before the root element) declares a document type. Checked
// here as well as through ProhibitDTD, because not every MSXML 3.0 in the field honours that
// property (Wine's does not), and a DTD is where external entities and entity bombs live.
template <typename Char>
bool PrologHasDoctype(std::basic_string_view<Char> text) {
  auto starts = [&](std::size_t at, std::string_view ascii) {
    if (at + ascii.size() > text.size()) return false;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
      if (text[at + i] != static_cast<Char>(ascii[i])) return false;
    }
    return true;
  };
  auto find = [&](std::size_t from, std::string_view ascii) {
    for (std::size_t at = from; at < text.size(); ++at) {
      if (starts(at, ascii)) return at;
    }
    return text.size();
  };
  for (std::size_t at = find(0, "<"); at < text.size(); at = find(at, "<")) {
    if (starts(at, "<?")) {
      at = find(at, "?>");
    } else if (starts(at, "<!--")) {
      at = find(at, "-->");
    } else {
      return starts(at, "<!DOCTYPE");
    }
  }
  return false;
}

bool HasDoctype(std::string_view bytes) {
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      wide.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return PrologHasDoctype(std::u16string_view(wide));
  }
  return PrologHasDoctype(bytes);
}

VARIANT BoolVariant(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

IXMLDOMNode* NodeOf(XmlNode node) {
  return static_cast<IXMLDOMNode*>(const_cast<void*>(node.handle));
}

}  // namespace

MsxmlDocument::MsxmlDocument() {
  if (!com_.Ok()) return;
  // The 3.0 component by its own class id: the one whose ProhibitDTD and resolveExternals
  // behave as relied on here.
  if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kIXMLDOMDocument2,
                              doc_.PutVoid()))) {
    return;
  }
  doc_->put_async(VARIANT_FALSE);
  doc_->put_validateOnParse(VARIANT_FALSE);
  doc_->put_resolveExternals(VARIANT_FALSE);
  Bstr prohibit(L"ProhibitDTD");
  doc_->setProperty(prohibit.Get(), BoolVariant(true));
}

MsxmlDocument::~MsxmlDocument() {
  nodes_.clear();
  doc_.Reset();
}

bool MsxmlDocument::Load(std::string_view bytes) {
  nodes_.clear();
  loaded_ = false;
  if (!doc_ || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;

  if (HasDoctype(bytes)) return false;

  std::string converted;
  const Declaration declaration = ReadDeclaration(bytes);
  if (IsShiftJisName(declaration.encoding)) {
    // Decoded here through code page 932 and handed over as UTF-8, with the declaration saying
    // so, rather than trusting the component's own idea of Shift_JIS.
    converted = std::string(bytes.substr(0, declaration.valueBegin)) + "UTF-8" +
                std::string(bytes.substr(declaration.valueEnd));
    converted = Win32Codepage::Utf8FromWide(Win32Codepage::Wide(converted));
    bytes = converted;
  }

  ComPtr<IStream> stream;
  IStream* raw = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                   static_cast<UINT>(bytes.size()));
  if (raw == nullptr) return false;
  *stream.Put() = raw;

  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = stream.Get();
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (FAILED(doc_->load(source, &ok)) || ok != VARIANT_TRUE) return false;
  ComPtr<IXMLDOMElement> root;
  ComPtr<IXMLDOMDocumentType> doctype;
  loaded_ = SUCCEEDED(doc_->get_documentElement(root.Put())) && root &&
            (FAILED(doc_->get_doctype(doctype.Put())) || !doctype);
  return loaded_;
}

void MsxmlDocument::Walk(IXMLDOMNode* parent, const NodeVisitor& visit) const {
  // The descendants walked in document order. getElementsByTagName would do the same, but
  // Wine's component finds no prefixed name such as "dc:date" through it. The walk keeps its
  // own stack, so a hostile document nested a hundred thousand deep cannot exhaust the thread's.
  struct Resume {
    ComPtr<IXMLDOMNode> node;  // the next sibling of an ancestor that has one
    int depth;
  };
  std::vector<Resume> resume;
  ComPtr<IXMLDOMNode> node;
  int depth = 0;
  if (FAILED(parent->get_firstChild(node.Put()))) return;
  while (node) {
    ComPtr<IXMLDOMNode> child;
    DOMNodeType type = NODE_INVALID;
    if (SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT) {
      Bstr nodeName;
      if (SUCCEEDED(node->get_nodeName(nodeName.Put()))) visit(node.Get(), nodeName.View(), depth);
      if (FAILED(node->get_firstChild(child.Put()))) child.Reset();
    }
    ComPtr<IXMLDOMNode> next;
    if (FAILED(node->get_nextSibling(next.Put()))) next.Reset();
    if (child) {
      if (next) resume.push_back(Resume{std::move(next), depth});
      node = std::move(child);
      ++depth;
    } else if (next) {
      node = std::move(next);
    } else if (!resume.empty()) {
      node = std::move(resume.back().node);
      depth = resume.back().depth;
      resume.pop_back();
    } else {
      node.Reset();
    }
  }
}

XmlNode MsxmlDocument::Keep(IXMLDOMNode* node) const {
  nodes_.push_back(ComPtr<IXMLDOMNode>::Share(node));
  return XmlNode{node};
}

void MsxmlDocument::Collect(IXMLDOMNode* parent, const std::wstring& name,
                            std::vector<XmlNode>& out) const {
  Walk(parent, [&](IXMLDOMNode* element, std::wstring_view elementName, int) {
    if (elementName == name) out.push_back(Keep(element));
  });
}

void MsxmlDocument::ForEachElement(const ElementVisitor& visit) const {
  if (!loaded_) return;
  Walk(static_cast<IXMLDOMDocument*>(doc_.Get()),
       [&](IXMLDOMNode* element, std::wstring_view name, int depth) {
         visit(Keep(element), Win32Codepage::Utf8FromWide(name), depth);
       });
}

std::vector<XmlNode> MsxmlDocument::ElementsByTagName(std::string_view name) const {
  std::vector<XmlNode> out;
  if (loaded_) {
    Collect(static_cast<IXMLDOMDocument*>(doc_.Get()), Win32Codepage::WideFromUtf8(name), out);
  }
  return out;
}

std::vector<XmlNode> MsxmlDocument::ElementsByTagName(XmlNode element,
                                                      std::string_view name) const {
  std::vector<XmlNode> out;
  if (loaded_ && element) Collect(NodeOf(element), Win32Codepage::WideFromUtf8(name), out);
  return out;
}

std::string MsxmlDocument::Text(XmlNode node, std::size_t maxBytes) const {
  if (!node) return "";
  Bstr text;
  if (FAILED(NodeOf(node)->get_text(text.Put()))) return "";
  // Surrounding white space of an element's text is layout, not content.
  std::wstring_view view = text.View();
  while (!view.empty() && IsBlank(view.front())) view.remove_prefix(1);
  // A UTF-8 character takes at least one byte: no more UTF-16 than that is converted.
  if (view.size() > maxBytes) {
    view = view.substr(0, maxBytes);
    if (!view.empty() && view.back() >= 0xD800 && view.back() <= 0xDBFF) view.remove_suffix(1);
  }
  while (!view.empty() && IsBlank(view.back())) view.remove_suffix(1);
  std::string utf8 = Win32Codepage::Utf8FromWide(view);
  if (utf8.size() > maxBytes) {
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
    while (!utf8.empty() && IsBlank(static_cast<wchar_t>(utf8.back()))) utf8.pop_back();
  }
  return utf8;
}

std::optional<std::string> MsxmlDocument::Attribute(XmlNode element, std::string_view name) const {
  if (!element) return std::nullopt;
  ComPtr<IXMLDOMElement> asElement;
  if (FAILED(NodeOf(element)->QueryInterface(kIXMLDOMElement, asElement.PutVoid()))) {
    return std::nullopt;
  }
  Bstr key(Win32Codepage::WideFromUtf8(name));
  VARIANT value;
  VariantInit(&value);
  if (FAILED(asElement->getAttribute(key.Get(), &value))) return std::nullopt;
  std::optional<std::string> result;
  if (value.vt == VT_BSTR) {
    result = Win32Codepage::Utf8FromWide(
        std::wstring_view(value.bstrVal, value.bstrVal ? SysStringLen(value.bstrVal) : 0u));
  }
  VariantClear(&value);
  return result;
}

std::unique_ptr<XmlDocument> MsxmlDocumentFactory::Create() const {
  return std::make_unique<MsxmlDocument>();
}
