/*
 * Checks the history balloon: its paging, its starting page, its item order and the entry shown
 * when there are no items. OpenHistory sends the history command and ticks until the balloon is
 * there; Turn then sends a page arrow, which destroys the balloon, and ticks once to have it
 * reopened on the new page. Turn therefore needs an open history.
 */
#include "BehaviourFixture.h"
#include "text/Literals.h"

namespace {

class HistoryTest : public BehaviourTest {
 protected:
  void FeedOf(int count) {
    news.feed.clear();
    for (int i = 0; i < count; ++i) {
      news.feed.push_back(Item("item " + std::to_string(i), "Mon, 8 Oct 2012 10:00:00 +0900"));
    }
  }
  // Falls asleep and opens the history, as the tick does after the history command.
  void OpenHistory() {
    Behaviour().OnHistoryCommand();
    // Starting an animation clears `finished` in the fake skin, so this has to follow the command.
    skin.finished = true;
    Tick();
    ASSERT_TRUE(balloons.balloon.has_value());
    ASSERT_EQ(balloons.balloon->kind, SLEEPBALLOON);
  }
  // Presses a page arrow and returns the page the reopened history shows.
  int Turn(int code) {
    Behaviour().OnBalloonEvent(code);
    EXPECT_FALSE(balloons.balloon.has_value());
    Tick();
    EXPECT_TRUE(balloons.balloon.has_value());
    // No case expects page -100, so a history that failed to reopen also shows up in the page
    // comparison.
    return balloons.balloon ? balloons.balloon->page : -100;
  }
};

// The expected pages follow from five items to a page: 12 items fill pages 0 to 2, so a step back
// from 0 gives -1, which wraps to 2, and a step on from 2 wraps to 0. With 5 items there is just
// page 0, and both arrows lead back to it.
TEST_F(HistoryTest, PagesWrapBothWays) {
  struct Case {
    int items;
    std::vector<int> codes;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {10, {kHistoryPreviousPage}, {1}},
      {12, {kHistoryPreviousPage}, {2}},
      {12, {kHistoryPreviousPage, kHistoryPreviousPage, kHistoryPreviousPage}, {2, 1, 0}},
      {10, {kHistoryNextPage, kHistoryNextPage}, {1, 0}},
      {12, {kHistoryNextPage, kHistoryNextPage, kHistoryNextPage}, {1, 2, 0}},
      {5, {kHistoryNextPage, kHistoryPreviousPage}, {0, 0}},
      {1, {kHistoryPreviousPage}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    behaviour.reset();
    // The fake host outlives the behaviour, and its OpenBalloon fails the test if the last case's
    // balloon is still there.
    balloons.balloon.reset();
    FeedOf(c.items);
    OpenHistory();
    EXPECT_EQ(balloons.balloon->page, 0);
    EXPECT_EQ(balloons.balloon->items.size(), static_cast<std::size_t>(c.items));
    std::vector<int> pages;
    for (int code : c.codes) pages.push_back(Turn(code));
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(news.fetches, 1) << "turning pages does not refetch";
    news.fetches = 0;
  }
}

TEST_F(HistoryTest, EveryHistoryStartsOnItsFirstPage) {
  FeedOf(12);
  OpenHistory();
  Turn(kHistoryNextPage);
  Behaviour().OnBalloonEvent(kBalloonClosed);
  EXPECT_EQ(skin.type, WAKE);
  OpenHistory();
  EXPECT_EQ(balloons.balloon->page, 0);
}

TEST_F(HistoryTest, MessageEntryStandsInForMissingItems) {
  struct Case {
    bool fetched;
    std::string_view title;
  };
  const Case cases[] = {{false, literals::kHistoryFetchFailed}, {true, literals::kHistoryEmpty}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    balloons.balloon.reset();
    news.feed.clear();
    news.succeeds = c.fetched;
    OpenHistory();
    ASSERT_EQ(balloons.balloon->items.size(), 1u);
    const FeedItem& entry = *balloons.balloon->items[0];
    EXPECT_EQ(entry.title, c.title);
    EXPECT_EQ(entry.link, "");
    EXPECT_EQ(entry.pubDate, "");
    EXPECT_EQ(entry.category, "");
    EXPECT_EQ(Turn(kHistoryPreviousPage), 0);
  }
}

TEST_F(HistoryTest, HistoryShowsTheItemsInFeedOrder) {
  // The older item stands first in the feed, so sorting newest first would swap the two.
  news.feed = {Item("old", "Mon, 1 Oct 2012 10:00:00 +0900"),
               Item("new", "Mon, 8 Oct 2012 10:00:00 +0900")};
  OpenHistory();
  EXPECT_EQ(balloons.balloon->items[0]->title, "old");
  EXPECT_EQ(balloons.balloon->items[1]->title, "new");
}

}  // namespace
