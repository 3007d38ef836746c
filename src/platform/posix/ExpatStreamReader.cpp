#include "platform/posix/ExpatStreamReader.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "text/XmlDeclaration.h"

// A namespace of its own: the unity build puts this file beside libxml2's reader, whose helpers
// have the same names.
namespace expat_stream {
namespace {

// Enough of a document's start to hold its XML declaration.
constexpr std::size_t kHeadBytes = 1024;
// Expat holds a comment, processing instruction or tag whole until its end, and scans it again
// from its start with every piece given it while it waits for that end: pieces are kept back
// until they are as long as what it holds, so each byte is scanned a few times at most.
constexpr std::size_t kHoldFrom = 64 * 1024;
// No feed has a comment, processing instruction or tag of a megabyte; a document that does is
// refused rather than held in memory (and scanned) whole, for as long as the download cap lets it
// grow.
constexpr std::size_t kMaxMarkupBytes = 1024 * 1024;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Whether expat reads the document itself: UTF-8 it knows by every name it may be given under
// here; the document's own encoding only when it shows itself as UTF-8 (a byte order mark, or
// "<" first) and declares none other.
bool ReadsAsUtf8(std::string_view head, std::string_view encoding) {
  if (!encoding.empty()) return Lower(encoding) == "utf-8";
  if (!head.starts_with('<') && !head.starts_with("\xEF\xBB\xBF")) return false;
  const std::string declared = DeclaredEncoding(head);
  return declared.empty() || declared == "utf-8";
}

// One read: what the callbacks, which only get this pointer, need to reach.
struct Session {
  explicit Session(XmlContentHandler& to) : handler(to) {}
  XmlContentHandler& handler;
  XML_Parser parser = nullptr;
  std::vector<XmlAttribute> attributes;
  bool stopped = false;
  // A document type, or a declaration the other reader would not take.
  bool refused = false;
};

Session& Of(void* user) { return *static_cast<Session*>(user); }

void Stop(Session& session) {
  session.stopped = true;
  XML_StopParser(session.parser, XML_FALSE);
}

void XMLCALL OnStartElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  Session& session = Of(user);
  if (session.stopped) return;
  session.attributes.clear();
  for (const XML_Char** pair = attributes; *pair != nullptr; pair += 2) {
    const std::string_view attribute = pair[0];
    // As libxml2 reads them, namespace declarations are not attributes.
    if (attribute == "xmlns" || attribute.starts_with("xmlns:")) continue;
    session.attributes.push_back(XmlAttribute{attribute, pair[1]});
  }
  if (!session.handler.StartElement(name, session.attributes)) Stop(session);
}

void XMLCALL OnEndElement(void* user, const XML_Char*) {
  Session& session = Of(user);
  if (!session.stopped && !session.handler.EndElement()) Stop(session);
}

void XMLCALL OnText(void* user, const XML_Char* text, int length) {
  Session& session = Of(user);
  if (session.stopped || length <= 0) return;
  if (!session.handler.Text(std::string_view(text, static_cast<std::size_t>(length)))) {
    Stop(session);
  }
}

// A document type is refused where the parser meets it, before a single entity is declared.
void XMLCALL OnDocumentType(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Session& session = Of(user);
  session.refused = true;
  Stop(session);
}

// Expat takes any version name; libxml2, and so every reader before this one, only 1.x ("1."
// and digits).
void XMLCALL OnDeclaration(void* user, const XML_Char* version, const XML_Char*, int) {
  if (version == nullptr) return;
  const std::string_view name(version);
  const bool known =
      name.starts_with("1.") &&
      std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (known) return;
  Session& session = Of(user);
  session.refused = true;
  Stop(session);
}

class Parser {
 public:
  explicit Parser(const char* encoding) : parser_(XML_ParserCreate(encoding)) {}
  ~Parser() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  XML_Parser get() const { return parser_; }

 private:
  XML_Parser parser_;
};

// The source again from its start, for the other reader: the head already taken, then the rest.
class Replay final : public XmlSource {
 public:
  Replay(std::string_view head, bool ended, XmlSource& rest)
      : head_(head), ended_(ended), rest_(rest) {}
  std::optional<std::string_view> Next() override {
    if (!headGiven_) {
      headGiven_ = true;
      if (!head_.empty()) return head_;
    }
    if (ended_) return std::string_view();
    return rest_.Next();
  }

 private:
  std::string_view head_;
  bool ended_;
  bool headGiven_ = false;
  XmlSource& rest_;
};

}  // namespace

XmlStreamEnd Read(XmlSource& source, XmlContentHandler& handler, std::string_view encoding,
                  const XmlStreamReader& others) {
  // The head is the first piece itself when that is long enough, else the pieces gathered.
  std::string gathered;
  std::string_view head;
  bool ended = false;
  while (head.size() < kHeadBytes) {
    const std::optional<std::string_view> piece = source.Next();
    if (!piece) return XmlStreamEnd::kFailed;
    if (piece->empty()) {
      ended = true;
      break;
    }
    if (head.empty()) {
      head = *piece;
    } else {
      if (gathered.empty()) gathered = head;
      gathered += *piece;
      head = gathered;
    }
  }
  if (!ReadsAsUtf8(head, encoding)) {
    Replay replay(head, ended, source);
    return others.Read(replay, handler, encoding);
  }

  Session session(handler);
  Parser parser(encoding.empty() ? nullptr : "UTF-8");
  XML_Parser p = parser.get();
  if (p == nullptr) return XmlStreamEnd::kFailed;
  session.parser = p;
  XML_SetUserData(p, &session);
  XML_SetElementHandler(p, OnStartElement, OnEndElement);
  XML_SetCharacterDataHandler(p, OnText);
  XML_SetStartDoctypeDeclHandler(p, OnDocumentType);
  XML_SetXmlDeclHandler(p, OnDeclaration);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);

  bool headFed = false;
  // Pieces kept back, and the bytes of unfinished markup expat holds.
  std::string held;
  std::size_t waiting = 0;
  XML_Index fed = 0;
  for (;;) {
    std::optional<std::string_view> piece;
    if (!headFed) {
      headFed = true;
      piece = head;
    } else {
      piece = ended ? std::string_view() : source.Next();
    }
    if (!piece) return XmlStreamEnd::kFailed;
    const bool last = piece->empty();
    std::string_view input = *piece;
    if (!held.empty() || (waiting > kHoldFrom && !last)) {
      held += *piece;
      // Never so much that markup past the bound could end unseen inside what is given.
      if (!last && held.size() < std::min(waiting, kMaxMarkupBytes - waiting)) continue;
      input = held;
    }
    if (input.size() > static_cast<std::size_t>(INT_MAX)) return XmlStreamEnd::kFailed;
    const XML_Status status =
        XML_Parse(p, input.data(), static_cast<int>(input.size()), last ? XML_TRUE : XML_FALSE);
    if (session.refused) return XmlStreamEnd::kFailed;
    if (session.stopped) return XmlStreamEnd::kStopped;
    if (status != XML_STATUS_OK) return XmlStreamEnd::kFailed;
    if (last) return XmlStreamEnd::kEnded;
    fed += static_cast<XML_Index>(input.size());
    held.clear();
    // Between pieces expat's current byte is where its unfinished markup starts; with none yet,
    // it holds all it was given.
    const XML_Index at = XML_GetCurrentByteIndex(p);
    waiting = static_cast<std::size_t>(at < 0 ? fed : fed - at);
    if (waiting > kMaxMarkupBytes) return XmlStreamEnd::kFailed;
  }
}

}  // namespace expat_stream

XmlStreamEnd ExpatStreamReader::Read(XmlSource& source, XmlContentHandler& handler,
                                     std::string_view encoding) const {
  return expat_stream::Read(source, handler, encoding, others_);
}
