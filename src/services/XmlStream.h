#pragma once
// The XML service as a stream: a document read from its source piece by piece and reported as it
// goes (elements opening and closing, text), never held whole. What a read costs is then what
// its caller chooses to keep, and the caller may stop the read as soon as it has what it wants.
#include <optional>
#include <span>
#include <string_view>

class XmlSource {
 public:
  virtual ~XmlSource() = default;
  // The next bytes of the document, valid until the next call; empty at its end. Nothing when
  // the source refuses to go on, which fails the read.
  virtual std::optional<std::string_view> Next() = 0;
};

// One attribute of an element: its qualified name and its value, UTF-8, references resolved.
struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

class XmlContentHandler {
 public:
  virtual ~XmlContentHandler() = default;
  // Each returns false to stop the read there.
  // An element opens: its qualified name (prefix:local, or local alone) and its attributes in
  // document order (namespace declarations left out), UTF-8; both valid during the call only.
  virtual bool StartElement(std::string_view name, std::span<const XmlAttribute> attributes) = 0;
  // The innermost open element closes.
  virtual bool EndElement() = 0;
  // A piece of text content (character data or a CDATA section), UTF-8, references resolved;
  // one run of text may come in several pieces.
  virtual bool Text(std::string_view utf8) = 0;
};

enum class XmlStreamEnd {
  // The whole document was read and is well-formed.
  kEnded,
  // The handler stopped the read; what came before was well-formed.
  kStopped,
  // Not well-formed, a document type declared (where entities live), an encoding the platform
  // does not know, or the source refused to go on.
  kFailed,
};

class XmlStreamReader {
 public:
  virtual ~XmlStreamReader() = default;
  // Reads the document from `source` into `handler`. No network, no external entity, no document
  // type. `encoding` is empty to take the document's own (declared, or shown by its first
  // bytes), else the encoding the source really delivers, whatever the document declares.
  virtual XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler,
                            std::string_view encoding) const = 0;
};
