#pragma once
// The XML stream service over libxml2's push parser: each piece of the source is parsed as it
// comes and reported through SAX, so no tree of the document is ever built. No network, no
// document type (so no entity is ever declared or expanded).
#include "services/XmlStream.h"

class LibxmlStreamReader final : public XmlStreamReader {
 public:
  // Readies libxml2 for use on any thread; construct it on the main thread before a worker reads.
  LibxmlStreamReader();

  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override;
};
