#include "text/ShiftJis.h"

namespace shiftjis {

CharCount CountChars(std::string_view text) {
  CharCount count;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 == text.size()) {
      count.trailingLeadByte = true;
      break;
    }
    pos += CharLength(text, pos);
    ++count.characters;
  }
  return count;
}

std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

}  // namespace shiftjis
