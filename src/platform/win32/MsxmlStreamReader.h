#pragma once
// The XML stream service over MSXML 3.0's SAX2 reader: the document is pulled from the source
// piece by piece through a stream and reported element by element, so no tree of it is built.
// No document type, no external entity.
#include "services/XmlStream.h"

class MsxmlStreamReader final : public XmlStreamReader {
 public:
  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override;
};
