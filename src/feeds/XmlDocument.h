#pragma once
// The XML document service: parse bytes, find elements by tag name at any depth in document
// order, read texts and attributes. No network, no external entities, no DTD.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A node of the document that produced it; valid while that document lives.
struct XmlNode {
  const void* handle = nullptr;
  explicit operator bool() const { return handle != nullptr; }
};

class XmlDocument {
 public:
  virtual ~XmlDocument() = default;
  // Parses a whole document in any encoding it declares (Shift_JIS read as code page 932).
  // False when the bytes are not a well-formed document; the document then has no elements.
  virtual bool Load(std::string_view bytes) = 0;
  // Every element of that name in the document, in document order.
  virtual std::vector<XmlNode> ElementsByTagName(std::string_view name) const = 0;
  // Every element of that name below `element` (not `element` itself), in document order.
  virtual std::vector<XmlNode> ElementsByTagName(XmlNode element, std::string_view name) const = 0;
  // The text content of a node, UTF-8.
  virtual std::string Text(XmlNode node) const = 0;
  // The attribute's value in UTF-8, or nothing when the element has no such attribute.
  virtual std::optional<std::string> Attribute(XmlNode element, std::string_view name) const = 0;
};

class XmlDocumentFactory {
 public:
  virtual ~XmlDocumentFactory() = default;
  // A fresh, empty document for every read.
  virtual std::unique_ptr<XmlDocument> Create() const = 0;
};
