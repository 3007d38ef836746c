/*
 * Compares `part` at each character start of `text`.
 */
#include "behaviour/TextSearch.h"

#include "text/ShiftJis.h"

bool ContainsText(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  // Adding, not subtracting, avoids unsigned wrap when `part` is longer.
  for (std::size_t pos = 0; pos + part.size() <= text.size();
       pos += shiftjis::CharLength(text, pos)) {
    if (text.compare(pos, part.size(), part) == 0) return true;
  }
  return false;
}
