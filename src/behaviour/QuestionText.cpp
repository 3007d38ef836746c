/*
 * Walks the text once, byte by byte, taking a CR LF pair in one step, so "a\r\nb" gives "a b".
 */
#include "behaviour/QuestionText.h"

std::string OneLineQuestion(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line.push_back(' ');
    } else if (text[i] == '\n') {
      line.push_back(' ');
    } else {
      line.push_back(text[i]);
    }
  }
  return line;
}
