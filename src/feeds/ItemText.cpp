#include "feeds/ItemText.h"

#include "feeds/PostText.h"
#include "text/ShiftJis.h"

std::string ItemText::Finish(const Cp932Converter& cp932, std::string& utf8, TextShape shape,
                             std::size_t maxBytes) {
  const std::size_t cap = maxBytes * 4;
  if (utf8.size() > cap) {
    // Cut before the UTF-8 character that would go past the cap.
    std::size_t end = cap;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
  }
  switch (shape) {
    case TextShape::kAsIs:
      while (!utf8.empty() && IsLayoutBlank(utf8.back())) utf8.pop_back();
      break;
    case TextShape::kText:
      utf8 = FoldedText(utf8);
      break;
    case TextShape::kMarkup:
      utf8 = MarkupText(utf8);
      break;
    case TextShape::kPostMarkup:
      utf8 = CutWithEllipsis(MarkupText(utf8), kPostTitleCharacters);
      break;
    case TextShape::kPostText:
      utf8 = CutWithEllipsis(FoldedText(utf8), kPostTitleCharacters);
      break;
  }
  // Only as much is converted as the cap can hold, and one byte more to see where the cut falls.
  std::string converted;
  cp932.FromUtf8(utf8, maxBytes + 1, converted);
  std::string().swap(utf8);
  return std::string(shiftjis::CutAtCharacter(converted, maxBytes));
}
