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
  // A byte that cannot lead a character ends one, whether it trails a lead byte or stands alone:
  // the walk starts after the last such byte before the cut, not at the start of a text that may
  // be kilobytes long.
  std::size_t end = maxBytes;
  while (end > 0 && IsLeadByte(static_cast<unsigned char>(text[end - 1]))) --end;
  while (end < text.size()) {
    const std::size_t next = end + CharLength(text, end);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace shiftjis
