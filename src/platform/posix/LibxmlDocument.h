#pragma once
// The XML document service over libxml2, with no network access and no document type at all
// (so no entity is ever expanded). A document that declares Shift_JIS is read as code page 932, the
// table Japanese servers really use, so characters like 〜 and ① come back as they were sent.
#include <libxml/tree.h>

#include "platform/posix/ExpatStreamReader.h"
#include "platform/posix/LibxmlStreamReader.h"
#include "services/XmlDocument.h"

class LibxmlDocument final : public XmlDocument {
 public:
  LibxmlDocument() = default;
  ~LibxmlDocument() override;
  LibxmlDocument(const LibxmlDocument&) = delete;
  LibxmlDocument& operator=(const LibxmlDocument&) = delete;

  bool Load(std::string_view bytes) override;
  std::vector<XmlNode> ElementsByTagName(std::string_view name) const override;
  std::vector<XmlNode> ElementsByTagName(XmlNode element, std::string_view name) const override;
  void ForEachElement(const ElementVisitor& visit) const override;
  std::string Text(XmlNode node, std::size_t maxBytes = kWholeText) const override;
  std::optional<std::string> Attribute(XmlNode element, std::string_view name) const override;

 private:
  xmlDocPtr doc_ = nullptr;
};

// Whole documents by libxml2; streams by expat, and by libxml2 where expat does not read the
// encoding.
class LibxmlDocumentFactory final : public XmlDocumentFactory {
 public:
  std::unique_ptr<XmlDocument> Create() const override;
  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override {
    return stream_.Read(source, handler, encoding);
  }

 private:
  LibxmlStreamReader libxml_;
  ExpatStreamReader stream_{libxml_};
};
