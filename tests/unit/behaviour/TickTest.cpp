/*
 * Drives the mascot's behaviour one OnTick at a time over fakes and checks what a single tick may
 * do. Most tests set the skin's act, the clock and the scripted random numbers, tick, and then
 * read the recorded animations, fetches and balloons. The order inside a tick matters throughout:
 * guards and due frames come before finished acts, and in WAIT a due feed check takes the place of
 * the idle roll. Two tests use the real random generator instead, to pin the sequence that the
 * idle acts depend on.
 */
#include "BehaviourFixture.h"
#include "behaviour/PlatformRandom.h"
#include "text/Literals.h"

namespace {

using TickBehaviourTest = BehaviourTest;

// Switching skins stops even the redraw, while an open balloon or a hidden window lets the due
// frame through and stops what follows. Each case has its own skin, window, balloons, random
// numbers and clock, so nothing carries over from the one before.
TEST_F(TickBehaviourTest, GuardsStopTheBehaviourButNotTheFrames) {
  struct Case {
    const char* name;
    bool switching;
    bool balloon;
    bool visible;
    int redraws;  // with a frame due
  };
  const Case cases[] = {
      {"switching", true, false, true, 0},
      {"balloon open", false, true, true, 1},
      {"window hidden", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSkin caseSkin;
    FakeWindow caseWindow;
    FakeBalloons caseBalloons;
    ScriptedRandom caseRandom;
    FakeClock caseClock;
    // Built before the clock moves, because the check interval counts from construction; the 10000
    // seconds added below then make a check overdue.
    MascotBehaviour behaviourUnderTest(MascotParts{caseSkin, caseWindow, caseBalloons, news,
                                                   questions, blog, timeline, caseClock,
                                                   caseRandom});
    caseSkin.switching = c.switching;
    caseSkin.frameDue = true;
    caseWindow.visible = c.visible;
    if (c.balloon) caseBalloons.balloon = OpenedBalloon{0, BALLOON, {}};
    // Overdue for a feed check, and an act that has finished: neither may happen.
    caseClock.seconds += 10000;
    caseSkin.Enter(RANDAM, true);

    // False also in the two cases where a frame was drawn.
    EXPECT_FALSE(behaviourUnderTest.OnTick());

    EXPECT_EQ(caseWindow.redraws, c.redraws);
    EXPECT_TRUE(caseSkin.calls.empty());
    EXPECT_EQ(caseRandom.rolls, 0);
    EXPECT_EQ(news.fetches + blog.fetches + timeline.fetches, 0);
  }
}

// The thank-you balloon is held apart from the ordinary one and does not count as open, so the
// finished bow can still return to WAIT.
TEST_F(TickBehaviourTest, ThankYouBalloonDoesNotStopTheTick) {
  balloons.thankYou = true;
  skin.Enter(REVERENCEEND, true);
  EXPECT_TRUE(Behaviour().OnTick());
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{WAIT, "", 0}));
}

TEST_F(TickBehaviourTest, FirstFeedCheckOnlyAfterMoreThan600Seconds) {
  const std::int64_t start = clock.seconds;
  // Creates the behaviour now, so that the interval counts from start.
  Behaviour();
  blog.succeeds = false;

  clock.seconds = start + 600;
  Tick();
  EXPECT_EQ(blog.fetches + news.fetches + timeline.fetches, 0);
  EXPECT_EQ(random.rolls, 1) << "an idle roll, not a feed check";

  clock.seconds = start + 601;
  random.script = {kBlog};
  Tick();
  EXPECT_EQ(blog.fetches, 1);
  EXPECT_EQ(Behaviour().LastCheckTime(), start + 601);

  // A failed check still restarts the interval.
  clock.seconds = start + 1201;
  // The last check was at start + 601, so this tick is exactly 600 seconds later and not yet due;
  // the next, at 601, is.
  Tick();
  EXPECT_EQ(blog.fetches, 1);
  clock.seconds = start + 1202;
  random.script = {kBlog};
  Tick();
  EXPECT_EQ(blog.fetches, 2);
}

// The check is overdue, but while another act plays the tick makes neither a check nor an idle
// roll.
TEST_F(TickBehaviourTest, FeedsAreCheckedOnlyInWait) {
  Behaviour();
  clock.seconds += 601;
  skin.Enter(RANDAM);
  Tick();
  EXPECT_EQ(random.rolls, 0);
  EXPECT_EQ(news.fetches + blog.fetches + timeline.fetches, 0);
}

TEST_F(TickBehaviourTest, OwedPoseComesOnTheSixthIdleTickBackInWait) {
  PresentNotice();
  EXPECT_TRUE(Behaviour().SwaggerPending());
  EXPECT_EQ(Behaviour().SwaggerCountdown(), 5);
  skin.Enter(WAIT);
  skin.calls.clear();

  // A feed-check tick does not count down.
  clock.seconds += 601;
  // A failing read presents nothing, so the mascot stays in WAIT and the countdown can be read
  // unchanged.
  news.succeeds = false;
  random.script = {kNews};
  Tick();
  EXPECT_EQ(Behaviour().SwaggerCountdown(), 5);

  // These five ticks take the countdown from 5 to 0 without a pose; the sixth finds 0 and strikes
  // it.
  Tick(5);
  EXPECT_TRUE(skin.calls.empty());
  EXPECT_EQ(Behaviour().SwaggerCountdown(), 0);
  Tick();
  EXPECT_EQ(skin.calls, (std::vector<SetAnimationCall>{{SWAGGERING, "", 0}}));
  EXPECT_FALSE(Behaviour().SwaggerPending());
}

// The owed pose is set first and the roll acts afterwards, so both calls are recorded and the
// later one is what shows.
TEST_F(TickBehaviourTest, RollInTheSameTickReplacesTheOwedPose) {
  struct Case {
    int roll;
    SetAnimationCall last;
  };
  // A roll counts modulo 20000: 20005 becomes 5. Values 0 to 29 start an idle act whose variant is
  // the tens digit, so 9 gives 0, 10 gives 1 and 29 gives 2. 31 poses a question, and 32 does
  // nothing, which leaves the owed pose as the last call.
  const Case cases[] = {
      {0, {RANDAM, "", 0}},      {9, {RANDAM, "", 0}},     {10, {RANDAM, "", 1}},
      {29, {RANDAM, "", 2}},     {20005, {RANDAM, "", 0}}, {31, {QUESTION, "q", 0}},
      {32, {SWAGGERING, "", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    behaviour.reset();
    PresentNotice();
    skin.Enter(WAIT);
    Tick(5);
    questions.feed = {Item("what?", "", "q")};
    // Set after the five countdown ticks, which would otherwise use up the roll. The zeros are for
    // draws that follow it, such as which question to ask.
    random.script = {c.roll, 0, 0};
    skin.calls.clear();
    Tick();
    ASSERT_FALSE(skin.calls.empty());
    EXPECT_EQ(skin.calls.front(), (SetAnimationCall{SWAGGERING, "", 0}));
    EXPECT_EQ(skin.calls.back(), c.last);
  }
}

TEST(PlatformRandom, FollowsTheRuntimeGeneratorFromStateOne) {
  // The first outputs of the original runtime's rand() without srand.
  PlatformRandom random;
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(random.Rand(), value);
  // Seeding with 1 restarts the untouched sequence, while 0 is a state of its own and must not be
  // treated as 1.
  random.Srand(1);
  EXPECT_EQ(random.Rand(), 41);
  random.Srand(0);
  EXPECT_EQ(random.Rand(), 38);
}

TEST_F(TickBehaviourTest, IdleActsFollowTheGeneratorFromStateOne) {
  PlatformRandom generator;
  const int firstOutputs[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int expected : firstOutputs) EXPECT_EQ(generator.Rand(), expected);

  // With the generator untouched, one roll a tick: rolls 1 to 369 are all 32 or more (mod 20000)
  // and roll 370 is 20024, an act of the third variant.
  PlatformRandom fresh;
  // Takes a generator of its own, as the one above has already given eight numbers. The clock
  // stands still, so no feed check takes the place of a roll.
  MascotBehaviour idle(
      MascotParts{skin, window, balloons, news, questions, blog, timeline, clock, fresh});
  for (int i = 0; i < 369; ++i) idle.OnTick();
  EXPECT_TRUE(skin.calls.empty());
  idle.OnTick();
  EXPECT_EQ(skin.calls, (std::vector<SetAnimationCall>{{RANDAM, "", 2}}));
}

TEST_F(TickBehaviourTest, FinishedAnimationsReturnToWaitExceptPresentingOnes) {
  struct Case {
    int type;
    bool returns;
  };
  const Case cases[] = {
      {RANDAM, true},     {SWAGGERING, true},   {PRINTEND, true},  {WAKE, true},
      {RELEAS, true},     {REVERENCEEND, true}, {PRINT, false},    {QUESTION, false},
      {REVERENCE, false}, {MOVE, false},        {SLEEPING, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AnimationTypeName(c.type));
    skin.calls.clear();
    window.redraws = 0;
    skin.Enter(c.type, true);
    Tick();
    if (c.returns) {
      EXPECT_EQ(skin.calls, (std::vector<SetAnimationCall>{{WAIT, "", 0}}));
      EXPECT_EQ(window.redraws, 1);
    } else {
      // These acts may lead on to something else; what must not happen is a return to WAIT as the
      // first step.
      EXPECT_TRUE(skin.calls.empty() || skin.calls.front().type != WAIT);
    }
    // A balloon left open would stop the next case's tick before it reached the finished act.
    balloons.balloon.reset();
    balloons.thankYou = false;
  }
}

TEST_F(TickBehaviourTest, HistoryReadsWhileFallingAsleepAndOpensWhenAsleep) {
  news.feed = {Item("a", "Mon, 8 Oct 2012 10:00:00 +0900")};
  // The read starts here, but its result is held until the mascot is asleep; a single tick then
  // applies it, changes to SLEEPING and opens the balloon.
  Behaviour().OnHistoryCommand();
  EXPECT_EQ(skin.type, SLEEP);
  EXPECT_EQ(news.fetches, 1) << "the read starts with the sleep";
  Tick();
  EXPECT_EQ(news.applied, 0) << "still falling asleep";
  skin.finished = true;
  Tick();
  EXPECT_EQ(news.fetches, 1);
  EXPECT_EQ(news.applied, 1);
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{SLEEPING, "", 0}));
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, SLEEPBALLOON);
  EXPECT_EQ(balloons.balloon->page, 0);
  ASSERT_EQ(balloons.balloon->items.size(), 1u);
  EXPECT_EQ(balloons.balloon->items[0]->title, "a");
}

TEST_F(TickBehaviourTest, FinishedPresentationsOpenTheirBalloons) {
  PresentNotice();
  Tick();
  EXPECT_FALSE(balloons.balloon.has_value()) << "not finished yet";
  skin.finished = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, BALLOON);
  EXPECT_EQ(balloons.balloon->page, 0);
  // Compares pointers: the balloon refers to the behaviour's current item itself, not to a copy.
  EXPECT_EQ(balloons.balloon->items, (std::vector<const FeedItem*>{Behaviour().CurrentItem()}));
  EXPECT_EQ(balloons.balloon->items[0]->title, "notice");

  // The balloon has to be closed first, since an open one would hold back the tick that shows the
  // question.
  Behaviour().OnBalloonEvent(kBalloonClosed);
  PoseQuestion();
  skin.finished = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, ANSWERBALLOON);
  EXPECT_EQ(balloons.balloon->items[0]->title, "what?");

  Behaviour().OnBalloonEvent(kAnswerSent);
  EXPECT_EQ(skin.type, REVERENCE);
  skin.finished = true;
  Tick();
  EXPECT_EQ(balloons.thankYouTexts, (std::vector<std::string>{std::string(literals::kThankYou)}));
  // The bow is still the finished act and the thank-you balloon does not stop the tick, so this
  // would open a second one if nothing prevented it.
  Tick();
  EXPECT_EQ(balloons.thankYouTexts.size(), 1u) << "only one thank-you balloon";
}

// The acts are entered directly, with no item behind them. The tick must cope with that and leave
// the act as it is.
TEST_F(TickBehaviourTest, PresentationWithoutItemOpensNothing) {
  for (int type : {PRINT, QUESTION, REVERENCE}) {
    skin.Enter(type, true);
    Tick();
    EXPECT_FALSE(balloons.balloon.has_value());
    EXPECT_FALSE(balloons.thankYou);
    EXPECT_EQ(skin.type, type);
  }
}

TEST_F(TickBehaviourTest, DueFrameDelaysTheBalloonByOneTick) {
  PresentNotice();
  skin.finished = true;
  skin.frameDue = true;
  // Drawing the due frame uses up this tick, so the finished act is only looked at in the next.
  EXPECT_TRUE(Behaviour().OnTick());
  EXPECT_FALSE(balloons.balloon.has_value());
  skin.frameDue = false;
  Tick();
  EXPECT_TRUE(balloons.balloon.has_value());
}

TEST_F(TickBehaviourTest, NoticeFinishedWhileHiddenOpensWhenShownAgain) {
  PresentNotice();
  window.visible = false;
  skin.finished = true;
  // The finished act is kept through the hidden ticks, so the first visible one opens the balloon.
  Tick(3);
  EXPECT_FALSE(balloons.balloon.has_value());
  window.visible = true;
  Tick();
  EXPECT_TRUE(balloons.balloon.has_value());
}

}  // namespace
