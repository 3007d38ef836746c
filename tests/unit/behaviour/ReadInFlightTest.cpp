// Reads that end later than they start: what the tick does meanwhile, and what their result
// does when the user changed the world in between.
#include "BehaviourFixture.h"

namespace {

class ReadInFlightTest : public BehaviourTest {
 protected:
  ReadInFlightTest() {
    news.hold = questions.hold = true;
    news.feed = {Item("notice", "Mon, 8 Oct 2012 10:00:00 +0900", "news")};
    questions.feed = {Item("what?", "", "q")};
  }
  // A tick more than the check interval after start: it draws the news feed and starts its read.
  void StartNewsCheck() {
    Behaviour();
    random.script = {kNews, 0};
    clock.seconds += MascotBehaviour::kCheckInterval + 1;
    Tick();
    ASSERT_TRUE(Behaviour().ReadInFlight());
    ASSERT_EQ(news.fetches, 1);
  }
};

TEST_F(ReadInFlightTest, TheTickAnimatesButNeitherRollsNorChecksUntilTheReadEnds) {
  StartNewsCheck();
  const int rolls = random.rolls;
  skin.frameDue = true;
  clock.seconds += 10 * MascotBehaviour::kCheckInterval;
  Tick(50);
  EXPECT_EQ(random.rolls, rolls) << "no idle roll while the read is in flight";
  EXPECT_EQ(news.fetches + blog.fetches + timeline.fetches, 1);
  EXPECT_GE(window.redraws, 50) << "the frames move on";
  EXPECT_TRUE(skin.calls.empty());

  skin.frameDue = false;
  news.End();
  EXPECT_FALSE(Behaviour().ReadInFlight());
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{PRINT, "news", 0}));
  EXPECT_EQ(Behaviour().CurrentItem()->title, "notice");
}

// Whatever the latency, the program draws the same numbers in the same order and ends in the
// same state as one whose reads end at once.
TEST_F(ReadInFlightTest, LatencyChangesNoDraw) {
  ScriptedRandom instantRandom;
  FakeSkin instantSkin = skin;
  FakeReader instantNews, instantQuestions;
  instantNews.feed = news.feed;
  instantQuestions.feed = questions.feed;
  MascotBehaviour instant(MascotParts{instantSkin, window, balloons, instantNews, instantQuestions,
                                      blog, timeline, clock, instantRandom});
  // The question roll, then the question drawn; a feed check, then the notice's variant.
  Behaviour();
  for (auto* r : {&random, &instantRandom}) r->script = {30, 0, kNews, 0};
  for (MascotBehaviour* b : {&Behaviour(), &instant}) b->OnTick();
  questions.End();
  EXPECT_EQ(skin.calls, instantSkin.calls);
  skin.Enter(WAIT);
  instantSkin.Enter(WAIT);
  clock.seconds += MascotBehaviour::kCheckInterval + 1;
  for (MascotBehaviour* b : {&Behaviour(), &instant}) b->OnTick();
  news.End();
  EXPECT_EQ(skin.calls, instantSkin.calls);
  EXPECT_EQ(random.rolls, instantRandom.rolls);
  EXPECT_EQ(random.seeds, instantRandom.seeds);
  EXPECT_EQ(Behaviour().Remembered().lastNewsDate, instant.Remembered().lastNewsDate);
}

TEST_F(ReadInFlightTest, HiddenMascotPresentsTheNoticeWhenShownAgain) {
  StartNewsCheck();
  window.visible = false;
  Behaviour().OnHide();
  news.End();
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{PRINT, "news", 0}));
  skin.finished = true;
  Tick();
  EXPECT_FALSE(balloons.balloon.has_value());
  window.visible = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, BALLOON);
}

// The notice counts as presented and the draws are made, as if the read had ended before the
// drag; only the animation is the user's.
TEST_F(ReadInFlightTest, DragStartedDuringTheReadKeepsTheMascotInHand) {
  StartNewsCheck();
  Behaviour().OnPress();
  Behaviour().OnDragMove();
  news.End();
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{MOVE, "", 0}));
  EXPECT_EQ(Behaviour().Remembered().lastNewsDate, "Mon, 8 Oct 2012 10:00:00 +0900");
  EXPECT_EQ(random.seeds.size(), 1u);
  Behaviour().OnDrop();
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{RELEAS, "", 0}));
}

TEST_F(ReadInFlightTest, HistoryAskedDuringACheckReadsAfterItNeverAlongside) {
  StartNewsCheck();
  Behaviour().OnHistoryCommand();
  EXPECT_EQ(news.fetches, 1) << "never two reads at once";
  news.End();
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{SLEEP, "", 0})) << "the check presents nothing";
  EXPECT_EQ(news.fetches, 2) << "the history's read follows";

  skin.finished = true;
  Tick();
  EXPECT_EQ(skin.type, SLEEP) << "asleep only once the history's read has ended";
  EXPECT_FALSE(balloons.balloon.has_value());
  news.feed.push_back(Item("older", "Sun, 7 Oct 2012 10:00:00 +0900"));
  news.End();
  Tick();
  EXPECT_EQ(skin.type, SLEEPING);
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->items.size(), 2u);
}

TEST_F(ReadInFlightTest, QuittingDropsTheReadWhole) {
  const std::string before = Behaviour().Remembered().lastNewsDate;
  StartNewsCheck();
  Behaviour().AbandonReads();
  EXPECT_FALSE(Behaviour().ReadInFlight());
  EXPECT_EQ(news.abandoned, 1);
  EXPECT_FALSE(news.pending) << "its result can no longer arrive";
  EXPECT_EQ(news.applied, 0);
  EXPECT_EQ(Behaviour().Remembered().lastNewsDate, before);
}

}  // namespace
