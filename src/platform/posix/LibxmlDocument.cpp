#include "platform/posix/LibxmlDocument.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cctype>

#include "platform/posix/IconvCodepage.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The encoding named in the XML declaration, lower case, or "" when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.substr(0, 5) != "<?xml") return "";
  std::string_view decl = bytes.substr(0, bytes.find("?>"));
  std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return "";
  std::size_t quote = decl.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return "";
  std::size_t end = decl.find(decl[quote], quote + 1);
  if (end == std::string_view::npos) return "";
  return Lower(decl.substr(quote + 1, end - quote - 1));
}

bool IsShiftJisName(const std::string& name) {
  return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" ||
         name == "windows-31j" || name == "cp932" || name == "ms_kanji" || name == "csshiftjis";
}

// Whether the element's qualified name (prefix:local, or local alone) is `name`. Compared in
// place: this runs for every element of a feed several times per item, so it must not allocate.
bool HasName(const xmlNode* node, std::string_view name) {
  std::string_view local = reinterpret_cast<const char*>(node->name);
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    std::string_view prefix = reinterpret_cast<const char*>(node->ns->prefix);
    return name.size() == prefix.size() + 1 + local.size() &&
           name.substr(0, prefix.size()) == prefix && name[prefix.size()] == ':' &&
           name.substr(prefix.size() + 1) == local;
  }
  return name == local;
}

void Collect(const xmlNode* parent, std::string_view name, std::vector<XmlNode>& out) {
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (HasName(child, name)) out.push_back(XmlNode{child});
    Collect(child, name, out);
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

LibxmlDocument::~LibxmlDocument() {
  if (doc_ != nullptr) xmlFreeDoc(doc_);
}

bool LibxmlDocument::Load(std::string_view bytes) {
  if (doc_ != nullptr) {
    xmlFreeDoc(doc_);
    doc_ = nullptr;
  }
  // No entity substitution, no DTD loading, no network: nothing in a feed reaches a file or a host.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  const char* forced = nullptr;
  std::string converted;
  if (IsShiftJisName(DeclaredEncoding(bytes))) {
    converted = IconvCodepage().ToUtf8(bytes);
    bytes = converted;
    forced = "UTF-8";
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  doc_ = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, forced, options);
  return doc_ != nullptr && xmlDocGetRootElement(doc_) != nullptr;
}

std::vector<XmlNode> LibxmlDocument::ElementsByTagName(std::string_view name) const {
  std::vector<XmlNode> out;
  if (doc_ != nullptr) Collect(reinterpret_cast<const xmlNode*>(doc_), name, out);
  return out;
}

std::vector<XmlNode> LibxmlDocument::ElementsByTagName(XmlNode element,
                                                       std::string_view name) const {
  std::vector<XmlNode> out;
  if (element) Collect(static_cast<const xmlNode*>(element.handle), name, out);
  return out;
}

std::string LibxmlDocument::Text(XmlNode node) const {
  if (!node) return "";
  xmlChar* content = xmlNodeGetContent(static_cast<const xmlNode*>(node.handle));
  if (content == nullptr) return "";
  std::string text = reinterpret_cast<const char*>(content);
  xmlFree(content);
  // Surrounding white space of an element's text is layout, not content.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::optional<std::string> LibxmlDocument::Attribute(XmlNode element, std::string_view name) const {
  if (!element) return std::nullopt;
  auto* node = const_cast<xmlNode*>(static_cast<const xmlNode*>(element.handle));
  std::string key(name);
  auto* attrName = reinterpret_cast<const xmlChar*>(key.c_str());
  if (xmlHasProp(node, attrName) == nullptr) return std::nullopt;
  xmlChar* value = xmlGetProp(node, attrName);
  if (value == nullptr) return std::string();
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

std::unique_ptr<XmlDocument> LibxmlDocumentFactory::Create() const {
  return std::make_unique<LibxmlDocument>();
}
