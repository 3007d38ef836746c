// The window bookkeeping the emulating ports share: teardown order of owned windows, nested
// modal frames and the one-shot mouse-leave request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"
#include "window/ModalFrames.h"
#include "window/MouseLeaveTracker.h"
#include "window/WindowOwnership.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

WindowHandle H(std::uint64_t value) { return WindowHandle{value}; }

// 1 owns 2, 3 and 5; 3 owns 4.
WindowOwnership SmallTree() {
  WindowOwnership tree;
  tree.Add(H(1), {});
  tree.Add(H(2), H(1));
  tree.Add(H(3), H(1));
  tree.Add(H(4), H(3));
  tree.Add(H(5), H(1));
  return tree;
}

TEST(WindowOwnership, TearsDownOwnedWindowsFirstNewestFirstDepthFirst) {
  WindowOwnership tree = SmallTree();
  std::vector<std::uint64_t> order;
  tree.Destroy(H(1), [&](WindowHandle h) { order.push_back(h.value); });
  EXPECT_THAT(order, ElementsAre(5, 4, 3, 2, 1));
  for (std::uint64_t v = 1; v <= 5; ++v) EXPECT_FALSE(tree.Contains(H(v))) << v;
}

TEST(WindowOwnership, AWindowBeingTornDownIsHiddenFromOwnedAndNotTornDownTwice) {
  WindowOwnership tree = SmallTree();
  std::vector<std::uint64_t> order;
  std::vector<WindowHandle> seenByThree;
  tree.Destroy(H(3), [&](WindowHandle h) {
    order.push_back(h.value);
    if (h == H(3)) {
      seenByThree = tree.Owned(H(1));
      // A handler destroying its own window, or its owner's teardown already under way.
      tree.Destroy(H(3), [&](WindowHandle again) { order.push_back(100 + again.value); });
    }
  });
  EXPECT_THAT(order, ElementsAre(4, 3));
  EXPECT_THAT(seenByThree, ElementsAre(H(2), H(5)));
  EXPECT_THAT(tree.Owned(H(1)), ElementsAre(H(2), H(5)));
  EXPECT_THAT(tree.AllOwned(H(3)), IsEmpty());
}

TEST(ModalFrames, EndReachesTheInnermostRunningLoopOfThatWindow) {
  ModalFrames frames;
  std::vector<std::string> woken;
  const auto wake = [&](const char* name) {
    return [&woken, name](int r) { woken.push_back(std::string(name) + " " + std::to_string(r)); };
  };
  const std::size_t outer = frames.Open(H(1), wake("outer"));
  const std::size_t other = frames.Open(H(2), wake("other"));
  const std::size_t inner = frames.Open(H(1), wake("inner"));

  EXPECT_TRUE(frames.End(H(1), 7));
  EXPECT_TRUE(frames.Ended(inner));
  EXPECT_FALSE(frames.Ended(outer));
  // The window's next running loop is the outer one, even with the inner frame still open.
  EXPECT_TRUE(frames.End(H(1), 8));
  EXPECT_FALSE(frames.End(H(1), 9));
  EXPECT_THAT(woken, ElementsAre("inner 7", "outer 8"));

  EXPECT_EQ(frames.Close(inner), 7);
  EXPECT_EQ(frames.Close(other), -1);  // never ended: no result
  EXPECT_EQ(frames.Close(outer), 8);
}

TEST(ModalFrames, AbandonStopsOnlyTheWindowsRunningLoopsWithoutAResult) {
  ModalFrames frames;
  std::vector<std::string> woken;
  const auto wake = [&](const char* name) {
    return [&woken, name](int r) { woken.push_back(std::string(name) + " " + std::to_string(r)); };
  };
  const std::size_t outer = frames.Open(H(1), wake("outer"));
  frames.Open(H(2), wake("other"));
  const std::size_t inner = frames.Open(H(1), wake("inner"));
  frames.End(H(1), 5);
  woken.clear();

  frames.Abandon(H(1));
  EXPECT_THAT(woken, ElementsAre("outer -1"));
  EXPECT_FALSE(frames.Ended(outer));
  EXPECT_EQ(frames.Close(inner), 5);
  EXPECT_EQ(frames.Close(outer), -1);
}

TEST(MouseLeaveTracker, OnePostPerRequestAndNoneWhileTheWindowHoldsTheCapture) {
  HeadlessPort port;
  Log log;
  LoggingWindow w(port, log, "w");
  LoggingWindow other(port, log, "o");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  ASSERT_TRUE(other.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  log.clear();
  bool inside = true;
  MouseLeaveTracker tracker(port, [&](WindowHandle) { return inside; });

  tracker.Track(w.Handle());
  tracker.Left(other.Handle());  // not the tracked window
  port.SetCapture(w.Handle());
  tracker.Left(w.Handle());  // a drag goes on outside the window
  inside = false;
  tracker.Check();
  port.DrainMessages();
  EXPECT_THAT(log, IsEmpty());

  port.ReleaseCapture();
  tracker.Check();
  tracker.Check();
  tracker.Left(w.Handle());
  port.DrainMessages();
  EXPECT_THAT(log, ElementsAre("w:leave"));

  // A request made while the mouse is already out is answered at once; a forgotten one never.
  log.clear();
  tracker.Track(w.Handle());
  inside = true;
  tracker.Track(other.Handle());
  tracker.Forget(other.Handle());
  inside = false;
  tracker.Check();
  port.DrainMessages();
  EXPECT_THAT(log, ElementsAre("w:leave"));
}

}  // namespace
