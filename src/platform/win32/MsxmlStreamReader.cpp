/*
 * Turns MSXML's SAX parsing into a pull from an XmlSource and a push into an XmlContentHandler,
 * all inside one call. MsxmlStreamReader::Read puts a SourceStream and an Events object on its
 * stack and lends both to the COM reader. While parse runs, the reader draws bytes through
 * SourceStream::Read and reports markup to Events, which converts names, values and text to UTF-8
 * and calls the handler. The two flags in Events are read after parse, since its result alone
 * cannot tell a stop the handler asked for from a broken document.
 */
#include "platform/win32/MsxmlStreamReader.h"

#include <msxml2.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ComApartment.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/Win32Codepage.h"

namespace {

// The ids of MSXML 3.0's SAX reader and its interfaces, which no import library defines.
constexpr CLSID kSaxXmlReader30 = {
    0x3124c396, 0xfb13, 0x4836, {0xa6, 0xad, 0x13, 0x17, 0xf1, 0x71, 0x36, 0x88}};
constexpr IID kISAXXMLReader = {
    0xa4f96ed0, 0xf829, 0x476e, {0x81, 0xc0, 0xcd, 0xc7, 0xbd, 0x2a, 0x08, 0x02}};
constexpr IID kISAXContentHandler = {
    0x1545cdfa, 0x9e4e, 0x4497, {0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44}};
constexpr IID kISAXErrorHandler = {
    0xa60511c4, 0xccf5, 0x479e, {0x98, 0xa3, 0xdc, 0x8d, 0xc5, 0x45, 0xb7, 0xd0}};

// The reader passes counted text, so the length decides and no terminating null is looked for. A
// null pointer or a length of zero or less gives an empty string.
std::string Utf8(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return "";
  return Win32Codepage::Utf8FromWide(std::wstring_view(text, static_cast<std::size_t>(length)));
}

// The source as the reader pulls it. A refusal of the source fails the read.
class SourceStream final : public ISequentialStream {
 public:
  // Keeps a reference and a view, so the source and the characters behind `encoding` must outlive
  // the stream.
  SourceStream(XmlSource& source, std::string_view encoding)
      : source_(source), encoding_(encoding) {}

  HRESULT WINAPI QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_ISequentialStream) {
      *out = static_cast<ISequentialStream*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the caller's stack, past every use the reader makes of it.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  // Fills the whole buffer from as many pieces as it takes and returns S_FALSE only when the
  // document ends first. With 5000 bytes in all and a buffer of 4096, the first call gives 4096
  // and S_OK, the second 904 and S_FALSE.
  HRESULT WINAPI Read(void* into, ULONG size, ULONG* read) override {
    ULONG done = 0;
    while (done < size) {
      if (pending_.empty()) {
        if (ended_) break;
        const std::optional<std::string_view> piece = source_.Next();
        // No piece at all is a refusal, unlike an empty piece, which is the end. The count is set
        // to 0, so bytes already copied in this call are not reported.
        if (!piece) {
          if (read != nullptr) *read = 0;
          return E_ABORT;
        }
        // The end is remembered, so a further call of the reader does not ask the source again.
        if (piece->empty()) {
          ended_ = true;
          break;
        }
        pending_ = First(*piece);
      }
      const ULONG step = static_cast<ULONG>(std::min<std::size_t>(pending_.size(), size - done));
      std::memcpy(static_cast<char*>(into) + done, pending_.data(), step);
      pending_.remove_prefix(step);
      done += step;
    }
    if (read != nullptr) *read = done;
    return done < size ? S_FALSE : S_OK;
  }
  HRESULT WINAPI Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

 private:
  // The first piece, with the declared encoding replaced by the one the source really
  // delivers, when the caller gives one (a Shift_JIS feed converted to UTF-8 on the way).
  std::string_view First(std::string_view piece) {
    // Without a given encoding the document's own declaration stands. Otherwise only the first
    // piece is looked at, and the declaration must lie whole within it, from its first byte;
    // anything else passes unchanged.
    if (first_ || encoding_.empty()) return piece;
    first_ = true;
    if (piece.substr(0, 5) != "<?xml") return piece;
    const std::size_t close = piece.find("?>");
    const std::size_t at = piece.find("encoding");
    // An "encoding" behind the closing mark belongs to the document's content, not to the
    // declaration.
    if (close == std::string_view::npos || at == std::string_view::npos || at > close) {
      return piece;
    }
    // The value ends at the same kind of quote that opened it. Given "UTF-8", encoding='Shift_JIS'
    // becomes encoding='UTF-8', with both quotes and all that follows kept.
    const std::size_t quote = piece.find_first_of("\"'", at);
    const std::size_t end = quote == std::string_view::npos ? std::string_view::npos
                                                            : piece.find(piece[quote], quote + 1);
    if (end == std::string_view::npos || end > close) return piece;
    rewritten_ = std::string(piece.substr(0, quote + 1)) + std::string(encoding_) +
                 std::string(piece.substr(end));
    // The view returned points into a member, so it stays valid while Read hands it out over
    // several calls.
    return rewritten_;
  }

  XmlSource& source_;
  std::string_view encoding_;
  // The part of the current piece not yet delivered. It views memory of the source or
  // `rewritten_`, so Next is called only once it is empty.
  std::string_view pending_;
  std::string rewritten_;
  // True once the first piece has been through the encoding check; it stays false when no encoding
  // was given.
  bool first_ = false;
  bool ended_ = false;
};

// The reader's events handed to the caller's handler; an error of the document ends the read.
class Events final : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  explicit Events(XmlContentHandler& handler) : handler_(handler) {}

  bool Stopped() const { return stopped_; }
  bool Failed() const { return failed_; }

  HRESULT WINAPI QueryInterface(REFIID id, void** out) override {
    // Both bases derive from IUnknown, so one must be picked. It has to be the same one each time,
    // as COM compares IUnknown pointers to tell objects apart.
    if (id == IID_IUnknown || id == kISAXContentHandler) {
      *out = static_cast<ISAXContentHandler*>(this);
      return S_OK;
    }
    if (id == kISAXErrorHandler) {
      *out = static_cast<ISAXErrorHandler*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the object lives on the stack of MsxmlStreamReader::Read,
  // which detaches it from the reader before returning.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  HRESULT WINAPI putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT WINAPI startDocument() override { return S_OK; }
  HRESULT WINAPI endDocument() override { return S_OK; }
  HRESULT WINAPI startPrefixMapping(const wchar_t*, int, const wchar_t*, int) override {
    return S_OK;
  }
  HRESULT WINAPI endPrefixMapping(const wchar_t*, int) override { return S_OK; }
  HRESULT WINAPI startElement(const wchar_t*, int, const wchar_t*, int, const wchar_t* name,
                              int length, ISAXAttributes* attributes) override {
    const HRESULT read = ReadAttributes(attributes);
    if (FAILED(read)) return Fail(read);
    return Go(handler_.StartElement(Utf8(name, length), attributes_));
  }
  HRESULT WINAPI endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                            int) override {
    return Go(handler_.EndElement());
  }
  // SAX may split one run of text over several calls; they are passed on as they come, not joined.
  HRESULT WINAPI characters(const wchar_t* text, int length) override {
    return Go(handler_.Text(Utf8(text, length)));
  }
  HRESULT WINAPI ignorableWhitespace(const wchar_t* text, int length) override {
    return characters(text, length);
  }
  HRESULT WINAPI processingInstruction(const wchar_t*, int, const wchar_t*, int) override {
    return S_OK;
  }
  // An entity left out would leave a silent gap in the text, so it fails the read.
  HRESULT WINAPI skippedEntity(const wchar_t*, int) override { return Fail(E_FAIL); }

  HRESULT WINAPI error(ISAXLocator*, const wchar_t*, HRESULT code) override { return Fail(code); }
  HRESULT WINAPI fatalError(ISAXLocator*, const wchar_t*, HRESULT code) override {
    return Fail(code);
  }
  HRESULT WINAPI ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) override { return S_OK; }

 private:
  // Turns the handler's answer into the reader's terms: false is recorded as a stop, and the
  // failing code makes parse return early.
  HRESULT Go(bool carryOn) {
    if (carryOn) return S_OK;
    stopped_ = true;
    return E_ABORT;
  }
  HRESULT Fail(HRESULT code) {
    // The reader reports the handler's own stop as an error too.
    if (!stopped_) failed_ = true;
    // A success code here would let parsing go on, so S_OK, for example, is replaced by E_FAIL.
    return FAILED(code) ? code : E_FAIL;
  }

  // The reader reports namespace declarations as attributes only when asked to, which it is not.
  HRESULT ReadAttributes(ISAXAttributes* attributes) {
    // Emptied before `texts_` is touched, so a failure further down leaves no attributes of the
    // previous element behind.
    attributes_.clear();
    if (attributes == nullptr) return S_OK;
    int count = 0;
    HRESULT result = attributes->getLength(&count);
    if (FAILED(result)) return result;
    // Attribute i has its name at 2i and its value at 2i + 1, so three attributes take six
    // strings. All are in place before the second loop builds `attributes_`, and none moves or
    // changes after that.
    texts_.resize(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
      const wchar_t* name = nullptr;
      int nameLength = 0;
      const wchar_t* value = nullptr;
      int valueLength = 0;
      result = attributes->getQName(i, &name, &nameLength);
      if (SUCCEEDED(result)) result = attributes->getValue(i, &value, &valueLength);
      if (FAILED(result)) return result;
      texts_[static_cast<std::size_t>(i) * 2] = Utf8(name, nameLength);
      texts_[static_cast<std::size_t>(i) * 2 + 1] = Utf8(value, valueLength);
    }
    for (int i = 0; i < count; ++i) {
      attributes_.push_back(XmlAttribute{texts_[static_cast<std::size_t>(i) * 2],
                                         texts_[static_cast<std::size_t>(i) * 2 + 1]});
    }
    return S_OK;
  }

  XmlContentHandler& handler_;
  std::vector<std::string> texts_;
  std::vector<XmlAttribute> attributes_;
  bool stopped_ = false;
  bool failed_ = false;
};

bool PutFeature(ISAXXMLReader* reader, const wchar_t* name, bool on) {
  return SUCCEEDED(reader->putFeature(name, on ? VARIANT_TRUE : VARIANT_FALSE));
}

}  // namespace

XmlStreamEnd MsxmlStreamReader::Read(XmlSource& source, XmlContentHandler& handler,
                                     std::string_view encoding) const {
  // A worker thread has COM opened here for the length of the read.
  ComApartment com;
  if (!com.Ok()) return XmlStreamEnd::kFailed;
  // Stream and events are declared before the reader, so on an early return the reader is released
  // while both still exist; `com` outlives all three.
  SourceStream stream(source, encoding);
  Events events(handler);
  ComPtr<ISAXXMLReader> reader;
  if (FAILED(CoCreateInstance(kSaxXmlReader30, nullptr, CLSCTX_INPROC_SERVER, kISAXXMLReader,
                              reader.PutVoid()))) {
    return XmlStreamEnd::kFailed;
  }
  // Not every MSXML 3.0 knows every feature (Wine's does not); the markup guard of the feeds
  // refuses declarations before the reader could meet one anyway.
  PutFeature(reader.Get(), L"prohibit-dtd", true);
  PutFeature(reader.Get(), L"external-general-entities", false);
  PutFeature(reader.Get(), L"external-parameter-entities", false);
  if (FAILED(reader->putContentHandler(&events)) || FAILED(reader->putErrorHandler(&events))) {
    return XmlStreamEnd::kFailed;
  }
  VARIANT input;
  VariantInit(&input);
  input.vt = VT_UNKNOWN;
  input.punkVal = &stream;
  const HRESULT parsed = reader->parse(input);
  // The reader must let go of `events` before it leaves scope.
  reader->putContentHandler(nullptr);
  reader->putErrorHandler(nullptr);
  reader.Reset();
  // The order matters: a stop also makes parse fail, so `parsed` is consulted only when neither
  // flag is set. A source's refusal, which sets no flag itself, is caught there at the latest.
  if (events.Failed()) return XmlStreamEnd::kFailed;
  if (events.Stopped()) return XmlStreamEnd::kStopped;
  return SUCCEEDED(parsed) ? XmlStreamEnd::kEnded : XmlStreamEnd::kFailed;
}
