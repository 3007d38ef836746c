#include "platform/posix/LibxmlDocument.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>

#include "platform/posix/IconvCodepage.h"
#include "text/XmlDeclaration.h"

namespace {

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

// prefix:local, or local alone; `scratch` holds a joined name while the caller looks at it.
std::string_view QualifiedName(const xmlNode* node, std::string& scratch) {
  std::string_view local = reinterpret_cast<const char*>(node->name);
  if (node->ns == nullptr || node->ns->prefix == nullptr) return local;
  scratch = reinterpret_cast<const char*>(node->ns->prefix);
  scratch += ':';
  scratch += local;
  return scratch;
}

// libxml2 reports some errors, those of the character decoding among them, to its thread's
// handler rather than the parser's, and that handler prints on stderr. A feed's faults are the
// reader's to report (a failed read), so while a document is read they go nowhere.
class QuietErrors {
 public:
  QuietErrors() : handler_(xmlStructuredError), context_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
  }
  ~QuietErrors() { xmlSetStructuredErrorFunc(context_, handler_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  xmlStructuredErrorFunc handler_;
  void* context_;
};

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
  // Short texts are kept inside their nodes: a feed of many small elements costs less memory.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  const char* forced = nullptr;
  std::string converted;
  if (IsShiftJisName(DeclaredEncoding(bytes))) {
    converted = IconvCodepage().ToUtf8(bytes);
    bytes = converted;
    forced = "UTF-8";
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;

  QuietErrors quiet;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) return false;
  // A document type is refused where the parser meets it, before a single entity is declared:
  // even a flat entity of 10,000 characters named 100,000 times costs a gigabyte once read.
  bool doctype = false;
  context->_private = &doctype;
  context->sax->internalSubset = [](void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* parser = static_cast<xmlParserCtxtPtr>(user);
    *static_cast<bool*>(parser->_private) = true;
    xmlStopParser(parser);
  };
  doc_ = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, forced,
                           options);
  xmlFreeParserCtxt(context);
  if (doc_ != nullptr && (doctype || doc_->intSubset != nullptr || doc_->extSubset != nullptr)) {
    xmlFreeDoc(doc_);
    doc_ = nullptr;
  }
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

void LibxmlDocument::ForEachElement(const ElementVisitor& visit) const {
  const xmlNode* root = doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr;
  int depth = 0;
  std::string scratch;
  for (const xmlNode* node = root; node != nullptr;) {
    if (node->type == XML_ELEMENT_NODE) visit(XmlNode{node}, QualifiedName(node, scratch), depth);
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      ++depth;
      continue;
    }
    while (node != root && node->next == nullptr) {
      node = node->parent;
      --depth;
    }
    node = node == root ? nullptr : node->next;
  }
}

std::string LibxmlDocument::Text(XmlNode node, std::size_t maxBytes) const {
  if (!node) return "";
  const auto* top = static_cast<const xmlNode*>(node.handle);
  std::string text;
  // Each node visited counts as a byte read, so a capped text never walks a huge subtree.
  std::size_t budget = maxBytes;
  for (const xmlNode* at = top; at != nullptr && text.size() <= maxBytes && budget > 0;) {
    --budget;
    if ((at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE) &&
        at->content != nullptr) {
      std::string_view piece = reinterpret_cast<const char*>(at->content);
      // Surrounding white space of an element's text is layout, not content.
      if (text.empty()) {
        while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
      }
      // One byte past the cap shows whether the cut falls inside a character.
      const std::size_t room = maxBytes - text.size();
      text.append(piece.size() > room ? piece.substr(0, room + 1) : piece);
    }
    if (at->type == XML_ELEMENT_NODE && at->children != nullptr) {
      at = at->children;
      continue;
    }
    while (at != top && at->next == nullptr) at = at->parent;
    at = at == top ? nullptr : at->next;
  }
  if (text.size() > maxBytes) {
    // Cut before the UTF-8 character that would go past the cap.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  return text;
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
