#include "balloonparts/BalloonLayout.h"

#include <gtest/gtest.h>

#include "feeds/FeedItem.h"
#include "platform/posix/IconvCodepage.h"
#include "skin/AnimationType.h"

namespace balloonlayout {
namespace {

const std::string kA = "\x82\xa0";  // あ

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(BalloonLayout, SpeechLinesFollowTheLengthUpToTheLinesThatShowText) {
  struct Case {
    std::string title;
    int lines;
  } cases[] = {
      {"", 1},
      {Repeat(kA, 17), 1},
      {Repeat(kA, 18), 2},
      {Repeat("x", 36), 3},
      {Repeat(kA, 287), 16},
      {Repeat(kA, 288), 17},
      // Past the cut at 299 no line could show text.
      {Repeat(kA, 400), 17},
      {Repeat("x", 1'000'000), 17},
  };
  for (const auto& c : cases) EXPECT_EQ(SpeechLineCount(c.title), c.lines) << c.title.size();
}

TEST(BalloonLayout, SpeechLinesSplitEvery18CodeUnits) {
  IconvCodepage codepage;
  auto two = SpeechLines(codepage, Repeat(kA, 18), 2);
  EXPECT_EQ(two, (std::vector<std::string>{Repeat(kA, 18), ""}));

  // Mixed widths split by characters, never inside a double-byte one.
  auto mixed = SpeechLines(codepage, "x" + Repeat(kA, 20), 2);
  EXPECT_EQ(mixed, (std::vector<std::string>{"x" + Repeat(kA, 17), Repeat(kA, 3)}));

  // 400 characters: the text ends at the 299th character, in the last line.
  std::string title;
  for (int i = 0; i < 400; ++i) title += static_cast<char>('a' + i % 26);
  auto cut = SpeechLines(codepage, title, SpeechLineCount(title));
  ASSERT_EQ(cut.size(), 17u);
  EXPECT_EQ(cut[15], title.substr(270, 18));
  EXPECT_EQ(cut[16], title.substr(288, 11));
}

TEST(BalloonLayout, CloudEntriesAndLineCounts) {
  EXPECT_EQ(CloudEntryText(FeedItem{"T", "", "Sun 7 Oct 2012 08:30:00", ""}),
            "2012/10/7(\x93\xfa)\nT");  // 日
  EXPECT_EQ(CloudEntryText(FeedItem{"none", "", "", ""}), "\nnone");
  struct Case {
    std::size_t items;
    int page;
    int lines;
  } cases[] = {{3, 0, 3},  {5, 0, 5},  {6, 0, 5}, {6, 1, 1},
               {10, 1, 5}, {10, 2, 0}, {6, 2, 5},  // past the end
               {6, -1, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(CloudLineCount(c.items, c.page), c.lines) << c.items << " " << c.page;
  }
}

TEST(BalloonLayout, PlacesEachKindAgainstTheMascot) {
  const Rect mascot{1600, 850, 1900, 1060};  // 300 x 210
  const Rect primary{0, 0, 1920, 1080};
  // A second monitor left of the primary one, and one above it.
  const Rect leftOfPrimary{-1920, 0, 1920, 1080};
  const Rect abovePrimary{0, -1080, 1920, 1080};
  struct Case {
    int kind;
    Rect owner;
    int lines;
    Rect screen;
    Rect placed;
  } cases[] = {
      // Right edge at the middle of the mascot, foot a fifth down its height; the height holds
      // the top piece, the lines and the bottom piece.
      {BALLOON, mascot, 2, primary, {1300, 772, 1750, 892}},
      // The history cloud's right edge at a third of the mascot.
      {SLEEPBALLOON, mascot, 3, primary, {1250, 692, 1700, 892}},
      // Near the origin: kept on the screen.
      {BALLOON, {0, 0, 300, 210}, 1, primary, {0, 0, 450, 100}},
      {SLEEPBALLOON, {100, 10, 400, 220}, 5, primary, {0, 0, 450, 280}},
      // On the monitor left of or above the primary one: kept there, not pulled onto it.
      {BALLOON, {-1900, 850, -1600, 1060}, 2, leftOfPrimary, {-1920, 772, -1470, 892}},
      {SLEEPBALLOON, {-1900, 0, -1600, 210}, 1, leftOfPrimary, {-1920, 0, -1470, 120}},
      {BALLOON, {0, -1080, 300, -870}, 2, abovePrimary, {0, -1080, 450, -960}},
      {ANSWERBALLOON, {1600, -1000, 1900, -790}, 2, abovePrimary, {1300, -1078, 1750, -958}},
      // The answer balloon keeps exactly 140 pixels free below it.
      {ANSWERBALLOON, {1600, 900, 1900, 1110}, 2, primary, {1300, 820, 1750, 940}},
      {ANSWERBALLOON, mascot, 2, primary, {1300, 772, 1750, 892}},
  };
  for (const auto& c : cases) {
    const Rect placed = PlaceBalloon(c.kind, c.owner, c.lines, c.screen);
    EXPECT_EQ(placed, c.placed) << c.kind << " at " << c.owner.left << "," << c.owner.top;
    // Every piece of the outline inside what was reserved.
    const Rect last = c.kind == SLEEPBALLOON ? CloudLayout(placed, c.lines).bottom
                                             : SpeechLayout(placed, c.lines).bottom;
    EXPECT_EQ(last.bottom, placed.bottom) << c.kind;
  }
  EXPECT_EQ(HistoryEffectRect(Rect{0, 100, 450, 300}), (Rect{0, 160, 450, 360}));
}

TEST(BalloonLayout, SpeechAndCloudPieces) {
  const Rect balloon{10, 100, 460, 220};
  SpeechRects speech = SpeechLayout(balloon, 2);
  EXPECT_EQ(speech.datePlate, (Rect{13, 100, 153, 140}));
  EXPECT_EQ(speech.top, (Rect{10, 100, 460, 140}));
  EXPECT_EQ(speech.lines, (std::vector<Rect>{{10, 140, 460, 160}, {10, 160, 460, 180}}));
  EXPECT_EQ(speech.bottom, (Rect{10, 180, 460, 220}));

  CloudRects cloud = CloudLayout(Rect{0, 0, 450, 200}, 3);
  EXPECT_EQ(cloud.top, (Rect{0, 0, 450, 40}));
  EXPECT_EQ(cloud.lines,
            (std::vector<Rect>{{0, 40, 450, 80}, {0, 80, 450, 120}, {0, 120, 450, 160}}));
  EXPECT_EQ(cloud.bottom, (Rect{0, 160, 450, 200}));
}

TEST(BalloonLayout, ButtonsAndTheThankYouBalloon) {
  EXPECT_EQ(CloseButtonRect(Rect{0, 10, 450, 90}), (Rect{430, 20, 450, 40}));
  EXPECT_EQ(ArrowRect(Rect{100, 0, 550, 200}, 0, 40), (Rect{80, 130, 120, 170}));
  EXPECT_EQ(ArrowRect(Rect{100, 0, 550, 200}, 1, 50), (Rect{525, 125, 575, 175}));
  const Rect primary{0, 0, 1920, 1080};
  const Rect leftOfPrimary{-1920, 0, 1920, 1080};
  EXPECT_EQ(TweetButtonRect(Rect{0, 10, 450, 90}, Rect{0, 0, 300, 210}, primary),
            (Rect{510, 10, 598, 62}));
  EXPECT_EQ(TweetButtonRect(Rect{-1920, 10, -1470, 90}, Rect{-1600, 0, -1300, 210}, leftOfPrimary),
            (Rect{-1410, 10, -1322, 62}));
  EXPECT_EQ(ThankYouRect(Rect{1600, 850, 1900, 1060}, primary), (Rect{1335, 765, 1735, 965}));
  EXPECT_EQ(ThankYouRect(Rect{0, 0, 300, 210}, primary), (Rect{0, 0, 400, 200}));
  EXPECT_EQ(ThankYouRect(Rect{-300, 0, 0, 210}, leftOfPrimary), (Rect{-565, 0, -165, 200}));
}

}  // namespace
}  // namespace balloonlayout
