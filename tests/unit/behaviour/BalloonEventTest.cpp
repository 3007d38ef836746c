/*
 * Checks how MascotBehaviour reacts to the codes a balloon sends back: whether the balloon is
 * destroyed, which animation follows, and whether a question enters the answered list. A test puts
 * a balloon and a skin state into the fakes, passes a code to OnBalloonEvent and reads the outcome
 * from the same fakes. These live for the whole test, so a loop over cases has to reset the
 * counters and lists it compares.
 */
#include <stdexcept>

#include "BehaviourFixture.h"
#include "behaviour/BalloonEvent.h"
#include "text/Literals.h"

namespace {

class BalloonEventTest : public BehaviourTest {
 protected:
  // Sets the fake's balloon directly and uses Enter, so neither `opened` nor `skin.calls` gets an
  // entry. What a test then finds in `skin.calls` is the behaviour's own doing.
  void OpenBalloonIn(int type) {
    balloons.balloon = OpenedBalloon{0, BALLOON, {}};
    skin.Enter(type);
  }
};

TEST_F(BalloonEventTest, BalloonClosedDestroysAndMovesOnByState) {
  struct Case {
    int state;
    int after;
  };
  const Case cases[] = {
      {SLEEPING, WAKE}, {PRINT, PRINTEND}, {SLEEP, SLEEP}, {MOVE, MOVE}, {WAIT, WAIT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AnimationTypeName(c.state));
    OpenBalloonIn(c.state);
    window.redraws = 0;
    EXPECT_EQ(Behaviour().OnBalloonEvent(kBalloonClosed), 0);
    EXPECT_FALSE(balloons.balloon.has_value());
    EXPECT_EQ(skin.type, c.after);
    EXPECT_EQ(window.redraws, 1);
  }
}

TEST_F(BalloonEventTest, PageArrowsDestroyRunAnIdlePassAndTurnThePage) {
  OpenBalloonIn(SLEEPING);
  Behaviour().OnBalloonEvent(kHistoryNextPage);
  EXPECT_FALSE(balloons.balloon.has_value());
  EXPECT_EQ(window.idlePasses, 1);
  EXPECT_EQ(Behaviour().HistoryPage(), 1);
  EXPECT_EQ(window.redraws, 0);
  EXPECT_TRUE(skin.calls.empty());

  // The first arrow left the page at 1, so two steps back give 0 and then -1.
  OpenBalloonIn(SLEEPING);
  Behaviour().OnBalloonEvent(kHistoryPreviousPage);
  OpenBalloonIn(SLEEPING);
  Behaviour().OnBalloonEvent(kHistoryPreviousPage);
  EXPECT_EQ(Behaviour().HistoryPage(), -1) << "wrapped only when the history reopens";
  EXPECT_EQ(window.idlePasses, 3);
}

TEST_F(BalloonEventTest, AnswerBalloonClickedChangesNothing) {
  OpenBalloonIn(QUESTION);
  Behaviour().OnBalloonEvent(kAnswerBalloonClicked);
  EXPECT_TRUE(balloons.balloon.has_value());
  EXPECT_TRUE(skin.calls.empty());
  EXPECT_EQ(window.redraws, 0);
}

TEST_F(BalloonEventTest, AnswerSentRecordsTheQuestionAndBows) {
  PoseQuestion();
  skin.finished = true;
  // PoseQuestion just starts the QUESTION animation; the tick that finds it finished opens the
  // balloon.
  Tick();
  Behaviour().OnBalloonEvent(kAnswerSent);
  EXPECT_FALSE(balloons.balloon.has_value());
  EXPECT_EQ(Behaviour().Remembered().answeredQuestions, (std::vector<std::string>{"what?"}));
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{REVERENCE, "", 0}));
}

TEST_F(BalloonEventTest, ThankYouBalloonClosedForgetsItInAnyState) {
  for (int state : {REVERENCE, WAIT, SLEEPING}) {
    balloons.thankYou = true;
    skin.Enter(state);
    Behaviour().OnBalloonEvent(kThankYouBalloonClosed);
    EXPECT_FALSE(balloons.thankYou);
    EXPECT_EQ(skin.type, REVERENCEEND);
  }
  EXPECT_EQ(balloons.thankYouDestroyed, 3);
}

TEST_F(BalloonEventTest, QuestionIsRecordedOnlyWhenDismissedWhileAsked) {
  struct Case {
    const char* name;
    int code;
    int state;  // when the event arrives
    bool recorded;
    int after;
  };
  const Case cases[] = {
      {"close button", kQuestionDismissed, QUESTION, true, WAIT},
      {"hidden", kQuestionClosedByHide, QUESTION, false, WAIT},
      {"dragged", kQuestionDismissed, MOVE, false, MOVE},
      {"history", kQuestionDismissed, SLEEP, false, SLEEP},
      {"hidden while dragged", kQuestionClosedByHide, MOVE, false, MOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case records "what?", and an answered question is not asked again, so without this
    // the next PoseQuestion would fail its QUESTION assertion.
    Behaviour().Remembered().answeredQuestions.clear();
    PoseQuestion();
    skin.finished = true;
    Tick();
    ASSERT_TRUE(balloons.balloon.has_value());
    // The state changes after the balloon opened, as when a drag begins meanwhile. The same
    // dismissal code records the question in QUESTION but not in MOVE or SLEEP.
    skin.Enter(c.state);
    window.redraws = 0;
    Behaviour().OnBalloonEvent(c.code);
    EXPECT_FALSE(balloons.balloon.has_value());
    EXPECT_EQ(Behaviour().Remembered().answeredQuestions.size(), c.recorded ? 1u : 0u);
    EXPECT_EQ(skin.type, c.after);
    EXPECT_EQ(window.redraws, 1);
  }
}

TEST_F(BalloonEventTest, UnknownCodeRaisesTheErrorText) {
  for (int code : {8, -1, 0x468}) {
    try {
      Behaviour().OnBalloonEvent(code);
      ADD_FAILURE() << "no exception for " << code;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string_view(error.what()), literals::kUnknownBalloonEvent);
    }
  }
}

TEST_F(BalloonEventTest, EventForAGoneBalloonDestroysNothing) {
  skin.Enter(PRINT);
  Behaviour().OnBalloonEvent(kBalloonClosed);
  Behaviour().OnBalloonEvent(kThankYouBalloonClosed);
  // The fake's DestroyThankYouBalloon does not check that a balloon exists, so the counts have to
  // show that no destroy call was made.
  EXPECT_EQ(balloons.destroyed, 0);
  EXPECT_EQ(balloons.thankYouDestroyed, 0);
}

}  // namespace
