#pragma once
// Character-level helpers for code page 932 text, where a lead byte and the trail byte after it
// make one character.
#include <cstddef>
#include <string_view>

namespace shiftjis {

constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

struct CharCount {
  std::size_t characters = 0;
  // The text ends in a lead byte with nothing after it; that byte is not counted as a character.
  bool trailingLeadByte = false;
};

CharCount CountChars(std::string_view text);

// Length in bytes of the character that starts at `pos`: 2 for a lead byte and its trail byte,
// else 1. A lead byte before a byte that cannot trail it (a title cut by byte count, then "<" or
// a blank) is a broken character of its own, so the byte after it is never swallowed.
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos])) &&
      IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

// The longest start of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

}  // namespace shiftjis
