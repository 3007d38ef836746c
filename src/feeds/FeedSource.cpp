#include "feeds/FeedSource.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/ShiftJis.h"
#include "text/XmlDeclaration.h"

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Encodings in which every byte below 0x40 is the ASCII character, whatever surrounds it (their
// multi-byte characters are made of higher bytes), so the guard sees the markup the parser sees.
bool IsAsciiSafe(const std::string& name) {
  static constexpr std::array<std::string_view, 17> kNames = {
      "",       "utf-8",  "utf8", "us-ascii", "ascii", "latin1", "euc-jp", "eucjp",  "euc-kr",
      "euc-cn", "gb2312", "gbk",  "gb18030",  "big5",  "koi8-r", "koi8-u", "tis-620"};
  return IsShiftJisName(name) || std::find(kNames.begin(), kNames.end(), name) != kNames.end() ||
         StartsWith(name, "iso-8859-") || StartsWith(name, "iso8859-") ||
         StartsWith(name, "windows-125") || StartsWith(name, "cp125");
}

// The low bytes of the first UTF-16 units, enough to read an XML declaration.
std::string AsciiOfUtf16(std::string_view bytes, bool littleEndian) {
  std::string out;
  for (std::size_t i = 0; i + 1 < bytes.size() && out.size() < 256; i += 2) {
    const char low = littleEndian ? bytes[i] : bytes[i + 1];
    const char high = littleEndian ? bytes[i + 1] : bytes[i];
    out += high == 0 ? low : '\x80';
  }
  return out;
}

struct Sniffed {
  MarkupGuard::Units units = MarkupGuard::Units::kBytes;
  bool shiftJis = false;
  bool checkable = true;
};

// How the guard must read the document, from its first bytes as a parser detects them.
Sniffed Sniff(std::string_view body) {
  Sniffed sniffed;
  const auto starts = [&](std::string_view start) { return StartsWith(body, start); };
  using namespace std::string_view_literals;
  if (starts("\xFE\xFF"sv) || starts("\x00<\x00?"sv) || starts("\xFF\xFE"sv) ||
      starts("<\x00?\x00"sv)) {
    const bool little = starts("\xFF\xFE"sv) || starts("<\x00?\x00"sv);
    if (starts("\xFF\xFE\x00\x00"sv)) {
      sniffed.checkable = false;
      return sniffed;
    }
    sniffed.units = little ? MarkupGuard::Units::kUtf16Le : MarkupGuard::Units::kUtf16Be;
    std::string ascii = AsciiOfUtf16(body, little);
    if (StartsWith(ascii, "\x80")) ascii.erase(0, 1);  // the byte order mark
    const std::string declared = DeclaredEncoding(ascii);
    sniffed.checkable = declared.empty() || StartsWith(declared, "utf-16");
    return sniffed;
  }
  const std::string declared = DeclaredEncoding(body);
  sniffed.shiftJis = IsShiftJisName(declared);
  // UCS-4 and EBCDIC documents start with bytes no declaration of ours does.
  sniffed.checkable =
      IsAsciiSafe(declared) && !starts("\x00\x00"sv) && !starts("\x4C\x6F\xA7\x94"sv);
  return sniffed;
}

// Where to cut `text` at most `limit` bytes in without splitting a code page 932 character: after
// its last byte below 0x40, which is never part of a two-byte character, else after the last
// whole character.
std::size_t ShiftJisCut(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  for (std::size_t at = limit; at > 0; --at) {
    if (static_cast<unsigned char>(text[at - 1]) < 0x40) return at;
  }
  std::size_t cut = 0;
  while (cut < limit) {
    const std::size_t next = cut + shiftjis::CharLength(text, cut);
    if (next > limit) break;
    cut = next;
  }
  return cut > 0 ? cut : std::min(text.size(), shiftjis::CharLength(text, 0));
}

}  // namespace

FeedSource::FeedSource(std::string_view body, const Cp932Converter& cp932,
                       MarkupGuard::Limits limits, const std::atomic<bool>* cancel)
    : rest_(body), cp932_(cp932), cancel_(cancel), guard_(limits, Sniff(body).units) {
  const Sniffed sniffed = Sniff(body);
  convert_ = sniffed.shiftJis;
  refused_ = !sniffed.checkable;
}

std::optional<std::string_view> FeedSource::Next() {
  if (refused_ || cancelled_) return std::nullopt;
  if (cancel_ != nullptr && *cancel_) {
    cancelled_ = true;
    return std::nullopt;
  }
  if (rest_.empty()) return std::string_view();
  std::string_view piece;
  if (convert_) {
    const std::size_t cut = ShiftJisCut(rest_, kPieceBytes);
    cp932_.ToUtf8(rest_.substr(0, cut), converted_);
    rest_.remove_prefix(cut);
    piece = converted_;
  } else {
    piece = rest_.substr(0, kPieceBytes);
    rest_.remove_prefix(piece.size());
  }
  if (!guard_.Pass(piece)) {
    refused_ = true;
    return std::nullopt;
  }
  return piece;
}
