/*
 * Encodes through one shared loop, where each public encoder supplies only the test for bytes that
 * stay and the choice for a blank. The two decoders share the reading of one escape and differ in
 * what a broken one does: DecodeForm gives up, DecodeQuery copies the "%" and goes on.
 */
#include "text/PercentCodec.h"

namespace {

// Compares ranges instead of calling isalnum, so the locale cannot let other bytes through.
bool IsAlphaNumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// Each byte as it is where `kept` says so, a blank as "+" when `blankAsPlus`, else "%XX".
template <class Kept>
std::string Encode(std::string_view bytes, Kept kept, bool blankAsPlus) {
  std::string encoded;
  // Three characters a byte is the most an escape takes, so the string never grows while encoding.
  encoded.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (kept(byte)) {
      encoded += c;
    } else if (blankAsPlus && byte == ' ') {
      encoded += '+';
    } else {
      AppendEscape(encoded, byte);
    }
  }
  return encoded;
}

// The byte the escape at `text[at]` ("%XX") stands for, or nothing when it is not whole.
std::optional<char> Escaped(std::string_view text, std::size_t at) {
  // Both digits must lie inside the text: for "%4" at 0, place 2 is already the size, so nothing
  // is returned.
  if (at + 2 >= text.size()) return std::nullopt;
  const int high = HexValue(text[at + 1]);
  const int low = HexValue(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<char>(high * 16 + low);
}

}  // namespace

std::string PercentCodec::EncodeEveryByte(std::string_view bytes) {
  return Encode(
      bytes, [](unsigned char) { return false; }, false);
}

std::string PercentCodec::EncodeForm(std::string_view bytes) {
  return Encode(
      bytes, [](unsigned char c) { return IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_'; },
      true);
}

std::string PercentCodec::EncodeQueryValue(std::string_view bytes) {
  return Encode(
      bytes,
      [](unsigned char c) {
        return IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
      },
      false);
}

std::optional<std::string> PercentCodec::DecodeForm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      const auto byte = Escaped(text, i);
      if (!byte) return std::nullopt;
      out += *byte;
      // Skips the two digits; the loop itself steps over the "%". A decoded byte is not looked at
      // again, so "%2B" gives "+" and not a blank.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PercentCodec::DecodeQuery(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For "5%+a" the escape fails at the "+", so the "%" stays and the result is "5% a".
    const auto byte = text[i] == '%' ? Escaped(text, i) : std::nullopt;
    if (byte) {
      out += *byte;
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}
