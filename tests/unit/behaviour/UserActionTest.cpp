/*
 * Drives a mascot behaviour through its user-facing handlers (hide, history, press, drag, drop)
 * and checks what it asks of the fake skin, window and balloons. What a handler does depends on
 * the animation state, so most tests first put the skin in a state, then send events and ticks.
 * The table tests build a new behaviour and new balloons for each case but share the fixture's
 * skin and window, so recorded calls and redraw counts carry over unless they are reset.
 */
#include "BehaviourFixture.h"

namespace {

using UserActionTest = BehaviourTest;

TEST_F(UserActionTest, HideClosesTheBalloonOfThePresentation) {
  struct Case {
    int state;
    bool balloon;
    bool thankYou;
    std::vector<bool> closeRequests;  // wParam "hiding" of each
    int thankYouCloseRequests;
  };
  // The state alone decides which balloon is closed: WAIT has both open and closes neither, and
  // PRINT leaves an open thank-you balloon alone. Only QUESTION passes true with its request.
  const Case cases[] = {
      {PRINT, true, false, {false}, 0},   {SLEEPING, true, false, {false}, 0},
      {QUESTION, true, false, {true}, 0}, {REVERENCE, false, true, {}, 1},
      {REVERENCEEND, false, true, {}, 1}, {WAIT, true, true, {}, 0},
      {SLEEP, true, false, {}, 0},        {PRINT, false, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AnimationTypeName(c.state));
    FakeBalloons caseBalloons;
    if (c.balloon) caseBalloons.balloon = OpenedBalloon{0, BALLOON, {}};
    caseBalloons.thankYou = c.thankYou;
    MascotBehaviour hider(
        MascotParts{skin, window, caseBalloons, news, questions, blog, timeline, clock, random});
    skin.Enter(c.state);
    // The window is shared by all cases, so the count restarts here to make the single expected
    // redraw belong to this OnHide.
    window.redraws = 0;
    hider.OnHide();
    EXPECT_EQ(caseBalloons.closeRequests, c.closeRequests);
    EXPECT_EQ(caseBalloons.thankYouCloseRequests, c.thankYouCloseRequests);
    EXPECT_EQ(window.redraws, 1);
    EXPECT_TRUE(skin.calls.empty()) << "the state is left alone";
  }
}

TEST_F(UserActionTest, HistoryCommandClosesAnyBalloonAndSleeps) {
  balloons.balloon = OpenedBalloon{0, BALLOON, {}};
  skin.Enter(PRINT, true);
  Behaviour().OnHistoryCommand();
  EXPECT_EQ(balloons.closeRequests, std::vector<bool>{false});
  EXPECT_EQ(LastAnimation(), (SetAnimationCall{SLEEP, "", 0}));
  EXPECT_EQ(window.redraws, 0);

  // The closing balloon's event arrives in SLEEP and leaves it; the history follows.
  skin.finished = true;
  // The animation has finished, yet this tick must not move on: the close was requested, but its
  // event has not arrived.
  Tick();
  EXPECT_EQ(news.applied, 0) << "the closing balloon's items stay while it closes";
  Behaviour().OnBalloonEvent(kBalloonClosed);
  EXPECT_EQ(skin.type, SLEEP);
  // Only now, with the closed event handled, does a tick take the finished SLEEP to SLEEPING and
  // open the history balloon.
  Tick();
  EXPECT_EQ(skin.type, SLEEPING);
  ASSERT_TRUE(balloons.balloon.has_value());
  EXPECT_EQ(balloons.balloon->kind, SLEEPBALLOON);
}

TEST_F(UserActionTest, DragMovesOnlyFromTheListedStates) {
  struct Case {
    int state;
    bool moves;
    bool closesBalloon;
    bool closesThankYou;
  };
  const Case cases[] = {
      {WAIT, true, false, false},        {PRINT, true, true, false},
      {RELEAS, true, false, false},      {SLEEP, true, false, false},
      {SLEEPING, true, true, false},     {QUESTION, true, true, false},
      {REVERENCE, true, false, true},    {REVERENCEEND, true, false, true},
      {MOVE, false, false, false},       {WAKE, false, false, false},
      {RANDAM, false, false, false},     {PRINTEND, false, false, false},
      {SWAGGERING, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AnimationTypeName(c.state));
    FakeBalloons caseBalloons;
    // Both balloons are open in every case, so a close request that does not fit the state shows
    // up as a wrong count.
    caseBalloons.balloon = OpenedBalloon{0, BALLOON, {}};
    caseBalloons.thankYou = true;
    MascotBehaviour dragged(
        MascotParts{skin, window, caseBalloons, news, questions, blog, timeline, clock, random});
    skin.Enter(c.state);
    // Drops the MOVE and RELEAS calls that the previous case left in the shared skin.
    skin.calls.clear();
    dragged.OnPress();
    dragged.OnDragMove();
    dragged.OnDrop();
    EXPECT_EQ(caseBalloons.closeRequests.size(), c.closesBalloon ? 1u : 0u);
    EXPECT_EQ(caseBalloons.thankYouCloseRequests, c.closesThankYou ? 1 : 0);
    if (c.moves) {
      EXPECT_EQ(skin.calls, (std::vector<SetAnimationCall>{{MOVE, "", 0}, {RELEAS, "", 0}}));
    } else {
      EXPECT_TRUE(skin.calls.empty()) << "a drag begun here never counts as moved";
    }
    EXPECT_FALSE(dragged.IsDragging());
  }
}

TEST_F(UserActionTest, PressAndReleaseWithoutMovingPlaysNothing) {
  Behaviour().OnPress();
  EXPECT_TRUE(Behaviour().IsDragging());
  Behaviour().OnDrop();
  EXPECT_TRUE(skin.calls.empty());
  EXPECT_EQ(window.redraws, 0);

  // A new press forgets the last drag's move.
  Behaviour().OnPress();
  Behaviour().OnDragMove();
  Behaviour().OnDrop();
  // Removes the calls of the real drag, so anything recorded afterwards comes from the second
  // press and release.
  skin.calls.clear();
  Behaviour().OnPress();
  Behaviour().OnDrop();
  EXPECT_TRUE(skin.calls.empty());
}

TEST_F(UserActionTest, DragDuringHistoryClosesItAndItsEventOnlyRedraws) {
  // No balloon is set up here, so there is no closed event to wait for and one tick after SLEEP
  // finishes opens the history.
  Behaviour().OnHistoryCommand();
  skin.finished = true;
  Tick();
  ASSERT_TRUE(balloons.balloon.has_value());
  Behaviour().OnPress();
  Behaviour().OnDragMove();
  EXPECT_EQ(skin.type, MOVE);
  // Clears redraws made while the history opened and the drag began; the one expected below
  // belongs to the closed event.
  window.redraws = 0;
  Behaviour().OnBalloonEvent(kBalloonClosed);
  EXPECT_EQ(skin.type, MOVE);
  EXPECT_EQ(window.redraws, 1);
  Behaviour().OnDrop();
  EXPECT_EQ(skin.type, RELEAS);
}

}  // namespace
