// Scripted mouse input on the headless port: hit-testing, cursors, capture and leave tracking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"

using ::testing::ElementsAre;

namespace {

// Two windows share one square, so a point's x alone decides which of them the mouse meets: 120
// hits `top`, 180 passes through to `bottom`.
class MouseTest : public ::testing::Test {
 protected:
  // `bottom` fills (100,100)-(200,200); `top`, created later over the same square, only its left
  // half.
  void SetUp() override {
    ASSERT_TRUE(bottom.Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
    ASSERT_TRUE(top.Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
    PresentSolid(bottom, {100, 100, 200, 200});
    PresentSolid(top, {100, 100, 200, 200}, 0xFF00FF00, true);
    // Drops whatever creating and presenting logged, so a test can compare the whole log.
    log.clear();
  }

  HeadlessPort port;
  Log log;
  LoggingWindow bottom{port, log, "bottom"};
  LoggingWindow top{port, log, "top"};
};

TEST_F(MouseTest, TransparentPixelsAndTextWindowsLetTheMouseThrough) {
  LoggingWindow text(port, log, "text");
  // The text window lies over the whole square, in front of `top`, yet none of its messages may
  // show up in the log.
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, &top, true));
  text.MoveWindow(100, 100, 100, 100);
  log.clear();

  // A click is a move, a press and a release, each preceded by a setcursor naming the mouse
  // message it is for (0x200, 0x201, 0x202). Positions are relative to the window: (120,150)
  // becomes (20,50).
  port.Click(MouseButton::kLeft, {120, 150});
  port.Click(MouseButton::kLeft, {180, 150});
  EXPECT_THAT(
      log,
      ElementsAre("top:setcursor 1 0x200", "top:move 0 (20,50)", "top:setcursor 1 0x201",
                  "top:ldown 1 (20,50)", "top:setcursor 1 0x202", "top:lup 0 (20,50)",
                  "bottom:setcursor 1 0x200", "bottom:move 0 (80,50)", "bottom:setcursor 1 0x201",
                  "bottom:ldown 1 (80,50)", "bottom:setcursor 1 0x202", "bottom:lup 0 (80,50)"));
  EXPECT_EQ(port.WindowAt({250, 150}), WindowHandle{});
  top.ShowWindow(false);
  EXPECT_EQ(port.WindowAt({120, 150}), bottom.Handle());
}

TEST_F(MouseTest, TheCursorIsTheArrowUnlessTheWindowSetsOne) {
  top.setsCursor = true;
  port.MoveMouse({110, 110});
  EXPECT_EQ(port.Cursor(), CursorShape::kHand);
  // `top` is transparent here, so `bottom` is asked, sets no cursor, and the arrow returns.
  port.MoveMouse({190, 110});
  EXPECT_EQ(port.Cursor(), CursorShape::kArrow);
}

TEST_F(MouseTest, CaptureSendsEveryMouseMessageToTheCapturingWindow) {
  // Handler keys are the logged text without the window's name, and must match it exactly, button
  // mask and position included.
  top.on["ldown 1 (10,10)"] = [&] { top.SetCapture(); };
  top.on["lup 2 (-300,1900)"] = [&] { top.ReleaseCapture(); };
  port.Press(MouseButton::kLeft, {110, 110});
  // While captured, positions may lie far outside the window, here (-300,1900), and no setcursor
  // is sent. The mask adds up the buttons held: 1 left, 2 right, 3 both. The right button is never
  // released, so the last move still carries 2.
  port.MoveMouse({-200, 2000});
  port.Press(MouseButton::kRight, {-200, 2000});
  port.Release(MouseButton::kLeft, {-200, 2000});
  port.MoveMouse({190, 190});
  EXPECT_THAT(
      log,
      ElementsAre("top:setcursor 1 0x200", "top:move 0 (10,10)", "top:setcursor 1 0x201",
                  "top:ldown 1 (10,10)", "top:move 1 (-300,1900)", "top:rdown 3 (-300,1900)",
                  "top:lup 2 (-300,1900)", "bottom:setcursor 1 0x200", "bottom:move 2 (90,90)"));
  EXPECT_FALSE(port.Capture());
}

TEST_F(MouseTest, LeaveIsReportedOnceWhenTheMouseLeavesButNotWhileCaptured) {
  // One request gives one report. Only the move to (10,10) asks, so the move to (120,120) does not
  // renew it and (300,300) reports nothing more.
  top.on["move 0 (10,10)"] = [&] { top.TrackMouseLeave(); };
  port.MoveMouse({110, 110});
  port.MoveMouse({120, 120});
  port.MoveMouse({180, 120});  // over the transparent half: left
  port.MoveMouse({300, 300});
  EXPECT_EQ(std::count(log.begin(), log.end(), "top:leave"), 1);

  log.clear();
  top.on["ldown 1 (10,10)"] = [&] {
    top.SetCapture();
    top.TrackMouseLeave();
  };
  port.Press(MouseButton::kLeft, {110, 110});
  port.MoveMouse({500, 500});
  EXPECT_EQ(std::count(log.begin(), log.end(), "top:leave"), 0);
  // Leaving during the capture was held back; it is reported once the capture ends and the
  // messages are drained.
  top.ReleaseCapture();
  port.DrainMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), "top:leave"), 1);
}

TEST_F(MouseTest, AskingForLeaveWhileOutsideReportsItAtOnce) {
  port.MoveMouse({500, 500});
  top.TrackMouseLeave();
  port.DrainMessages();
  EXPECT_THAT(log, ElementsAre("top:leave"));
}

TEST_F(MouseTest, TopmostWindowsAndOwnedWindowsStayInFront) {
  LoggingWindow owned(port, log, "owned");
  ASSERT_TRUE(owned.Create(WindowKind::kLayeredPopup, &bottom, true));
  // `owned` ends at 150, so (140,140) tests it while (160,160) misses it and reaches `bottom`.
  PresentSolid(owned, {100, 100, 150, 150});
  EXPECT_EQ(port.WindowAt({140, 140}), owned.Handle()) << "a new window comes up in front";
  top.SetForegroundWindow();
  EXPECT_EQ(port.WindowAt({140, 140}), top.Handle());

  bottom.SetForegroundWindow();
  EXPECT_EQ(port.WindowAt({140, 140}), owned.Handle()) << "owned window rises with its owner";
  EXPECT_EQ(port.WindowAt({160, 160}), bottom.Handle());

  top.SetTopmost(true);
  bottom.SetForegroundWindow();
  EXPECT_EQ(port.WindowAt({140, 140}), top.Handle()) << "topmost stays above a foreground window";
  EXPECT_TRUE(top.IsTopmost());
  top.SetTopmost(false);
  EXPECT_FALSE(top.IsTopmost());
}

}  // namespace
