#pragma once
// The 300-character limit of the answer field, run on every change of its text. Characters are
// counted in code page 932, so a line break (CR LF) counts two. Kept apart from the edit box so
// that every case can be checked on plain text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class AnswerLimit {
 public:
  static constexpr std::size_t kMaxCharacters = 300;

  struct Outcome {
    // The text to put back into the field (caret at its end), when the change was cut or undone.
    std::optional<std::string> replacement;
    // Characters in the field afterwards, for the counter.
    std::size_t characters = 0;
  };

  // Judges the field's text after a change.
  Outcome OnChange(std::string_view text);

  bool Trimmed() const { return trimmed_; }

 private:
  // The text kept by the last cut; while `trimmed_` is set, changes at 300 or more go back to it.
  std::string lastAccepted_;
  bool trimmed_ = false;
};

// The counter's text: the number, then "/300", a line feed, two blanks and "文字".
std::string AnswerCounterText(std::size_t characters);
