#pragma once
// Where the pieces of a balloon go and what text each line shows: the arithmetic of the balloons
// and their buttons, kept free of windows so that every rule can be checked on plain values.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "skin/Rect.h"

class Codepage;
struct FeedItem;

namespace balloonlayout {

inline constexpr int kBalloonWidth = 450;
inline constexpr int kSpeechLineHeight = 20;
inline constexpr int kCloudLineHeight = 40;
inline constexpr int kPieceHeight = 40;
inline constexpr std::size_t kCharactersPerLine = 18;
inline constexpr std::size_t kTitleUnits = 299;
inline constexpr int kEntriesPerPage = 5;
// The lines that can show text of a title cut at 299: 16 full lines and one of 11.
inline constexpr std::size_t kMaxSpeechLines =
    (kTitleUnits + kCharactersPerLine - 1) / kCharactersPerLine;

// Lines of a news or answer balloon: one more than the title's characters / 18, so a title of
// exactly 18 characters has an empty second line; at most the 17 lines that can show text.
int SpeechLineCount(std::string_view title);
// Entries on a history page: what is left from page * 5 on, at most 5 (a page past the end, or a
// negative one, also gives 5, as the unsigned comparison did).
int CloudLineCount(std::size_t items, int page);

// The title cut to 299 UTF-16 code units and split into `lineCount` lines of 18 code units, each
// back in code page 932; lines past the cut are empty.
std::vector<std::string> SpeechLines(const Codepage& codepage, std::string_view title,
                                     int lineCount);
// A history entry: the formatted date (empty without a date), a line feed, the title.
std::string CloudEntryText(const FeedItem& item);

// The balloon window's screen rectangle for a mascot window `owner`: every piece of the outline
// inside it, its foot a fifth down the mascot, kept right of and below the virtual screen's left
// and top. The answer balloon is lifted so that 140 pixels stay free below it for the answer
// window, above the virtual screen's bottom edge.
Rect PlaceBalloon(int kind, const Rect& owner, int lineCount, const Rect& virtualScreen);
// The puffs of the history balloon: the lower 70 % of the balloon and as much again below it.
Rect HistoryEffectRect(const Rect& balloon);

struct SpeechRects {
  Rect datePlate;
  Rect top;
  std::vector<Rect> lines;
  Rect bottom;
};
SpeechRects SpeechLayout(const Rect& balloon, int lineCount);

struct CloudRects {
  Rect top;
  std::vector<Rect> lines;
  Rect bottom;
};
CloudRects CloudLayout(const Rect& balloon, int lineCount);

// The close button's corner over the right end of the top piece.
Rect CloseButtonRect(const Rect& balloon);
// A page arrow centred on the owner's left (direction 0) or right edge, 50 pixels above its foot.
Rect ArrowRect(const Rect& owner, int direction, int size);
// The tweet button, a fifth of the mascot window's width right of the balloon, level with it,
// kept on the virtual screen.
Rect TweetButtonRect(const Rect& balloon, const Rect& mascot, const Rect& virtualScreen);
// The thank-you balloon, its lower right corner at 45 % and 55 % of the mascot window, kept on
// the virtual screen.
Rect ThankYouRect(const Rect& mascot, const Rect& virtualScreen);

}  // namespace balloonlayout
