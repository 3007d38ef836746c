#pragma once
// One text of an item as the balloon shows it: taken in UTF-8 up to a cap, shaped as what its
// element holds (plain text, markup, a post's body), and converted to code page 932.
#include <cstddef>
#include <string>

#include "feeds/Cp932Converter.h"

enum class TextShape {
  // As written, blanks after it trimmed (the gatherer skips those before it): what RSS titles,
  // dates and links have always given.
  kAsIs,
  // Plain text laid out over lines: blanks folded.
  kText,
  // HTML: tags removed, references decoded, blanks folded.
  kMarkup,
  // A post's body standing in for a missing title: as kMarkup, cut to fit a balloon.
  kPostMarkup,
  kPostText,
};

class ItemText {
 public:
  // The characters of a body standing in for a title: about three lines of a balloon.
  static constexpr std::size_t kPostTitleCharacters = 60;

  // `utf8` (at most 4 × maxBytes of it is looked at) shaped and converted: whole characters, at
  // most `maxBytes`, "?" for what code page 932 cannot hold. `utf8` is used up.
  static std::string Finish(const Cp932Converter& cp932, std::string& utf8, TextShape shape,
                            std::size_t maxBytes);
};
