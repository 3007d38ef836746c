#pragma once
// The XML stream service over expat, for documents in UTF-8 (every Shift_JIS feed once converted,
// and most others): expat scans text by table, several times cheaper than libxml2 on Japanese
// text, which it decodes one character at a time. A document in any other encoding is handed
// whole to `others`, whose decoders know more encodings. No network, no external entity, no
// document type.
#include "services/XmlStream.h"

class ExpatStreamReader final : public XmlStreamReader {
 public:
  explicit ExpatStreamReader(const XmlStreamReader& others) : others_(others) {}

  XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                    std::string_view encoding) const override;

 private:
  const XmlStreamReader& others_;
};
