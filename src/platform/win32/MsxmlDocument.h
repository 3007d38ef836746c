#pragma once
// The XML document service over MSXML 3.0 through COM: loaded from the bytes (never a URL),
// with DTDs prohibited and external resources left unresolved. A document that declares
// Shift_JIS is read through code page 932, the table Japanese servers really use.
#include <deque>
#include <functional>
#include <string_view>

#include "platform/win32/ComApartment.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/MsxmlStreamReader.h"
#include "services/XmlDocument.h"

struct IXMLDOMDocument2;
struct IXMLDOMNode;

class MsxmlDocument final : public XmlDocument {
 public:
  MsxmlDocument();
  ~MsxmlDocument() override;
  MsxmlDocument(const MsxmlDocument&) = delete;
  MsxmlDocument& operator=(const MsxmlDocument&) = delete;

  bool Load(std::string_view bytes) override;
  std::vector<XmlNode> ElementsByTagName(std::string_view name) const override;
  std::vector<XmlNode> ElementsByTagName(XmlNode element, std::string_view name) const override;
  void ForEachElement(const ElementVisitor& visit) const override;
  std::string Text(XmlNode node, std::size_t maxBytes = kWholeText) const override;
  std::optional<std::string> Attribute(XmlNode element, std::string_view name) const override;

 private:
  using NodeVisitor = std::function<void(IXMLDOMNode* element, std::wstring_view name, int depth)>;
  // Visits the elements below `parent` in document order, depth 0 for its children.
  void Walk(IXMLDOMNode* parent, const NodeVisitor& visit) const;
  // Appends the elements named `name` below `parent`, in document order.
  void Collect(IXMLDOMNode* parent, const std::wstring& name, std::vector<XmlNode>& out) const;
  XmlNode Keep(IXMLDOMNode* node) const;

  ComApartment com_;
  ComPtr<IXMLDOMDocument2> doc_;
  bool loaded_ = false;
  // Every node handed out stays referenced here, so an XmlNode is valid while the document is.
  mutable std::deque<ComPtr<IXMLDOMNode>> nodes_;
};

class MsxmlDocumentFactory final : public XmlDocumentFactory {
 public:
  std::unique_ptr<XmlDocument> Create() const override;
  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override {
    return stream_.Read(source, handler, encoding);
  }

 private:
  MsxmlStreamReader stream_;
};
