#pragma once
// The XML document service: parse bytes, find elements by tag name at any depth in document
// order, read texts and attributes. No network, no external entities, no DTD.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/XmlStream.h"

// A node of the document that produced it; valid while that document lives.
struct XmlNode {
  const void* handle = nullptr;
  explicit operator bool() const { return handle != nullptr; }
};

class XmlDocument {
 public:
  static constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);

  virtual ~XmlDocument() = default;
  // Parses a whole document in any encoding it declares (Shift_JIS read as code page 932).
  // False when the bytes are not a well-formed document, or declare a document type (where
  // external entities and entity expansions live); the document then has no elements.
  virtual bool Load(std::string_view bytes) = 0;
  // Every element of that name in the document, in document order.
  virtual std::vector<XmlNode> ElementsByTagName(std::string_view name) const = 0;
  // Every element of that name below `element` (not `element` itself), in document order.
  virtual std::vector<XmlNode> ElementsByTagName(XmlNode element, std::string_view name) const = 0;
  // Every element of the document in document order, with its qualified name (UTF-8) and its
  // depth (the root element is at 0), in one walk: a reader can then see what lies inside what
  // without searching below each element again.
  using ElementVisitor = std::function<void(XmlNode element, std::string_view name, int depth)>;
  virtual void ForEachElement(const ElementVisitor& visit) const = 0;
  // The text content of a node, UTF-8, without the white space around it; at most `maxBytes`
  // bytes of it, cut between characters, read without building the rest.
  virtual std::string Text(XmlNode node, std::size_t maxBytes = kWholeText) const = 0;
  // The attribute's value in UTF-8, or nothing when the element has no such attribute.
  virtual std::optional<std::string> Attribute(XmlNode element, std::string_view name) const = 0;
};

// The platform's XML service: whole documents (the built-in animation XML) and streams (feeds).
class XmlDocumentFactory : public XmlStreamReader {
 public:
  // A fresh, empty document for every read.
  virtual std::unique_ptr<XmlDocument> Create() const = 0;
};
