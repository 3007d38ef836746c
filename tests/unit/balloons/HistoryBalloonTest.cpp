// The history balloon on the headless port: the puffs, the cloud of entries, per-entry hover,
// the page arrows and the closing puffs.
#include "balloonparts/CArrow.h"
#include "balloonparts/CMiddleBalloon.h"
#include "unit/balloons/BalloonFixture.h"

namespace balloontest {
namespace {

// The twelve items fill three pages of five, five and two entries. They live in a deque because
// its push_back leaves references to earlier elements valid, and the balloon is handed pointers to
// them.
class HistoryBalloon : public BalloonFixture {
 public:
  HistoryBalloon() {
    for (int i = 0; i < 12; ++i) {
      history.push_back(FeedItem{"title " + std::to_string(i),
                                 "http://news.example/" + std::to_string(i),
                                 "Sun, 7 Oct 2012 08:30:00 +0900", "notice"});
    }
  }
  // Nothing checks `count` here, so it must not exceed the twelve items in `history`.
  std::vector<const FeedItem*> Items(std::size_t count) {
    std::vector<const FeedItem*> items;
    for (std::size_t i = 0; i < count; ++i) items.push_back(&history[i]);
    return items;
  }
  std::deque<FeedItem> history;
};

TEST_F(HistoryBalloon, PuffsFirstThenShowsACloudOfItsEntries) {
  CBalloon& b = Open(SLEEPBALLOON, Items(3));
  // Right edge at a third of the mascot; 3 entries and the two ends: 450 x 200.
  EXPECT_EQ(RectOf(b), (Rect{1250, 692, 1700, 892}));
  // The puffs play in a window of the balloon's size, set 60 pixels lower: 692 + 60 = 752 and 892
  // + 60 = 952.
  ASSERT_NE(b.EffectWindow(), nullptr);
  EXPECT_EQ(RectOf(*b.EffectWindow()), (Rect{1250, 752, 1700, 952}));
  EXPECT_EQ(b.GetSkin().CurrentType(), SLEEPBALLOON);

  // The puffs play for two frames before anything else shows.
  port.AdvanceTime(100);
  EXPECT_TRUE(b.Lines().empty());
  // The two puff frames last 90 ms each and the clock ticks every 100 ms, so the cloud is still
  // missing at 100 ms and complete by 300 ms. This is why the other tests here advance 300 ms
  // before they touch any piece.
  port.AdvanceTime(200);
  ASSERT_EQ(b.Lines().size(), 3u);
  EXPECT_EQ(RectOf(*b.TopPiece()), (Rect{1250, 692, 1700, 732}));
  // Below the 40-pixel top piece each entry takes 40 pixels, so entry 2 starts at 692 + 40 + 2 *
  // 40 = 812.
  EXPECT_EQ(RectOf(*b.Lines()[2]), (Rect{1250, 812, 1700, 852}));
  EXPECT_EQ(RectOf(*b.BottomPiece()), (Rect{1250, 852, 1700, 892}));
  EXPECT_EQ(TextOf(b.Lines()[1]->viewer), "2012/10/7(\x93\xfa)\ntitle 1");
  // An entry puts its date above its title, so its text must not be drawn with the single-line
  // format.
  EXPECT_FALSE(Rec(b.Lines()[1]->viewer.Handle()).text->format & kDtSingleLine);
  EXPECT_EQ(RectOf(*b.CloseButton()), (Rect{1680, 702, 1700, 722}));
  EXPECT_EQ(b.LeftArrow(), nullptr);
  EXPECT_EQ(b.RightArrow(), nullptr);
}

// Each entry has its own link, so hover belongs to one line only; in the news balloon all lines
// share one title and are underlined together.
TEST_F(HistoryBalloon, OnlyTheEntryUnderTheMouseIsUnderlined) {
  CBalloon& b = Open(SLEEPBALLOON, Items(3));
  port.AdvanceTime(300);
  port.MoveMouse(Centre(RectOf(*b.Lines()[1])));
  EXPECT_FALSE(b.Lines()[0]->viewer.underlined);
  EXPECT_TRUE(b.Lines()[1]->viewer.underlined);
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);
  ClickAt(RectOf(*b.Lines()[1]));
  EXPECT_EQ(port.OpenedUrls(), std::vector<std::string>{"http://news.example/1"});
  port.MoveMouse({10, 10});
  EXPECT_FALSE(b.Lines()[1]->viewer.underlined);
}

// Unlike a news line, an entry without a link is still underlined on hover. Its empty date leaves
// an empty first line, hence the leading newline, and the height is one entry and two ends: 3 * 40
// = 120.
TEST_F(HistoryBalloon, TheMessageEntryUnderlinesButOpensNothing) {
  FeedItem message{"nothing to show", "", "", ""};
  CBalloon& b = Open(SLEEPBALLOON, {&message});
  port.AdvanceTime(300);
  ASSERT_EQ(b.Lines().size(), 1u);
  EXPECT_EQ(TextOf(b.Lines()[0]->viewer), "\nnothing to show");
  EXPECT_EQ(RectOf(b).Height(), 120);
  port.MoveMouse(Centre(RectOf(*b.Lines()[0])));
  EXPECT_TRUE(b.Lines()[0]->viewer.underlined);
  ClickAt(RectOf(*b.Lines()[0]));
  EXPECT_TRUE(port.OpenedUrls().empty());
}

// Whether arrows appear depends on the number of items, not on the page: 6 items have both arrows
// on page 0 and also on page 1, the last. With 12 items page 2 starts at item 10 and holds the
// remaining two.
TEST_F(HistoryBalloon, ArrowsOnlyWithMoreThanFiveItemsOnEveryPage) {
  struct Case {
    std::size_t items;
    int page;
    std::size_t entries;
    bool arrows;
  } cases[] = {{5, 0, 5, false}, {6, 0, 5, true}, {6, 1, 1, true}, {12, 2, 2, true}};
  for (const auto& c : cases) {
    CBalloon& b = Open(SLEEPBALLOON, Items(c.items), c.page);
    port.AdvanceTime(300);
    ASSERT_EQ(b.Lines().size(), c.entries) << c.items << "/" << c.page;
    EXPECT_EQ(RectOf(b).Height(), static_cast<int>(c.entries + 2) * 40);
    // Skips the date line, so that only the title after the newline is compared.
    EXPECT_EQ(TextOf(b.Lines()[0]->viewer).substr(TextOf(b.Lines()[0]->viewer).find('\n') + 1),
              "title " + std::to_string(c.page * 5));
    EXPECT_EQ(b.LeftArrow() != nullptr, c.arrows);
    EXPECT_EQ(b.RightArrow() != nullptr, c.arrows);
    // Open replaces `services` before it builds the next balloon, so the one built on the old
    // services has to go first.
    balloon.reset();
  }
}

// With 6 items, page 3 would start at item 15. Such a page, like a negative one, gets five lines
// with neither date nor title, and a click on them must not reach for an item that does not exist.
TEST_F(HistoryBalloon, APageOutsideTheListShowsFiveEmptyEntries) {
  for (int page : {-1, 3}) {
    CBalloon& b = Open(SLEEPBALLOON, Items(6), page);
    port.AdvanceTime(300);
    ASSERT_EQ(b.Lines().size(), 5u) << page;
    for (CMiddleBalloon* line : b.Lines()) EXPECT_EQ(TextOf(line->viewer), "\n");
    ClickAt(RectOf(*b.Lines()[0]));
    EXPECT_TRUE(port.OpenedUrls().empty());
    balloon.reset();
  }
}

TEST_F(HistoryBalloon, ArrowsGrowWhenHoveredAndTurnThePageBothWays) {
  // `balloon` is looked up when the event arrives, so this one handler also serves the second
  // balloon opened below.
  mascot.onEvent = [this](int) { balloon->DestroyWindow(); };
  CBalloon& b = Open(SLEEPBALLOON, Items(6));
  port.AdvanceTime(300);
  const Rect r = RectOf(b);
  // Centred on the balloon's edges, 50 pixels above its foot.
  EXPECT_EQ(RectOf(*b.LeftArrow()), (Rect{r.left - 20, r.bottom - 70, r.left + 20, r.bottom - 30}));
  EXPECT_EQ(RectOf(*b.RightArrow()),
            (Rect{r.right - 20, r.bottom - 70, r.right + 20, r.bottom - 30}));

  const Rect left = RectOf(*b.LeftArrow());
  port.MoveMouse(Centre(left));
  EXPECT_EQ(b.LeftArrow()->Size(), 50);
  EXPECT_EQ(RectOf(*b.LeftArrow()), (Rect{r.left - 25, r.bottom - 75, r.left + 25, r.bottom - 25}));
  // The one-pixel move stays inside the grown arrow; an equal present count shows that further
  // mouse moves do not redraw it.
  const int presents = Rec(b.LeftArrow()->Handle()).presentCount;
  port.MoveMouse({Centre(left).x + 1, Centre(left).y});
  EXPECT_EQ(Rec(b.LeftArrow()->Handle()).presentCount, presents);  // already large
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);
  port.MoveMouse({10, 10});
  EXPECT_EQ(RectOf(*b.LeftArrow()), left);

  // The left arrow asks for the next page and the balloon closes at once, without puffs.
  ClickAt(left);
  EXPECT_EQ(mascot.events, std::vector<int>{1});
  EXPECT_FALSE(b.IsAlive());

  // Open destroys the first balloon object, so `b` must not be used from here on. The recorded
  // events carry over: 1 from the left arrow, then 2 from the right one.
  CBalloon& next = Open(SLEEPBALLOON, Items(6), 1);
  port.AdvanceTime(300);
  ClickAt(RectOf(*next.RightArrow()));
  EXPECT_EQ(mascot.events, (std::vector<int>{1, 2}));
}

TEST_F(HistoryBalloon, ClosingPlaysTheClosingPuffsThenReports) {
  mascot.onEvent = [this](int) { balloon->DestroyWindow(); };
  CBalloon& b = Open(SLEEPBALLOON, Items(3));
  port.AdvanceTime(300);
  // Compared only as an address after the click, to show that the effect window was kept and not
  // rebuilt.
  const CBaceLayeredDialog* effect = b.EffectWindow();
  ClickAt(RectOf(*b.CloseButton()));
  EXPECT_TRUE(b.Lines().empty());
  EXPECT_EQ(b.EffectWindow(), effect);  // the same effect window shows the closing puffs
  EXPECT_EQ(b.GetSkin().CurrentType(), SLEEPBALLOON2);
  EXPECT_TRUE(mascot.events.empty());
  // Event 0 comes only once both 90 ms closing frames have played; 500 ms leaves ample ticks for
  // that.
  port.AdvanceTime(500);
  EXPECT_EQ(mascot.events, std::vector<int>{0});
  EXPECT_FALSE(b.IsAlive());
}

}  // namespace
}  // namespace balloontest
