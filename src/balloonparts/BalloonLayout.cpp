#include "balloonparts/BalloonLayout.h"

#include <algorithm>

#include "feeds/FeedItem.h"
#include "services/Codepage.h"
#include "skin/AnimationType.h"
#include "text/ShiftJis.h"

namespace balloonlayout {

namespace {

// Answer balloons keep this much room below them for the answer window.
constexpr int kAnswerWindowRoom = 140;

Rect Sized(int x, int y, int width, int height) { return Rect{x, y, x + width, y + height}; }

}  // namespace

int SpeechLineCount(std::string_view title) {
  // Lines past the cut would be empty windows: a feed title of megabytes must not make tens of
  // thousands of them.
  const std::size_t lines = shiftjis::CountChars(title).characters / kCharactersPerLine + 1;
  return static_cast<int>(std::min(lines, kMaxSpeechLines));
}

int CloudLineCount(std::size_t items, int page) {
  const long long n =
      static_cast<long long>(items) - static_cast<long long>(page) * kEntriesPerPage;
  return n >= 0 && n < kEntriesPerPage ? static_cast<int>(n) : kEntriesPerPage;
}

std::vector<std::string> SpeechLines(const Codepage& codepage, std::string_view title,
                                     int lineCount) {
  std::u16string units = codepage.ToUtf16(title);
  if (units.size() > kTitleUnits) units.resize(kTitleUnits);
  std::vector<std::string> lines;
  for (int i = 0; i < lineCount; ++i) {
    const std::size_t start = kCharactersPerLine * static_cast<std::size_t>(i);
    lines.push_back(start < units.size() ? codepage.FromUtf16(std::u16string_view(units).substr(
                                               start, kCharactersPerLine))
                                         : std::string());
  }
  return lines;
}

std::string CloudEntryText(const FeedItem& item) {
  const std::string date = item.pubDate.empty() ? std::string() : FormatDate(item.pubDate);
  return date + "\n" + item.title;
}

Rect PlaceBalloon(int kind, const Rect& owner, int lineCount, const Rect& virtualScreen) {
  const bool history = kind == SLEEPBALLOON;
  // The whole outline: top piece, the lines and the bottom piece, so that what is reserved here is
  // what is drawn.
  const int height =
      2 * kPieceHeight + lineCount * (history ? kCloudLineHeight : kSpeechLineHeight);
  const int across = history ? owner.Width() / 3 : owner.Width() / 2;
  // Kept on the virtual screen, whose left and top are negative when a monitor lies left of or
  // above the primary one: clamping to 0 would drag the balloon onto the primary monitor.
  const int x = std::max(owner.left + across - kBalloonWidth, virtualScreen.left);
  int y = std::max(owner.top + owner.Height() / 5 - height, virtualScreen.top);
  // Not clamped again: on a very short screen the balloon may go above its top.
  if (kind == ANSWERBALLOON && y + height + kAnswerWindowRoom > virtualScreen.bottom) {
    y = virtualScreen.bottom - height - kAnswerWindowRoom;
  }
  return Sized(x, y, kBalloonWidth, height);
}

Rect HistoryEffectRect(const Rect& balloon) {
  const int height = balloon.Height();
  const int top = balloon.top + static_cast<int>(height * 0.3);
  return Sized(balloon.left, top, kBalloonWidth, height);
}

SpeechRects SpeechLayout(const Rect& balloon, int lineCount) {
  SpeechRects rects;
  rects.datePlate = Rect{balloon.left + 3, balloon.top, balloon.left + 143, balloon.top + 40};
  rects.top = Sized(balloon.left, balloon.top, kBalloonWidth, kPieceHeight);
  for (int i = 0; i < lineCount; ++i) {
    rects.lines.push_back(Sized(balloon.left, balloon.top + kPieceHeight + kSpeechLineHeight * i,
                                kBalloonWidth, kSpeechLineHeight));
  }
  rects.bottom = Sized(balloon.left, balloon.top + kPieceHeight + kSpeechLineHeight * lineCount,
                       kBalloonWidth, kPieceHeight);
  return rects;
}

CloudRects CloudLayout(const Rect& balloon, int lineCount) {
  CloudRects rects;
  rects.top = Sized(balloon.left, balloon.top, kBalloonWidth, kPieceHeight);
  for (int k = 0; k < lineCount; ++k) {
    rects.lines.push_back(Sized(balloon.left, balloon.top + kPieceHeight + kCloudLineHeight * k,
                                kBalloonWidth, kCloudLineHeight));
  }
  rects.bottom = Sized(balloon.left, balloon.top + kPieceHeight + kCloudLineHeight * lineCount,
                       kBalloonWidth, kPieceHeight);
  return rects;
}

Rect CloseButtonRect(const Rect& balloon) {
  return Sized(balloon.right - 20, balloon.top + 10, 20, 20);
}

Rect ArrowRect(const Rect& owner, int direction, int size) {
  const int x = (direction == 1 ? owner.right : owner.left) - size / 2;
  const int y = owner.bottom - size / 2 - 50;
  return Sized(x, y, size, size);
}

Rect TweetButtonRect(const Rect& balloon, const Rect& mascot, const Rect& virtualScreen) {
  const int x = std::max(mascot.Width() / 5 + balloon.right, virtualScreen.left);
  const int y = std::max(balloon.top, virtualScreen.top);
  return Sized(x, y, 88, 52);
}

Rect ThankYouRect(const Rect& mascot, const Rect& virtualScreen) {
  const int x = std::max(mascot.left + mascot.Width() * 45 / 100 - 400, virtualScreen.left);
  const int y = std::max(mascot.top + mascot.Height() * 55 / 100 - 200, virtualScreen.top);
  return Sized(x, y, 400, 200);
}

}  // namespace balloonlayout
