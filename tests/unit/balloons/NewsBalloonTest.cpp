// The news balloon on the headless port: placement, content built at the first tick, hover,
// links, the tweet button and closing through the vanishing animation.
#include "balloonparts/CArrow.h"
#include "balloonparts/CMiddleBalloon.h"
#include "sharing/TwitterButton.h"
#include "unit/balloons/BalloonFixture.h"

namespace balloontest {
namespace {

class NewsBalloon : public BalloonFixture {
 public:
  FeedItem item{Repeat(kA, 20), "http://news.example/1", "Sun, 07 Oct 2012 08:30:00 +0900",
                "notice"};
};

TEST_F(NewsBalloon, PlacesItselfLeftOfTheMascotAndBuildsItsContentAtTheFirstTick) {
  CBalloon& b = Open(BALLOON, {&item});
  // Right edge at the mascot's middle, foot a fifth down the mascot; 2 lines and the two outline
  // pieces: 450 x 120.
  EXPECT_EQ(RectOf(b), (Rect{1300, 772, 1750, 892}));
  EXPECT_TRUE(b.Lines().empty());

  port.AdvanceTime(99);
  EXPECT_TRUE(b.Lines().empty());
  port.AdvanceTime(1);
  ASSERT_EQ(b.Lines().size(), 2u);
  EXPECT_EQ(RectOf(*b.TopPiece()), (Rect{1300, 772, 1750, 812}));
  EXPECT_EQ(RectOf(*b.Lines()[0]), (Rect{1300, 812, 1750, 832}));
  EXPECT_EQ(RectOf(*b.Lines()[1]), (Rect{1300, 832, 1750, 852}));
  EXPECT_EQ(RectOf(*b.BottomPiece()), (Rect{1300, 852, 1750, 892}));
  EXPECT_EQ(TextOf(b.Lines()[0]->viewer), Repeat(kA, 18));
  EXPECT_EQ(TextOf(b.Lines()[1]->viewer), Repeat(kA, 2));
  // The text view lies exactly over its line.
  EXPECT_EQ(RectOf(b.Lines()[0]->viewer), RectOf(*b.Lines()[0]));

  // The date plate over the top piece's left end, its text view owned by it.
  EXPECT_EQ(RectOf(*b.DatePlate()), (Rect{1303, 772, 1443, 812}));
  EXPECT_EQ(port.OwnerOf(b.DatePlate()->Handle()), b.TopPiece()->Handle());
  auto dateViews = OwnedBy(b.DatePlate()->Handle());
  ASSERT_EQ(dateViews.size(), 1u);
  ASSERT_TRUE(Rec(dateViews[0]).text);
  EXPECT_EQ(Rec(dateViews[0]).text->text, "2012/10/07(\x93\xfa)");  // 日
  EXPECT_TRUE(Rec(dateViews[0]).text->format & kDtSingleLine);

  // Close button at the top piece's right end; tweet button a fifth of the mascot further right.
  EXPECT_EQ(RectOf(*b.CloseButton()), (Rect{1730, 782, 1750, 802}));
  ASSERT_NE(b.GetTwitterButton(), nullptr);
  EXPECT_EQ(RectOf(*b.GetTwitterButton()), (Rect{1810, 772, 1898, 824}));
  EXPECT_EQ(b.LeftArrow(), nullptr);

  // Built once only.
  port.AdvanceTime(1000);
  EXPECT_EQ(b.Lines().size(), 2u);
  EXPECT_EQ(OwnedBy(b.Handle()).size(), 5u);  // 2 lines, top, bottom, tweet button
}

TEST_F(NewsBalloon, TitleLengthsGiveTheirLines) {
  std::vector<std::string> cut(16, Repeat("x", 18));
  cut.push_back(Repeat("x", 11));  // 299 = 16 * 18 + 11
  struct Case {
    std::string title;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {Repeat(kA, 18), {Repeat(kA, 18), ""}},
      {Repeat("x", 300) + "END", cut},
      // No line window past the cut, however long the title.
      {Repeat("x", 20'000), cut},
  };
  for (const auto& c : cases) {
    FeedItem titled{c.title, "", "Sun, 07 Oct 2012 08:30:00", ""};
    CBalloon& b = Open(BALLOON, {&titled});
    port.AdvanceTime(100);
    std::vector<std::string> shown;
    for (CMiddleBalloon* line : b.Lines()) shown.push_back(TextOf(line->viewer));
    EXPECT_EQ(shown, c.lines) << c.title.size();
    balloon.reset();
  }
}

TEST_F(NewsBalloon, HoverUnderlinesTheWholeTitleAndAClickOpensTheLink) {
  CBalloon& b = Open(BALLOON, {&item});
  port.AdvanceTime(100);
  port.MoveMouse(Centre(RectOf(*b.Lines()[1])));
  EXPECT_TRUE(b.Lines()[0]->viewer.underlined);
  EXPECT_TRUE(b.Lines()[1]->viewer.underlined);
  EXPECT_TRUE(Rec(b.Lines()[0]->viewer.Handle()).text->font.underline);
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);

  port.MoveMouse({10, 10});
  EXPECT_FALSE(b.Lines()[0]->viewer.underlined);
  EXPECT_FALSE(Rec(b.Lines()[1]->viewer.Handle()).text->font.underline);

  ClickAt(RectOf(*b.Lines()[0]));
  EXPECT_EQ(port.OpenedUrls(), std::vector<std::string>{"http://news.example/1"});
  EXPECT_TRUE(mascot.events.empty());  // a line click leaves the balloon open
}

TEST_F(NewsBalloon, LinesWithoutAWebLinkNeitherUnderlineNorOpen) {
  for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
    FeedItem odd{"title", link, "Sun, 07 Oct 2012 08:30:00", ""};
    CBalloon& b = Open(BALLOON, {&odd});
    port.AdvanceTime(100);
    ClickAt(RectOf(*b.Lines()[0]));
    EXPECT_TRUE(port.OpenedUrls().empty()) << link;
    if (*link == '\0') {
      EXPECT_FALSE(b.Lines()[0]->viewer.underlined);
      EXPECT_EQ(port.Cursor(), CursorShape::kArrow);
    }
    port.MoveMouse({10, 10});
    balloon.reset();
  }
}

TEST_F(NewsBalloon, TheTweetButtonOpensTheIntentAndStays) {
  CBalloon& b = Open(BALLOON, {&item});
  port.AdvanceTime(100);
  const Rect button = RectOf(*b.GetTwitterButton());
  port.MoveMouse(Centre(button));
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);
  ClickAt(button);
  ClickAt(button);
  ASSERT_EQ(port.OpenedUrls().size(), 2u);
  EXPECT_EQ(port.OpenedUrls()[0],
            "https://twitter.com/intent/tweet?text=" + Repeat("%E3%81%82", 20) +
                "%20%68%74%74%70%3A%2F%2F%6E%65%77%73%2E%65%78%61%6D%70%6C%65%2F%31");
  EXPECT_TRUE(mascot.events.empty());
}

TEST_F(NewsBalloon, TheCloseButtonGrowsOnHoverAndClosesThroughTheVanishingAnimation) {
  mascot.onEvent = [this](int) { balloon->DestroyWindow(); };
  CBalloon& b = Open(BALLOON, {&item});
  port.AdvanceTime(100);
  const Rect small = RectOf(*b.CloseButton());
  port.MoveMouse(Centre(small));
  EXPECT_EQ(RectOf(*b.CloseButton()),
            (Rect{small.left - 5, small.top - 5, small.right + 5, small.bottom + 5}));
  port.MoveMouse({10, 10});
  EXPECT_EQ(RectOf(*b.CloseButton()), small);

  ClickAt(small);
  // Every piece is gone, the vanishing animation plays over the balloon's rectangle.
  EXPECT_TRUE(b.Closing());
  EXPECT_TRUE(b.Lines().empty());
  EXPECT_EQ(b.CloseButton(), nullptr);
  EXPECT_EQ(b.GetTwitterButton(), nullptr);
  ASSERT_NE(b.EffectWindow(), nullptr);
  EXPECT_EQ(RectOf(*b.EffectWindow()), RectOf(b));
  EXPECT_EQ(b.GetSkin().CurrentType(), ERASEBALLOON);
  EXPECT_EQ(OwnedBy(b.Handle()).size(), 1u);
  EXPECT_TRUE(mascot.events.empty());

  port.AdvanceTime(2000);
  EXPECT_EQ(mascot.events, std::vector<int>{0});
  EXPECT_FALSE(b.IsAlive());
  // The content is never built again.
  EXPECT_TRUE(b.Lines().empty());
}

TEST_F(NewsBalloon, ACloseBeforeTheFirstTickBuildsNothing) {
  CBalloon& b = Open(BALLOON, {&item});
  b.SendMessage(UM_CLOSE_BALLOON, 0, 0);
  port.AdvanceTime(100);
  EXPECT_TRUE(b.Lines().empty());
  EXPECT_EQ(b.CloseButton(), nullptr);
  port.AdvanceTime(2000);
  ASSERT_FALSE(mascot.events.empty());
  EXPECT_EQ(mascot.events.front(), 0);
}

TEST_F(NewsBalloon, ClickingTheBalloonWindowOpensTheLinkAndReportsAtOnce) {
  CBalloon& b = Open(BALLOON, {&item});
  port.AdvanceTime(100);
  // The balloon window shows nothing of its own; a press can only be sent to it.
  port.Send(b.Handle(), kWmLButtonDown, 0, 0);
  port.DrainMessages();
  EXPECT_EQ(port.OpenedUrls(), std::vector<std::string>{"http://news.example/1"});
  EXPECT_EQ(mascot.events, std::vector<int>{0});
}

}  // namespace
}  // namespace balloontest
