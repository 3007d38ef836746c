#pragma once
// Character-level helpers for code page 932 text, where a lead byte and the byte after it make one
// character.
#include <cstddef>
#include <string_view>

namespace shiftjis {

constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

struct CharCount {
  std::size_t characters = 0;
  // The text ends in a lead byte with nothing after it; that byte is not counted as a character.
  bool trailingLeadByte = false;
};

CharCount CountChars(std::string_view text);

// Length in bytes of the character that starts at `pos` (1 or 2; 1 for a lone trailing lead byte).
std::size_t CharLength(std::string_view text, std::size_t pos);

}  // namespace shiftjis
