// The Window base on the headless port: message dispatch, post and send order, creation,
// destruction and ownership, dialogs and menus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"

using ::testing::ElementsAre;

namespace {

// Runs Window objects on a HeadlessPort and checks the order in which their handlers run. Each
// test makes its own port and a shared Log, to which the named logging windows append one entry
// per handler call, so the sequence across several windows can be compared as one list. Hooks in
// `on` are keyed by the entry without the window's name and run inside that handler. Creating a
// window logs entries too, so most tests clear the log just before the step they measure. Time,
// keys and menu choices come from the port, never from a real desktop.
struct DispatchCase {
  MessageId msg;
  WParam w;
  LParam l;
  const char* logged;
  // What SendMessage must return. The UM_ rows expect the message number plus one, such as 0x465
  // for 0x464, so a handler's result that got lost on the way back would show as a mismatch.
  LResult result;
};

TEST(WindowDispatch, EachMessageReachesItsHandlerWithDecodedArguments) {
  // Packed arguments must come out split: MakeWParam(1002, kEnChange) is logged as 1002 and 0x300,
  // and a point as its two coordinates.
  const DispatchCase cases[] = {
      {kWmTimer, 7, 0, "w:timer 7", 0},
      {kWmLButtonDown, kMkLButton, MakePointLParam({3, 4}), "w:ldown 1 (3,4)", 0},
      // Client points left of or above the window arrive negative.
      {kWmMouseMove, kMkLButton, MakePointLParam({-5, -700}), "w:move 1 (-5,-700)", 0},
      {kWmLButtonUp, 0, MakePointLParam({1, 2}), "w:lup 0 (1,2)", 0},
      {kWmRButtonDown, kMkRButton, MakePointLParam({9, 8}), "w:rdown 2 (9,8)", 0},
      {kWmRButtonUp, 0, MakePointLParam({9, 8}), "w:rup 0 (9,8)", 0},
      {kWmMouseLeave, 0, 0, "w:leave", 0},
      {kWmSetCursor, 1, static_cast<LParam>(MakeWParam(kHtClient, 0x201)), "w:setcursor 1 0x201",
       0},
      {kWmKeyDown, 65, 0, "w:key 65", 0},
      {kWmCommand, MakeWParam(1002, kEnChange), 0, "w:command 1002 0x300", 0},
      {UM_CLOSE_BALLOON, 1, 0, "w:user 0x464 1 0", 0x465},
      {UM_TRAY_NOTIFY, 0, kWmLButtonDblClk, "w:user 0x465 0 515", 0x466},
      {UM_BALLOON_EVENT, 5, 0, "w:user 0x468 5 0", 0x469},
      {UM_ANSWER_LENGTH, 300, 0, "w:user 0x46b 300 0", 0x46c},
  };
  for (const DispatchCase& c : cases) {
    HeadlessPort port;
    Log log;
    LoggingWindow w(port, log, "w");
    ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
    log.clear();
    EXPECT_EQ(w.SendMessage(c.msg, c.w, c.l), c.result) << c.logged;
    // Matching the whole log also catches a message that reaches a second handler.
    EXPECT_THAT(log, ElementsAre(c.logged));
  }
}

TEST(WindowDispatch, UnhandledMessagesAskForDefaultProcessing) {
  HeadlessPort port;
  Log log;
  Window plain(port);
  ASSERT_TRUE(plain.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // HandleMessage is called directly because the useDefault flag is in its return value, while
  // SendMessage gives back only a result.
  EXPECT_TRUE(plain.HandleMessage(kWmLButtonDown, 0, 0).useDefault);
  EXPECT_TRUE(plain.HandleMessage(0x46A, 0, 0).useDefault);
  EXPECT_TRUE(plain.HandleMessage(kWmSetCursor, 0, 0).useDefault);
  LoggingWindow handled(port, log, "h");
  ASSERT_TRUE(handled.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  EXPECT_FALSE(handled.HandleMessage(kWmLButtonDown, 0, 0).useDefault);
}

TEST(WindowMessages, PostedRunsAfterTheHandlerSentRunsInside) {
  HeadlessPort port;
  Log log;
  LoggingWindow a(port, log, "a");
  LoggingWindow b(port, log, "b");
  ASSERT_TRUE(a.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  ASSERT_TRUE(b.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // The send to b runs nested, before this handler returns; the two posts wait in the queue in the
  // order they were made.
  a.on["timer 1"] = [&] {
    a.PostMessage(UM_BALLOON_EVENT, 1);
    b.PostMessage(UM_BALLOON_EVENT, 2);
    b.SendMessage(UM_CLOSE_BALLOON, 3);
    log.push_back("a:timer 1 returns");
  };
  // Posted while the queue is being emptied, so 4 goes behind everything already waiting and still
  // runs in the same AdvanceTime call.
  b.on["user 0x468 2 0"] = [&] { a.PostMessage(UM_BALLOON_EVENT, 4); };
  a.SetTimer(1, 100);
  log.clear();
  port.AdvanceTime(100);
  EXPECT_THAT(log, ElementsAre("a:timer 1", "b:user 0x464 3 0", "a:timer 1 returns",
                               "a:user 0x468 1 0", "b:user 0x468 2 0", "a:user 0x468 4 0"));
}

TEST(WindowMessages, MessagesToADestroyedWindowAreDropped) {
  HeadlessPort port;
  Log log;
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  WindowHandle old = w.Handle();
  // Leaves a message in the queue and a timer running, so that destruction has both to discard.
  ASSERT_TRUE(w.PostMessage(kWmClose));
  w.SetTimer(1, 33);
  w.DestroyWindow();
  log.clear();
  EXPECT_FALSE(port.Post(old, kWmClose, 0, 0));
  // A handler that ran would have answered 0x465, so 0 shows that none did.
  EXPECT_EQ(port.Send(old, UM_CLOSE_BALLOON, 0, 0), 0);
  // Long enough for some thirty periods of the 33 ms timer, had it outlived its window.
  port.AdvanceTime(1000);
  EXPECT_TRUE(log.empty());
  // A new window never takes over the old handle.
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // With a reused handle, messages meant for the old window would reach the new one.
  EXPECT_NE(w.Handle(), old);
}

TEST(WindowLifecycle, CreateRunsInitDialogThenShowsWhenAsked) {
  HeadlessPort port;
  Log log;
  LoggingWindow owner(port, log, "owner");
  LoggingWindow w(port, log, "w");
  // Starts as true so that the check below fails if init never runs.
  bool visibleDuringInit = true;
  w.on["init"] = [&] { visibleDuringInit = w.IsWindowVisible(); };
  ASSERT_TRUE(owner.Create(WindowKind::kLayeredToolWindow, WindowHandle{}));
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, &owner, true));
  EXPECT_FALSE(visibleDuringInit);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(w.Owner(), owner.Handle());
  EXPECT_FALSE(owner.IsWindowVisible());
  EXPECT_FALSE(w.Create(WindowKind::kLayeredPopup, &owner)) << "already has a peer";
}

TEST(WindowLifecycle, DestroyingAnOwnerDestroysOwnedWindowsFirstAndFreesLayeredObjects) {
  HeadlessPort port;
  Log log;
  // Made with new and never deleted here: a layered window deletes itself after ncdestroy, which
  // logs "deleted". The pointer must not be used after main is destroyed.
  auto* balloon = new LoggingLayered(port, log, "balloon");
  LoggingWindow main(port, log, "main");
  ASSERT_TRUE(main.Create(WindowKind::kLayeredToolWindow, WindowHandle{}));
  ASSERT_TRUE(balloon->Create(WindowKind::kLayeredPopup, &main));
  auto* piece1 = new LoggingLayered(port, log, "piece1");
  auto* piece2 = new LoggingLayered(port, log, "piece2");
  LoggingWindow text(port, log, "text");  // a plain window held by value elsewhere
  ASSERT_TRUE(piece1->Create(WindowKind::kLayeredPopup, balloon));
  ASSERT_TRUE(piece2->Create(WindowKind::kLayeredPopup, balloon));
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, piece1));
  log.clear();

  // Owned windows go first, the latest created before the earlier, at every level: piece2, then
  // text ahead of its owner piece1, then balloon, then main. The plain windows log no "deleted",
  // as they belong to this scope.
  main.DestroyWindow();

  EXPECT_THAT(log,
              ElementsAre("piece2:destroy", "piece2:ncdestroy", "piece2:deleted", "text:destroy",
                          "text:ncdestroy", "piece1:destroy", "piece1:ncdestroy", "piece1:deleted",
                          "balloon:destroy", "balloon:ncdestroy", "balloon:deleted", "main:destroy",
                          "main:ncdestroy"));
  EXPECT_TRUE(port.Windows().empty());
  // Objects that outlive their peers must have their handles cleared.
  EXPECT_FALSE(text.Handle());
  EXPECT_FALSE(main.Handle());
}

TEST(WindowLifecycle, AHandlerMayDestroyItsOwnLayeredWindow) {
  HeadlessPort port;
  Log log;
  auto* w = new LoggingLayered(port, log, "w");
  ASSERT_TRUE(w->Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // Destroys the window while its own handler is still on the stack. The object is gone once the
  // queue is drained, so w must not be touched after that.
  w->on["user 0x464 0 0"] = [w] { w->DestroyWindow(); };
  w->PostMessage(UM_CLOSE_BALLOON);
  w->PostMessage(UM_CLOSE_BALLOON);  // arrives after the window is gone: dropped
  port.DrainMessages();
  EXPECT_THAT(log,
              ElementsAre("w:init", "w:user 0x464 0 0", "w:destroy", "w:ncdestroy", "w:deleted"));
}

TEST(WindowLifecycle, DeletingALiveWindowDestroysItsPeerAndOwnedWindows) {
  HeadlessPort port;
  Log log;
  auto owner = std::make_unique<LoggingWindow>(port, log, "owner");
  ASSERT_TRUE(owner->Create(WindowKind::kLayeredPopup, WindowHandle{}));
  auto* piece = new LoggingLayered(port, log, "piece");
  ASSERT_TRUE(piece->Create(WindowKind::kLayeredPopup, owner.get()));
  // Taken now, because the object that knows it is gone after the reset.
  WindowHandle handle = owner->Handle();
  log.clear();
  owner.reset();
  EXPECT_FALSE(port.IsAlive(handle));
  EXPECT_TRUE(port.Windows().empty());
  // Only the owned window's deletion is required; the other entries and their order are left open.
  EXPECT_THAT(log, ::testing::Contains("piece:deleted"));
}

TEST(Dialog, EnterAndEscapeCloseAPlainDialogButNeverALayeredOne) {
  HeadlessPort port;
  Log log;
  LoggingWindow plain(port, log, "plain");
  ASSERT_TRUE(plain.Create(WindowKind::kEditHost, WindowHandle{}, true));
  // KeyDown names no window; the key goes to the one with the focus.
  plain.SetFocus();
  port.KeyDown(kVkEscape);
  EXPECT_FALSE(plain.IsWindowVisible()) << "Cancel hides a modeless dialog";

  auto* layered = new LoggingLayered(port, log, "layered");
  ASSERT_TRUE(layered->Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
  layered->SetFocus();
  log.clear();
  port.KeyDown(kVkReturn);
  port.KeyDown(kVkEscape);
  EXPECT_THAT(log, ElementsAre("layered:key 13", "layered:key 27"));
  EXPECT_TRUE(layered->IsWindowVisible());
  // Also frees the object, which nothing else here owns.
  layered->DestroyWindow();
}

TEST(Dialog, CloseEndsTheModalLoopAndDoModalDestroysTheWindow) {
  HeadlessPort port;
  Log log;
  LoggingWindow main(port, log, "main");
  // DoModal creates the window itself, so the timer can only be started from init.
  main.on["init"] = [&] { main.SetTimer(1, 33); };
  int ticks = 0;
  main.on["timer 1"] = [&] {
    if (++ticks == 3) main.PostMessage(kWmClose);
  };
  // Each turn of the modal loop calls the driver, which moves the clock by one timer period. The
  // 10 s bound ends the loop if the close never takes effect.
  port.SetModalDriver([&] {
    port.AdvanceTime(33);
    return port.Now() < 10'000;
  });
  EXPECT_EQ(main.DoModal(WindowKind::kLayeredToolWindow), kIdCancel);
  // Three ticks of 33 ms: the close posted in the third ends the loop without another turn.
  EXPECT_EQ(port.Now(), 99);
  EXPECT_FALSE(main.Handle());
  EXPECT_THAT(log, ElementsAre("main:init", "main:timer 1", "main:timer 1", "main:timer 1",
                               "main:close", "main:destroy", "main:ncdestroy"));
}

TEST(Dialog, AModalLoopWhoseDriverStopsReturnsMinusOne) {
  HeadlessPort port;
  Log log;
  LoggingWindow main(port, log, "main");
  port.SetModalDriver([&] {
    port.AdvanceTime(1000);
    // The fifth call reaches 5000 and returns false, which stops the loop with no close having
    // been asked for.
    return port.Now() < 5000;
  });
  EXPECT_EQ(main.DoModal(WindowKind::kLayeredToolWindow), -1);
  EXPECT_EQ(port.Now(), 5000);
}

TEST(WindowMenu, CheckMarksAreSetBeforeShowingAndTheCommandArrivesAfterTheHandler) {
  HeadlessPort port;
  Log log;
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // Item 32776 sits inside the submenu, so Check has to find nested items.
  w.initMenu = [](Menu& menu) { menu.Check(32776, true); };
  w.on["rdown 2 (0,0)"] = [&] {
    Menu menu({MenuItem::Command(32773, "hide"),
               MenuItem::Submenu(
                   "size", {MenuItem::Command(32775, "big"), MenuItem::Command(32776, "mid")}),
               MenuItem::Separator(), MenuItem::Command(32801, "quit")});
    // The chosen command is returned at once and also posted, so "menu closed" is logged before
    // the command's own entry.
    EXPECT_EQ(w.TrackPopupMenu(menu, {40, 50}), 32775);
    log.push_back("menu closed");
  };
  // Set before the click, because TrackPopupMenu needs its answer while the handler is still
  // running.
  port.ChooseMenuCommand(32775);
  log.clear();
  w.SendMessage(kWmRButtonDown, kMkRButton, MakePointLParam({0, 0}));
  port.DrainMessages();
  EXPECT_THAT(log,
              ElementsAre("w:rdown 2 (0,0)", "w:initmenu", "menu closed", "w:command 32775 0x0"));
  ASSERT_EQ(port.Menus().size(), 1u);
  // The handler's Menu no longer exists here, so the marks are read from the port's record.
  // Choosing 32775 does not check it.
  EXPECT_TRUE(port.Menus()[0].menu.IsChecked(32776));
  EXPECT_FALSE(port.Menus()[0].menu.IsChecked(32775));
  EXPECT_EQ(port.Menus()[0].at, (Point{40, 50}));
}

}  // namespace
