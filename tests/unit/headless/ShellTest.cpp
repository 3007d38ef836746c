// The headless port's shell, screen, process and edit-control records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"

using ::testing::ElementsAre;

namespace {

TEST(HeadlessMenu, ScriptedChoicesAreTakenInOrderAndOnlyFromTheMenuShown) {
  HeadlessPort port;
  Log log;
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  Menu menu({MenuItem::Command(32798, "show"), MenuItem::Command(32797, "quit")});

  EXPECT_EQ(port.TrackPopupMenu(w.Handle(), menu, {1, 2}), 0) << "no choice: dismissed";
  // Each menu shown uses up one queued choice. The second call takes 32801, which it does not
  // offer, and returns 0; that leaves 32797 for the third.
  port.ChooseMenuCommand(32801);  // not in this menu
  port.ChooseMenuCommand(32797);
  EXPECT_EQ(port.TrackPopupMenu(w.Handle(), menu, {1, 2}), 0);
  EXPECT_EQ(port.TrackPopupMenu(w.Handle(), menu, {1, 2}), 32797);
  // Dismissed menus are recorded too, so all three calls count.
  ASSERT_EQ(port.Menus().size(), 3u);
  EXPECT_EQ(port.Menus()[2].chosen, 32797);
  EXPECT_EQ(port.Menus()[2].owner, w.Handle());
}

TEST(HeadlessTray, IconsAreRecordedOnceAndReportMouseEventsToTheirOwner) {
  HeadlessPort port;
  Log log;
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredToolWindow, WindowHandle{}));
  EXPECT_TRUE(port.AddTrayIcon(w.Handle(), 0, UM_TRAY_NOTIFY, "tip"));
  // Window and id together identify an icon: adding the pair again fails and leaves the first tip
  // in place.
  EXPECT_FALSE(port.AddTrayIcon(w.Handle(), 0, UM_TRAY_NOTIFY, "again"));
  ASSERT_EQ(port.TrayIcons().size(), 1u);
  EXPECT_EQ(port.TrayIcons()[0].tip, "tip");

  log.clear();
  port.TrayEvent(0, kWmLButtonDblClk);
  port.TrayEvent(0, kWmRButtonDown);
  // The owner gets the message number it registered, then the icon's id, then the mouse message in
  // decimal.
  EXPECT_THAT(log, ElementsAre("w:user 0x465 0 515", "w:user 0x465 0 516"));

  EXPECT_TRUE(port.RemoveTrayIcon(w.Handle(), 0));
  EXPECT_FALSE(port.RemoveTrayIcon(w.Handle(), 0));
  EXPECT_TRUE(port.TrayIcons().empty());
}

TEST(HeadlessShell, UrlsAndWarningsAreRecordedAndReturnAtOnce) {
  HeadlessPort port;
  port.OpenUrl("https://example.com/a?b=c");
  port.WarningBox({}, "\x97\xe1\x8a\x4f");
  EXPECT_THAT(port.OpenedUrls(), ElementsAre("https://example.com/a?b=c"));
  ASSERT_EQ(port.Warnings().size(), 1u);
  // The text is recorded byte for byte, with no conversion of its encoding.
  EXPECT_EQ(port.Warnings()[0].text, "\x97\xe1\x8a\x4f");
}

TEST(HeadlessScreen, NearestMonitorAndVirtualScreen) {
  HeadlessPort port;
  // Right and bottom edges are exclusive, so x 1920 is already off the only monitor and the
  // nearest one is still returned.
  EXPECT_EQ(port.MonitorRectNearest({1920, 0}), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(port.VirtualScreen(), (Rect{0, 0, 1920, 1080}));

  // `left` begins at y 56, which makes (-50,20) a point on no monitor: it is 36 pixels above
  // `left` but 50 from `primary`, so `left` wins.
  const Rect left{-1280, 56, 0, 1080}, primary{0, 0, 1920, 1080}, right{1920, 0, 3200, 1024};
  port.SetMonitors({primary, left, right});
  struct Case {
    Point p;
    Rect expected;
  };
  const Case cases[] = {
      {{100, 100}, primary}, {{-1, 500}, left}, {{1920, 0}, right},   {{9999, 0}, right},
      {{-9999, 0}, left},    {{-50, 20}, left}, {{5, -100}, primary}, {{1919, 1079}, primary},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(port.MonitorRectNearest(c.p), c.expected) << c.p.x << "," << c.p.y;
  }
  // The virtual screen is the smallest rectangle around all monitors, gaps included.
  EXPECT_EQ(port.VirtualScreen(), (Rect{-1280, 0, 3200, 1080}));
}

TEST(HeadlessLock, OneHolderPerNameUntilReleased) {
  // Held by pointer so that the port can be destroyed before the lock below.
  auto port = std::make_unique<HeadlessPort>();
  auto first = port->TryLockSingleInstance("RssMobbitMutex");
  ASSERT_TRUE(first);
  EXPECT_FALSE(port->TryLockSingleInstance("RssMobbitMutex"));
  // The returned lock is a temporary, so "other" is free again after this line.
  EXPECT_TRUE(port->TryLockSingleInstance("other"));
  // The lock lasts as long as the returned object; destroying that object frees the name.
  first.reset();
  auto again = port->TryLockSingleInstance("RssMobbitMutex");
  EXPECT_TRUE(again);
  port->HoldLockElsewhere("taken");
  EXPECT_FALSE(port->TryLockSingleInstance("taken"));
  port.reset();
  again.reset();  // a lock may outlive its port
}

// The focus starts on the host window rather than on its edit field, since tests check the step
// from one to the other. Field 1002 reports to the host through command messages: 0x100 focus
// gained, 0x200 focus lost, 0x300 text changed.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create(WindowKind::kEditHost, WindowHandle{}, true));
    host.MoveWindow(100, 100, 270, 60);
    port.CreateEdit(host.Handle(), 1002, {0, 0, 270, 60});
    port.SetEditText(host.Handle(), "placeholder");
    host.SetFocus();
    log.clear();
  }
  std::string Text() { return port.EditText(host.Handle()); }

  HeadlessPort port;
  Log log;
  LoggingWindow host{port, log, "edit"};
};

TEST_F(EditTest, ClickingIntoTheFieldFocusesItOnceAndTypingReportsEachCharacter) {
  port.TypeText("x");  // the host has the focus, not the field
  EXPECT_EQ(Text(), "placeholder");

  // Clears the placeholder when the field gains the focus. The second click finds it focused
  // already and sends nothing, so a later click cannot wipe out typed text.
  host.on["command 1002 0x100"] = [&] { port.SetEditText(host.Handle(), ""); };
  port.Click(MouseButton::kLeft, {150, 120});
  port.Click(MouseButton::kLeft, {150, 120});
  EXPECT_EQ(std::count(log.begin(), log.end(), "edit:command 1002 0x100"), 1);
  EXPECT_TRUE(port.EditFocused());

  log.clear();
  port.TypeText("a\n\x82\xa0");  // a, Enter, one double-byte character
  // The newline is stored as a carriage return and line feed but reported as one change, and so is
  // the two-byte character.
  EXPECT_EQ(Text(), "a\r\n\x82\xa0");
  EXPECT_THAT(log, ElementsAre("edit:command 1002 0x300", "edit:command 1002 0x300",
                               "edit:command 1002 0x300"));

  port.KeyDown(kVkReturn);
  EXPECT_EQ(Text(), "a\r\n\x82\xa0\r\n") << "Enter in the field is a line break, not OK";
  EXPECT_TRUE(host.IsWindowVisible());

  log.clear();
  port.SetEditText(host.Handle(), "set by the program");
  EXPECT_TRUE(log.empty()) << "only the user's changes are reported";
}

TEST_F(EditTest, TypingReplacesTheSelectionAndPastingIsOneChange) {
  port.FocusEdit(host.Handle());
  port.SetEditText(host.Handle(), "abcdef");
  // Positions 1 to 3 select "bc", the end being exclusive; typing X over it leaves "aXdef".
  port.SetEditSelection(host.Handle(), 1, 3);
  port.TypeText("X");
  EXPECT_EQ(Text(), "aXdef");
  // -1, -1 puts the caret at the end, so the paste appends. Five characters plus three leave an
  // empty selection at 8.
  port.SetEditSelection(host.Handle(), -1, -1);
  log.clear();
  port.PasteText("123");
  EXPECT_EQ(Text(), "aXdef123");
  EXPECT_THAT(log, ElementsAre("edit:command 1002 0x300"));
  const HeadlessEdit& edit = *port.Find(host.Handle())->edit;
  EXPECT_EQ(edit.selectionStart, 8);
  EXPECT_EQ(edit.selectionEnd, 8);
}

TEST_F(EditTest, MovingTheFocusAwayTellsTheHost) {
  port.FocusEdit(host.Handle());
  LoggingWindow other(port, log, "other");
  ASSERT_TRUE(other.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // The log is shared with `other`, so entries from creating it are cleared before the focus
  // moves.
  log.clear();
  other.SetFocus();
  EXPECT_THAT(log, ElementsAre("edit:command 1002 0x200"));
  EXPECT_FALSE(port.EditFocused());
}

}  // namespace
