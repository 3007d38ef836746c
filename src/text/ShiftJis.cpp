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

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + CharLength(text, end);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace shiftjis
