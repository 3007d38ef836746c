// A user who must not be interrupted: what the mascot holds back while that lasts, what it does
// anyway, and what follows at the first tick after.
#include "BehaviourFixture.h"
#include "text/Literals.h"

namespace {

struct HeldCase;

class QuietHoldTest : public BehaviourTest, public ::testing::WithParamInterface<HeldCase> {
 public:
  using BehaviourTest::balloons;
  using BehaviourTest::Behaviour;
  using BehaviourTest::blog;
  using BehaviourTest::clock;
  using BehaviourTest::PoseQuestion;
  using BehaviourTest::PresentNotice;
  using BehaviourTest::questions;
  using BehaviourTest::random;
  using BehaviourTest::skin;
};

struct HeldCase {
  const char* name;
  // Brings the mascot to the moment it would interrupt.
  void (*arrange)(QuietHoldTest&);
  // Whether the interruption has happened.
  bool (*happened)(const QuietHoldTest&);
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

bool BalloonOfKind(const QuietHoldTest& t, int kind) {
  return t.balloons.balloon && t.balloons.balloon->kind == kind;
}

// The idle roll that leaves the mascot standing also makes a feed check pick the blog.
const HeldCase kHeld[] = {
    {"due feed check",
     [](QuietHoldTest& t) {
       t.Behaviour();
       t.clock.seconds += 601;
     },
     [](const QuietHoldTest& t) { return t.blog.fetches > 0; }},
    {"question roll",
     [](QuietHoldTest& t) {
       t.questions.feed = {Item("what?", "", "q")};
       t.random.fallback = 30;
     },
     [](const QuietHoldTest& t) { return t.questions.fetches > 0; }},
    {"notice presented",
     [](QuietHoldTest& t) {
       t.PresentNotice();
       t.skin.finished = true;
     },
     [](const QuietHoldTest& t) { return BalloonOfKind(t, BALLOON); }},
    {"question presented",
     [](QuietHoldTest& t) {
       t.PoseQuestion();
       t.skin.finished = true;
     },
     [](const QuietHoldTest& t) { return BalloonOfKind(t, ANSWERBALLOON); }},
    {"bow after an answer",
     [](QuietHoldTest& t) {
       t.PoseQuestion();
       t.skin.Enter(REVERENCE, true);
     },
     [](const QuietHoldTest& t) { return t.balloons.thankYou; }},
};

TEST_P(QuietHoldTest, WaitsWhileQuietAndComesAtTheFirstTickAfter) {
  GetParam().arrange(*this);
  window.quiet = true;
  Tick(90);
  EXPECT_FALSE(GetParam().happened(*this));

  window.quiet = false;
  Tick();
  EXPECT_TRUE(GetParam().happened(*this));
}

INSTANTIATE_TEST_SUITE_P(Interruptions, QuietHoldTest, ::testing::ValuesIn(kHeld),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return name;
                         });

using QuietTest = BehaviourTest;

TEST_F(QuietTest, IdleActsGoOnAndTheHeldCheckKeepsItsTime) {
  Behaviour();
  const std::int64_t start = clock.seconds;
  clock.seconds += 601;
  window.quiet = true;
  random.script = {kBlog, 5};
  Tick();
  EXPECT_EQ(blog.fetches + news.fetches + timeline.fetches, 0);
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{RANDAM, "", 0}));
  EXPECT_EQ(Behaviour().LastCheckTime(), start);
}

TEST_F(QuietTest, WhatIsOpenOrAskedForStays) {
  // A balloon already open is neither closed nor hidden.
  PresentNotice();
  skin.finished = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  window.quiet = true;
  Tick(30);
  EXPECT_TRUE(balloons.balloon.has_value());
  EXPECT_TRUE(balloons.closeRequests.empty());
  Behaviour().OnBalloonEvent(kBalloonClosed);

  // The history is the user's own request: it opens.
  news.feed = {Item("old", "Mon, 8 Oct 2012 10:00:00 +0900")};
  Behaviour().OnHistoryCommand();
  skin.finished = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, SLEEPBALLOON);
}

}  // namespace
