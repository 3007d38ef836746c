// The balloon layout on any title and any screen. A title makes no more line windows than the
// lines its text fills (the last may be the empty line after a full one) and never more than the
// lines a cut title can fill; a balloon over a mascot window on the screen stays on the screen,
// and the answer balloon leaves the answer window its room above the screen's bottom.
#include <cstddef>
#include <cstdint>
#include <string>

#include "balloonparts/BalloonLayout.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/posix/IconvCodepage.h"
#include "skin/AnimationType.h"

namespace {

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A rectangle of at least one pixel inside `outer`.
Rect RectInside(FuzzInput& input, const Rect& outer) {
  const int left = static_cast<int>(input.Number(outer.left, outer.right - 1));
  const int top = static_cast<int>(input.Number(outer.top, outer.bottom - 1));
  return Rect{left, top, static_cast<int>(input.Number(left + 1, outer.right)),
              static_cast<int>(input.Number(top + 1, outer.bottom))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const IconvCodepage codepage;
  FuzzInput input(data, size);
  constexpr int kKinds[] = {BALLOON, ANSWERBALLOON, SLEEPBALLOON};
  const int kind = kKinds[input.Number(0, 2)];
  // The virtual screen holds the primary monitor, whose corner is the origin; others may lie
  // left of it or above it.
  const int left = static_cast<int>(input.Number(-8000, 0));
  const int top = static_cast<int>(input.Number(-8000, 0));
  const Rect screen{left, top, static_cast<int>(input.Number(1, 16000)),
                    static_cast<int>(input.Number(1, 16000))};
  const Rect mascot = RectInside(input, screen);
  const std::string title(input.Rest());

  const int lineCount = balloonlayout::SpeechLineCount(title);
  FUZZ_CHECK(
      lineCount >= 1 && static_cast<std::size_t>(lineCount) <= balloonlayout::kMaxSpeechLines,
      "more lines than a cut title can fill");
  const std::vector<std::string> lines = balloonlayout::SpeechLines(codepage, title, lineCount);
  FUZZ_CHECK(lines.size() == static_cast<std::size_t>(lineCount), "a line window without its text");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    FUZZ_CHECK(!lines[i].empty(), "a line window that shows no text before the last");
  }

  const int count = kind == SLEEPBALLOON ? static_cast<int>(input.Number(0, 5)) : lineCount;
  const Rect balloon = balloonlayout::PlaceBalloon(kind, mascot, count, screen);
  const int answerRoom = kind == ANSWERBALLOON ? 140 : 0;
  const Rect lastPiece = kind == SLEEPBALLOON ? balloonlayout::CloudLayout(balloon, count).bottom
                                              : balloonlayout::SpeechLayout(balloon, count).bottom;
  FUZZ_CHECK(lastPiece.bottom == balloon.bottom, "an outline piece outside its balloon");
  if (screen.Width() >= balloonlayout::kBalloonWidth &&
      screen.Height() >= balloon.Height() + answerRoom) {
    FUZZ_CHECK(Inside(balloon, screen), "a balloon outside the screen");
    FUZZ_CHECK(balloon.bottom + answerRoom <= screen.bottom,
               "no room for the answer window below the answer balloon");
  }
  return 0;
}
