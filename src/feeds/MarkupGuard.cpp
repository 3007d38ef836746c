/*
 * Scans a document piece by piece with a state machine and stops at the first limit it breaks. For
 * each piece Pass asks SkipInert how far it may jump, has MarkupTooLong measure the markup up to
 * there, then builds one unit and hands it to Step, which moves between the states. State,
 * counters and a half-read unit stay in the object between calls, so a tag may be cut anywhere,
 * but the pieces must come in document order. Once kRefused is set it stays.
 */
#include "feeds/MarkupGuard.h"

#include <cstring>

namespace {

constexpr std::string_view kComment = "--";
constexpr std::string_view kCdata = "[CDATA[";

}  // namespace

std::size_t MarkupGuard::SkipInert(std::string_view bytes, std::size_t at) const {
  // Most bytes of a feed change nothing here: where each unit is a byte, the next one that can is
  // found without a step for every byte before it.
  if (units_ != Units::kBytes) return at;
  const auto next = [&](char c) {
    const void* found = std::memchr(bytes.data() + at, c, bytes.size() - at);
    return found == nullptr
               ? bytes.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
  };
  switch (state_) {
    case State::kText:
      return next('<');
    case State::kValue:
      return next(static_cast<char>(quote_));
    case State::kEndTag:
      return next('>');
    // Inside a comment, a CDATA section or a processing instruction only the character that
    // may begin its end matters, until one is seen.
    case State::kComment:
      // With run_ at 0 a jump loses nothing; once a dash is counted, the very next character must
      // reach Step, to extend the run or reset it.
      return run_ == 0 ? next('-') : at;
    case State::kCdata:
      return run_ == 0 ? next(']') : at;
    case State::kPi:
      return run_ == 0 ? next('?') : at;
    case State::kTag:
      while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '"' || c == '\'' || c == '=' || c == '>') break;
        ++at;
      }
      return at;
    default:
      return at;
  }
}

bool MarkupGuard::MarkupTooLong(std::size_t end) const {
  switch (state_) {
    case State::kText:
    case State::kCdata:
    case State::kRefused:
      return false;
    default: {
      // Not ended yet: its ">" would take it past the limit.
      const std::size_t unitBytes = units_ == Units::kBytes ? 1 : 2;
      // With a limit of 10, a tag whose ">" is its tenth unit passes, since only 9 are counted
      // before it is read; ten units without the end are refused.
      return (end - markupStart_) / unitBytes >= limits_.maxMarkupUnits;
    }
  }
}

bool MarkupGuard::Pass(std::string_view bytes) {
  std::size_t at = 0;
  while (state_ != State::kRefused) {
    at = SkipInert(bytes, at);
    // Measured before the end-of-piece test, so markup that runs on past this piece is held to the
    // limit as well.
    if (MarkupTooLong(passed_ + at)) {
      state_ = State::kRefused;
      break;
    }
    if (at >= bytes.size()) break;
    unsigned c = static_cast<unsigned char>(bytes[at++]);
    if (units_ != Units::kBytes) {
      if (pendingByte_ < 0) {
        pendingByte_ = static_cast<int>(c);
        continue;
      }
      const auto first = static_cast<unsigned>(pendingByte_);
      pendingByte_ = -1;
      c = units_ == Units::kUtf16Le ? (c << 8) | first : (first << 8) | c;
    }
    if (state_ == State::kText && c == '<') {
      markupStart_ = passed_ + at - (units_ == Units::kBytes ? 1 : 2);
    }
    // Folding matters for bang_, which stores a char: U+012D would otherwise be cut down to "-".
    Step(c < 0x80 ? c : 0x80);
  }
  passed_ += bytes.size();
  return state_ != State::kRefused;
}

void MarkupGuard::Step(unsigned c) {
  switch (state_) {
    case State::kText:
      if (c == '<') state_ = State::kOpen;
      return;
    case State::kOpen:
      attributes_ = 0;
      run_ = 0;
      if (c == '!') {
        bang_.clear();
        state_ = State::kBang;
      } else if (c == '?') {
        state_ = State::kPi;
      } else if (c == '/') {
        state_ = State::kEndTag;
      } else if (++elements_ > limits_.maxElements) {
        state_ = State::kRefused;
      } else {
        state_ = State::kTag;
        Step(c);
      }
      return;
    case State::kBang:
      bang_ += static_cast<char>(c);
      if (bang_ == kComment) {
        state_ = State::kComment;
      } else if (bang_ == kCdata) {
        state_ = State::kCdata;
      } else if (!kComment.starts_with(bang_) && !kCdata.starts_with(bang_)) {
        // bang_ must stay a prefix of one of the two openings, so it never grows past seven
        // characters; "<!D" is refused at the D.
        state_ = State::kRefused;
      }
      return;
    case State::kTag:
      if (c == '"' || c == '\'') {
        quote_ = c;
        state_ = State::kValue;
      } else if (c == '=') {
        // An attribute is counted by its "=" outside quotes; one inside a value is read in kValue
        // and does not count.
        if (++attributes_ > limits_.maxAttributes || ++allAttributes_ > limits_.maxAllAttributes) {
          state_ = State::kRefused;
        }
      } else if (c == '>') {
        state_ = State::kText;
      }
      return;
    case State::kValue:
      if (c == quote_) state_ = State::kTag;
      return;
    case State::kEndTag:
      if (c == '>') state_ = State::kText;
      return;
    case State::kComment:
      // "-->" ends it; run_ counts the dashes just before.
      if (c == '>' && run_ >= 2) state_ = State::kText;
      // run_ starts at 0 after the opening, whose dashes went to bang_, so "<!-->" does not end
      // the comment.
      run_ = c == '-' ? run_ + 1 : 0;
      return;
    case State::kCdata:
      if (c == '>' && run_ >= 2) state_ = State::kText;
      run_ = c == ']' ? run_ + 1 : 0;
      return;
    case State::kPi:
      if (c == '>' && run_ >= 1) state_ = State::kText;
      run_ = c == '?' ? 1 : 0;
      return;
    case State::kRefused:
      return;
  }
}
