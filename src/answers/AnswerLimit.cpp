#include "answers/AnswerLimit.h"

#include "text/Literals.h"
#include "text/ShiftJis.h"

AnswerLimit::Outcome AnswerLimit::OnChange(std::string_view text) {
  const std::size_t n = shiftjis::CountChars(text).characters;
  if (n < kMaxCharacters) {
    lastAccepted_.clear();
    trimmed_ = false;
    return {std::nullopt, n};
  }
  if (trimmed_) {
    // After a cut the field stays as it was until the user brings it under the limit.
    return {lastAccepted_, kMaxCharacters};
  }
  // Only character boundaries are looked at: a cut never splits a double-byte character.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += shiftjis::CharLength(text, pos)) {
    if (characters == kMaxCharacters - 1 && text.substr(pos + 1) == "\n") {
      // Enter pressed at 299 characters: the line break is dropped, and the text is not counted
      // as cut, so the next character may still be typed.
      lastAccepted_ = std::string(text.substr(0, pos));
      trimmed_ = false;
      return {lastAccepted_, kMaxCharacters - 1};
    }
    if (characters >= kMaxCharacters) {
      lastAccepted_ = std::string(text.substr(0, pos));
      trimmed_ = true;
      return {lastAccepted_, kMaxCharacters};
    }
    ++characters;
  }
  return {std::nullopt, kMaxCharacters};
}

std::string AnswerCounterText(std::size_t characters) {
  return std::to_string(characters) + std::string(literals::kAnswerCounterSuffix);
}
