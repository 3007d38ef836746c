#include "platform/posix/LibxmlStreamReader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <string>
#include <vector>

#include "services/XmlStream.h"

namespace {

// One read: what the SAX callbacks, which only get this pointer, need to reach.
struct Session {
  explicit Session(XmlContentHandler& to) : handler(to) {}
  XmlContentHandler& handler;
  xmlParserCtxtPtr context = nullptr;
  bool stopped = false;
  bool doctype = false;
  std::string name;
  // Reused from element to element: the qualified names and values of one element's attributes.
  std::vector<std::string> attributeTexts;
  std::vector<XmlAttribute> attributes;
};

Session& Of(void* user) { return *static_cast<Session*>(user); }

void Stop(Session& session) {
  session.stopped = true;
  xmlStopParser(session.context);
}

std::string_view Chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// libxml2 hands attributes as (local, prefix, URI, value, value end) and, as it builds no tree of
// its own here, keeps an "&" of the value escaped as "&#38;".
void ReadAttributes(Session& session, int count, const xmlChar** attributes) {
  session.attributeTexts.resize(static_cast<std::size_t>(count) * 2);
  session.attributes.clear();
  for (int i = 0; i < count; ++i) {
    const xmlChar** attribute = attributes + static_cast<std::ptrdiff_t>(i) * 5;
    std::string& name = session.attributeTexts[static_cast<std::size_t>(i) * 2];
    std::string& value = session.attributeTexts[static_cast<std::size_t>(i) * 2 + 1];
    name.clear();
    if (attribute[1] != nullptr) {
      name = Chars(attribute[1]);
      name += ':';
    }
    name += Chars(attribute[0]);
    value.assign(reinterpret_cast<const char*>(attribute[3]),
                 static_cast<std::size_t>(attribute[4] - attribute[3]));
    for (std::size_t at = value.find("&#38;"); at != std::string::npos;
         at = value.find("&#38;", at + 1)) {
      value.replace(at, 5, "&");
    }
  }
  for (int i = 0; i < count; ++i) {
    session.attributes.push_back(
        XmlAttribute{session.attributeTexts[static_cast<std::size_t>(i) * 2],
                     session.attributeTexts[static_cast<std::size_t>(i) * 2 + 1]});
  }
}

void OnStartElement(void* user, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int,
                    const xmlChar**, int count, int, const xmlChar** attributes) {
  Session& session = Of(user);
  if (session.stopped) return;
  ReadAttributes(session, count, attributes);
  std::string_view name = reinterpret_cast<const char*>(local);
  if (prefix != nullptr) {
    session.name = reinterpret_cast<const char*>(prefix);
    session.name += ':';
    session.name += name;
    name = session.name;
  }
  if (!session.handler.StartElement(name, session.attributes)) Stop(session);
}

void OnEndElement(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  Session& session = Of(user);
  if (!session.stopped && !session.handler.EndElement()) Stop(session);
}

void OnText(void* user, const xmlChar* text, int length) {
  Session& session = Of(user);
  if (session.stopped || length <= 0) return;
  const std::string_view piece(reinterpret_cast<const char*>(text),
                               static_cast<std::size_t>(length));
  if (!session.handler.Text(piece)) Stop(session);
}

// A document type is refused where the parser meets it, before a single entity is declared.
void OnDocumentType(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  Session& session = Of(user);
  session.doctype = true;
  Stop(session);
}

// A feed's faults are the reader's to report (a failed read), not libxml2's to print.
void Quiet(void*, xmlErrorPtr) {}
void QuietGeneric(void*, const char*, ...) {}

// libxml2 reports some errors, those of the character decoding among them, to its thread's
// handlers rather than the parser's; while a document is read they go nowhere.
class QuietThread {
 public:
  QuietThread()
      : handler_(xmlStructuredError),
        context_(xmlStructuredErrorContext),
        generic_(xmlGenericError),
        genericContext_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(nullptr, Quiet);
    xmlSetGenericErrorFunc(nullptr, QuietGeneric);
  }
  ~QuietThread() {
    xmlSetStructuredErrorFunc(context_, handler_);
    xmlSetGenericErrorFunc(genericContext_, generic_);
  }
  QuietThread(const QuietThread&) = delete;
  QuietThread& operator=(const QuietThread&) = delete;

 private:
  xmlStructuredErrorFunc handler_;
  void* context_;
  xmlGenericErrorFunc generic_;
  void* genericContext_;
};

xmlSAXHandler Callbacks() {
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = OnStartElement;
  sax.endElementNs = OnEndElement;
  sax.characters = OnText;
  sax.cdataBlock = OnText;
  sax.ignorableWhitespace = OnText;
  sax.internalSubset = OnDocumentType;
  sax.externalSubset = OnDocumentType;
  sax.serror = Quiet;
  return sax;
}

class PushParser {
 public:
  PushParser(xmlSAXHandler& sax, Session& session)
      : context_(xmlCreatePushParserCtxt(&sax, &session, nullptr, 0, nullptr)) {}
  ~PushParser() {
    if (context_ != nullptr) xmlFreeParserCtxt(context_);
  }
  PushParser(const PushParser&) = delete;
  PushParser& operator=(const PushParser&) = delete;
  xmlParserCtxtPtr get() const { return context_; }

 private:
  xmlParserCtxtPtr context_;
};

}  // namespace

LibxmlStreamReader::LibxmlStreamReader() { xmlInitParser(); }

XmlStreamEnd LibxmlStreamReader::Read(XmlSource& source, XmlContentHandler& handler,
                                      std::string_view encoding) const {
  QuietThread quiet;
  xmlSAXHandler sax = Callbacks();
  Session session(handler);
  PushParser parser(sax, session);
  xmlParserCtxtPtr context = parser.get();
  if (context == nullptr) return XmlStreamEnd::kFailed;
  session.context = context;
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (!encoding.empty()) {
    const std::string name(encoding);
    // UTF-8 is the parser's own: told so, it reads the bytes as they are, where a decoder for it
    // would copy every byte once more.
    const xmlCharEncoding known = xmlParseCharEncoding(name.c_str());
    if (known == XML_CHAR_ENCODING_UTF8) {
      if (xmlSwitchEncoding(context, known) != 0) return XmlStreamEnd::kFailed;
    } else {
      xmlCharEncodingHandlerPtr decoder = xmlFindCharEncodingHandler(name.c_str());
      if (decoder == nullptr || xmlSwitchToEncoding(context, decoder) != 0) {
        return XmlStreamEnd::kFailed;
      }
    }
    options |= XML_PARSE_IGNORE_ENC;
  }
  xmlCtxtUseOptions(context, options);

  for (;;) {
    const std::optional<std::string_view> piece = source.Next();
    if (!piece) return XmlStreamEnd::kFailed;
    const bool last = piece->empty();
    if (piece->size() > static_cast<std::size_t>(INT_MAX)) return XmlStreamEnd::kFailed;
    const int code =
        xmlParseChunk(context, piece->data(), static_cast<int>(piece->size()), last ? 1 : 0);
    if (session.doctype) return XmlStreamEnd::kFailed;
    if (session.stopped) return XmlStreamEnd::kStopped;
    // Bytes the decoder cannot read halt the parser without marking the document.
    if (!context->wellFormed || code == XML_ERR_INVALID_ENCODING) return XmlStreamEnd::kFailed;
    if (!last && context->instate == XML_PARSER_EOF) return XmlStreamEnd::kFailed;
    if (last) return XmlStreamEnd::kEnded;
  }
}
