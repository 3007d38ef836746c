// The Windows port under the window layer's own test windows: message order, lifecycle and
// ownership, Present, the dialog keys, the modal loop, menus, the edit control, text windows and
// the single-instance lock, and a question's entry box opening beside another program and
// leaving no GDI objects behind, on real Win32 windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"
// After <windows.h>, which it builds on.
#include <shellapi.h>

#include <algorithm>
#include <thread>

#include "GdiObjects.h"
#include "answers/EditBox.h"
#include "platform/win32/Win32Port.h"
#include "unit/window/TestWindows.h"

namespace {

using ::testing::ElementsAre;

// The windows under test share one log, in which each line is a window's name, a colon and the
// event, such as "main:destroy". The order of those lines is what many tests check. The port is a
// real one, so a posted message or a timer shows up in the log only after a test has pumped.
class Win32PortTest : public ::testing::Test {
 protected:
  // Handles what the windows have been sent until `done` holds, for two seconds at most.
  template <typename Done>
  void PumpUntil(Done done) {
    // Running out of time is not reported: the loop just ends, and the caller has to check its
    // condition again afterwards. The condition is tested before the first pump, so one that
    // already holds handles no messages.
    const ULONGLONG end = GetTickCount64() + 2000;
    while (!done() && GetTickCount64() < end) {
      port.PumpMessages();
      if (!done()) ::Sleep(5);
    }
  }
  void Pump() { port.PumpMessages(); }
  // The port's handles are not HWNDs; calls made straight to Windows need this translation first.
  HWND Native(const Window& w) { return static_cast<HWND>(port.NativeWindow(w.Handle())); }
  int IndexOf(const std::string& line) {
    // Finds the first such line, or gives -1. As -1 is less than any real index, a test of order
    // alone would pass for a missing line, so the callers check for 0 or more as well.
    auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  }

  Win32Port port{GetModuleHandleW(nullptr)};
  Log log;
};

TEST_F(Win32PortTest, PostedRunsAfterTheHandlerSentRunsInside) {
  LoggingWindow a(port, log, "a");
  LoggingWindow b(port, log, "b");
  ASSERT_TRUE(a.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  ASSERT_TRUE(b.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  // The key is the log line without the window's name, here message kWmUser + 1 with both
  // parameters 0. The line is logged before the action runs, which is why "a:user 0x401 0 0" comes
  // first in the expected list.
  a.on["user 0x401 0 0"] = [&] {
    a.PostMessage(UM_BALLOON_EVENT, 1);
    b.PostMessage(UM_BALLOON_EVENT, 2);
    // The sent message is handled by b before this line goes on, although two posted ones are
    // already waiting. The result travels back through the port: 0x465, one more than the 0x464
    // that b logs for the message.
    EXPECT_EQ(b.SendMessage(UM_CLOSE_BALLOON, 3), 0x465);
    log.push_back("a returns");
  };
  // Posted while b handles 2, so it joins the end of the queue: a sees 1 first and 4 last.
  b.on["user 0x468 2 0"] = [&] { a.PostMessage(UM_BALLOON_EVENT, 4); };
  log.clear();
  a.PostMessage(kWmUser + 1);
  PumpUntil([&] { return log.size() >= 6; });
  EXPECT_THAT(log, ElementsAre("a:user 0x401 0 0", "b:user 0x464 3 0", "a returns",
                               "a:user 0x468 1 0", "b:user 0x468 2 0", "a:user 0x468 4 0"));
}

TEST_F(Win32PortTest, TimersTickUntilKilledAndMessagesToADeadWindowAreDropped) {
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  int ticks = 0;
  w.on["timer 7"] = [&] {
    // Killing the timer inside its own tick must work, as this is where a window learns that it is
    // finished.
    if (++ticks == 3) w.KillTimer(7);
  };
  w.SetTimer(7, 10);
  PumpUntil([&] { return ticks >= 3; });
  ::Sleep(50);
  // The pause was five periods of the 10 ms timer, so one that had survived KillTimer would tick
  // again in this pump and make the count 4.
  Pump();
  EXPECT_EQ(ticks, 3);

  const WindowHandle old = w.Handle();
  // Posted while the window is alive but not pumped until it is gone: the message must die with
  // the window and not reach the object that once owned the handle.
  w.PostMessage(kWmClose);
  w.DestroyWindow();
  log.clear();
  EXPECT_FALSE(port.Post(old, kWmClose, 0, 0));
  EXPECT_EQ(port.Send(old, UM_CLOSE_BALLOON, 0, 0), 0);
  Pump();
  EXPECT_TRUE(log.empty());
  // The same object gets a new handle on its second Create. With the old number given out again, a
  // late message meant for the first window would reach the second.
  ASSERT_TRUE(w.Create(WindowKind::kLayeredPopup, WindowHandle{}));
  EXPECT_NE(w.Handle(), old) << "handles are never reused";
}

TEST_F(Win32PortTest, DestroyingAnOwnerDestroysOwnedWindowsFirstAndFreesLayeredObjects) {
  // The layered windows live on the heap because they delete themselves once destroyed, as the
  // "deleted" lines below show. Nothing here may delete them, and their pointers are dead after
  // main.DestroyWindow(). The plain windows do not do this and can stay on the stack.
  auto* balloon = new LoggingLayered(port, log, "balloon");
  LoggingWindow main(port, log, "main");
  ASSERT_TRUE(main.Create(WindowKind::kLayeredToolWindow, WindowHandle{}));
  ASSERT_TRUE(balloon->Create(WindowKind::kLayeredPopup, &main));
  auto* piece = new LoggingLayered(port, log, "piece");
  LoggingWindow text(port, log, "text");
  ASSERT_TRUE(piece->Create(WindowKind::kLayeredPopup, balloon));
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, piece));
  EXPECT_EQ(port.OwnerOf(text.Handle()), piece->Handle());
  EXPECT_EQ(port.OwnerOf(balloon->Handle()), main.Handle());
  log.clear();

  // The chain of owners is main, balloon, piece, text. One call on the first has to take the chain
  // apart from the far end, each owned window being gone completely (ncdestroy) before its owner
  // is told of its own end (destroy).
  main.DestroyWindow();

  for (const char* name : {"text", "piece", "balloon"}) {
    const std::string owned(name);
    EXPECT_GE(IndexOf(owned + ":ncdestroy"), 0) << owned;
    EXPECT_LT(IndexOf(owned + ":ncdestroy"), IndexOf("main:destroy")) << owned;
  }
  EXPECT_LT(IndexOf("text:ncdestroy"), IndexOf("piece:destroy"));
  EXPECT_LT(IndexOf("piece:ncdestroy"), IndexOf("balloon:destroy"));
  EXPECT_GE(IndexOf("piece:deleted"), 0);
  EXPECT_GE(IndexOf("balloon:deleted"), 0);
  EXPECT_EQ(log.back(), "main:ncdestroy");
  // The C++ object outlives its window here, so its handle must have been cleared for it.
  EXPECT_FALSE(text.Handle());
  EXPECT_FALSE(port.IsAlive(main.Handle()));
}

TEST_F(Win32PortTest, PresentSetsPictureSizeAndPlaceInOneStep) {
  LoggingLayered* w = new LoggingLayered(port, log, "w");
  ASSERT_TRUE(w->Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true));
  // Rect holds edges, not sizes: this picture is 300 x 210. The next one is smaller and elsewhere,
  // so size and place both have to change in the same call.
  PresentSolid(*w, Rect{100, 120, 400, 330});
  EXPECT_EQ(w->GetWindowRect(), (Rect{100, 120, 400, 330}));
  PresentSolid(*w, Rect{50, 60, 200, 165}, 0xFF00FF00, true);
  EXPECT_EQ(w->GetWindowRect(), (Rect{50, 60, 200, 165}));
  const LONG_PTR exStyle = GetWindowLongPtrW(Native(*w), GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(w->IsWindowVisible());

  // MoveWindow takes a width and a height, so the edges become 10 + 150 = 160 and 20 + 105 = 125.
  w->MoveWindow(10, 20, 150, 105, false);
  EXPECT_EQ(w->GetWindowRect(), (Rect{10, 20, 160, 125}));
  EXPECT_FALSE(w->IsTopmost());
  w->SetTopmost(true);
  EXPECT_TRUE(w->IsTopmost());
  w->SetTopmost(false);
  EXPECT_FALSE(w->IsTopmost());
  w->ShowWindow(false);
  EXPECT_FALSE(w->IsWindowVisible());
  // This also frees the object, so w must not be used after it.
  w->DestroyWindow();
}

// The screen as the user sees it (no compositor under the runner: Wine draws a layered window's
// opaque pixels into its X window and cuts the clear ones away).
COLORREF ScreenPixel(int x, int y) {
  // The null window gives the whole screen's DC, so x and y are screen coordinates and the pixel
  // is whatever lies on top there.
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

TEST_F(Win32PortTest, EachPresentShowsItsOwnPixelsAsThePictureGrowsAndShrinks) {
  auto* w = new LoggingLayered(port, log, "w");
  ASSERT_TRUE(w->Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true));
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  // A surface kept from the last size would show the old rows' width (pixels sheared) or refuse
  // the larger update (the window keeping its old size).
  const struct {
    Rect place;
    bool leftHalfOnly;
  } steps[] = {{Rect{100, 100, 160, 140}, false},
               {Rect{100, 100, 400, 310}, true},
               {Rect{100, 100, 220, 180}, true},
               {Rect{100, 100, 220, 180}, false}};
  // The sizes run 60 x 40, 300 x 210, 120 x 80 and 120 x 80 again. The last step keeps the size
  // and changes only the pixels, which catches a picture that is renewed only when its size
  // changes.
  for (const auto& step : steps) {
    const Rect& r = step.place;
    // This is the same blue as kBlue in another byte order: here alpha, red, green, blue from the
    // top byte down, while a COLORREF has blue above green and red.
    PresentSolid(*w, r, 0xFF0000FF, step.leftHalfOnly);
    Pump();
    SCOPED_TRACE(::testing::Message()
                 << r.Width() << "x" << r.Height() << (step.leftHalfOnly ? " left half" : ""));
    EXPECT_EQ(w->GetWindowRect(), r);
    // The bottom edge is exclusive, so this row is the last but one. A wrong row width shifts each
    // row a little further than the one above, which shows best down here.
    const int bottom = r.bottom - 2;
    EXPECT_EQ(ScreenPixel(r.left + 1, r.top + 1), kBlue);
    EXPECT_EQ(ScreenPixel(r.left + r.Width() / 4, bottom), kBlue);
    // With the left half only, 300 pixels wide from 100, the blue ends at 250 and this looks at
    // 325; the pixel must be blue just when the whole picture is.
    EXPECT_EQ(ScreenPixel(r.left + r.Width() * 3 / 4, bottom) == kBlue, !step.leftHalfOnly);
    // After the 300 x 210 picture shrinks to 120 x 80 this looks at 222, 178, which was blue in
    // the larger one, so leftovers would be seen.
    EXPECT_NE(ScreenPixel(r.right + 2, bottom), kBlue) << "nothing left of a larger picture";
  }
  w->DestroyWindow();
}

TEST_F(Win32PortTest, EnterAndEscapeCloseAPlainDialogButNeverALayeredOne) {
  LoggingWindow plain(port, log, "plain");
  auto* layered = new LoggingLayered(port, log, "layered");
  // Both windows are created with the same kind; only their C++ classes differ, so that is what
  // decides who handles the keys.
  ASSERT_TRUE(plain.Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
  ASSERT_TRUE(layered->Create(WindowKind::kLayeredPopup, WindowHandle{}, true));
  log.clear();
  // The keys are posted because dialog keys are picked out as messages leave the queue; sent ones
  // would go straight to the window procedure and pass that step by. The layered window gets them
  // as plain keys 13 and 27, while Escape on the plain one turns into command 2, IDCANCEL.
  PostMessageW(Native(*layered), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(Native(*layered), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(Native(plain), WM_KEYDOWN, VK_ESCAPE, 0);
  PumpUntil([&] { return log.size() >= 3; });
  EXPECT_THAT(log, ElementsAre("layered:key 13", "layered:key 27", "plain:command 2 0x0"));
  EXPECT_TRUE(layered->IsWindowVisible());
  EXPECT_FALSE(plain.IsWindowVisible()) << "Cancel hides a modeless dialog";
  layered->DestroyWindow();
}

TEST_F(Win32PortTest, CloseEndsTheModalLoopAndDoModalDestroysTheWindow) {
  LoggingWindow w(port, log, "w");
  // The close is posted from the init handler, so it waits in the queue until the modal loop runs.
  // Without it DoModal would not return.
  w.on["init"] = [&] { w.PostMessage(kWmClose); };
  EXPECT_EQ(w.DoModal(WindowKind::kLayeredToolWindow), kIdCancel);
  EXPECT_FALSE(w.Handle());
  EXPECT_THAT(log, ElementsAre("w:init", "w:close", "w:destroy", "w:ncdestroy"));
}

TEST_F(Win32PortTest, MenuCheckMarksAreSetOnOpeningAndTheChosenCommandComesBack) {
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true));
  PresentSolid(w, Rect{300, 300, 400, 400});
  Menu menu({MenuItem::Command(101, "one"),
             MenuItem::Submenu("size", {MenuItem::Command(102, "big")}),
             MenuItem::Command(103, "\x8f\x49\x97\xb9")});  // 終了
  // Both checked when the menu opens, and the native menu shows the marks the owner set.
  w.initMenu = [&](Menu& shown) {
    shown.Check(101, true);
    shown.Check(102, true);
    // Handled inside the menu's own loop, once the menu is on screen.
    w.PostMessage(kWmUser + 5);
  };
  UINT nativeState = 0;
  UINT nativeSubState = 0;
  w.on["user 0x405 0 0"] = [&] {
    // #32768 is the window class of Windows' own menus, and MN_GETHMENU asks such a window for the
    // menu it shows.
    HWND popup = FindWindowW(L"#32768", nullptr);
    auto native = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    nativeState = GetMenuState(native, 101, MF_BYCOMMAND);
    // A search by command also goes into sub-menus, so 102 is found from the top menu although
    // "size" was never opened.
    nativeSubState = GetMenuState(native, 102, MF_BYCOMMAND);
    // The menu loop takes keys from the queue: down to the first item, then Enter.
    PostMessageW(Native(w), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(Native(w), WM_KEYDOWN, VK_RETURN, 0);
  };
  // The call returns only when the menu closes, so both handlers above run inside it. If the
  // menu's window were not found, the two states would not show MF_CHECKED and the checks below
  // would fail.
  const int chosen = port.TrackPopupMenu(w.Handle(), menu, Point{320, 320});
  EXPECT_GE(IndexOf("w:initmenu"), 0);
  EXPECT_TRUE(nativeState & MF_CHECKED);
  EXPECT_TRUE(nativeSubState & MF_CHECKED) << "sub-menus are refreshed too";
  EXPECT_EQ(chosen, 101);
}

TEST_F(Win32PortTest, TheEditControlSpeaksCodePage932AndReportsOnlyUserChanges) {
  LoggingWindow host(port, log, "host");
  ASSERT_TRUE(host.Create(WindowKind::kEditHost, WindowHandle{}, true));
  host.MoveWindow(100, 100, 300, 120);
  port.CreateEdit(host.Handle(), 1000, Rect{0, 0, 300, 120});
  log.clear();
  // あ, a line break, 表示.
  const std::string text = "\x82\xa0\r\n\x95\x5c\x8e\xa6";
  port.SetEditText(host.Handle(), text);
  Pump();
  EXPECT_EQ(port.EditText(host.Handle()), text);
  // 0x300 is EN_CHANGE. The control sends it for a change made by the program as well, so the port
  // has to hold it back here and let it through for the typed x below.
  EXPECT_EQ(IndexOf("host:command 1000 0x300"), -1) << "setting the text is no user change";

  // Byte offsets: after あ and the line break (4 bytes) up to the end.
  port.SetEditSelection(host.Handle(), 4, -1);
  HWND edit = FindWindowExW(Native(host), nullptr, L"EDIT", nullptr);
  ASSERT_NE(edit, nullptr);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The text is 8 bytes in code page 932 but 5 UTF-16 units in the control: one, two for the line
  // break, and two. Byte 4 is therefore unit 3, and -1 stands for the end, unit 5.
  EXPECT_EQ(start, 3u);
  EXPECT_EQ(end, 5u);
  const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_WANTRETURN);
  EXPECT_TRUE(style & ES_AUTOVSCROLL);

  port.FocusEdit(host.Handle());
  Pump();
  EXPECT_GE(IndexOf("host:command 1000 0x100"), 0) << "EN_SETFOCUS";

  // Typing replaces the selection made above, so only the first character, the line break and the
  // x remain.
  SendMessageW(edit, WM_CHAR, L'x', 0);
  Pump();
  EXPECT_GE(IndexOf("host:command 1000 0x300"), 0);
  EXPECT_EQ(port.EditText(host.Handle()), "\x82\xa0\r\nx");
}

TEST_F(Win32PortTest, TextWindowsPaintTheKeyColourAndTheirText) {
  LoggingWindow text(port, log, "text");
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, WindowHandle{}, true));
  text.MoveWindow(200, 200, 200, 40);
  const LONG_PTR exStyle = GetWindowLongPtrW(Native(text), GWL_EXSTYLE);
  // The transparent style lets mouse clicks through to what lies below, and the layered one is
  // needed for the colour key checked further down.
  EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_COMPOSITED),
            WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_COMPOSITED);
  TextLayout layout;
  layout.text = "\x95\x5c\x8e\xa6 WWWW";
  layout.font.face = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";
  layout.font.height = 15;
  layout.rect = Rect{0, 0, 200, 40};
  layout.format = kDtCenter | kDtVCenter | kDtSingleLine;
  // A COLORREF has blue in its high byte, so this is blue; the pixel count below looks for the
  // same value.
  layout.textColour = 0xFF0000;
  port.SetTextLayout(text.Handle(), layout);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Native(text), &key, &alpha, &flags));
  // Pure green is the key: Windows leaves pixels of exactly this colour out, so just the text is
  // seen.
  EXPECT_EQ(key, 0x00FF00u);
  EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));

  // What the paint left in the window: the key colour round the text, blue in it.
  HDC dc = GetDC(Native(text));
  int blue = 0;
  for (int y = 0; y < 40; ++y) {
    // Each comparison adds 0 or 1. Only pixels of the exact text colour count, not blended edges.
    for (int x = 0; x < 200; ++x) blue += GetPixel(dc, x, y) == 0xFF0000;
  }
  // The text is centred in 200 x 40, so this pixel lies outside it and must hold the background.
  const COLORREF corner = GetPixel(dc, 1, 1);
  ReleaseDC(Native(text), dc);
  EXPECT_EQ(corner, 0x00FF00u);
  EXPECT_GT(blue, 20);
}

TEST_F(Win32PortTest, TheTrayIconComesBackWhenTheTaskbarIsCreatedAgain) {
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredToolWindow, WindowHandle{}));
  ASSERT_TRUE(port.AddTrayIcon(w.Handle(), 0, UM_TRAY_NOTIFY, "tip"));
  // The shell modifies only an icon it knows by this window and id, so the result of NIM_MODIFY
  // tells whether the icon is there.
  auto exists = [&] {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = Native(w);
    data.uID = 0;
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  };
  ASSERT_TRUE(exists());
  // What a restarting shell does: every icon is gone, then TaskbarCreated goes to every window.
  NOTIFYICONDATAW gone{};
  gone.cbSize = sizeof gone;
  gone.hWnd = Native(w);
  gone.uID = 0;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
  ASSERT_FALSE(exists());
  // Sent, so the port has dealt with it when the call returns and no pumping is needed before the
  // check. RegisterWindowMessageW gives the same number for the same text everywhere, which is how
  // the port recognises the message.
  SendMessageW(Native(w), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(exists());
  EXPECT_TRUE(port.RemoveTrayIcon(w.Handle(), 0));
  EXPECT_FALSE(exists());
  EXPECT_FALSE(port.RemoveTrayIcon(w.Handle(), 0));
}

TEST_F(Win32PortTest, TheWarningBoxShowsTheJapaneseTextUnderTheProgramsName) {
  LoggingWindow w(port, log, "w");
  ASSERT_TRUE(w.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true));
  // The box is modal: another thread reads it and presses OK.
  std::wstring shown;
  // Starts before the box is opened, since WarningBox does not return until the box is closed. It
  // looks up to 200 times, 20 ms apart, so for about four seconds.
  std::thread reader([&] {
    for (int i = 0; i < 200 && shown.empty(); ++i) {
      HWND box = FindWindowW(L"#32770", L"RssMobbit");
      if (box != nullptr) {
        wchar_t text[256] = {};
        // 0xFFFF is the id of the text field in a Windows message box.
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shown = text;
        // Acts as a press of OK, which ends the box's loop and lets WarningBox return on the main
        // thread.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      ::Sleep(20);
    }
  });
  // 例外が発生しました。
  port.WarningBox(w.Handle(),
                  "\x97\xe1\x8a\x4f\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5"
                  "\x82\xbd\x81\x42");
  // The string is written by the other thread without a lock, so it may be read only after the
  // join.
  reader.join();
  EXPECT_EQ(shown, L"例外が発生しました。");
}

TEST_F(Win32PortTest, OnlyOneHolderOfTheInstanceLockAtATime) {
  auto first = port.TryLockSingleInstance("RssMobbitTestMutex");
  ASSERT_NE(first, nullptr);
  // A mutex is its own thread's again and again: the second copy is another thread here, as it
  // is another process in use.
  bool second = true;
  // The flag starts as true, the failing value, so the check passes only if the thread really
  // asked and was refused.
  std::thread([&] { second = port.TryLockSingleInstance("RssMobbitTestMutex") != nullptr; }).join();
  EXPECT_FALSE(second);
  // Giving up the returned object releases the lock, here on the thread that took it, as a Windows
  // mutex demands.
  first.reset();
  bool third = false;
  std::thread([&] { third = port.TryLockSingleInstance("RssMobbitTestMutex") != nullptr; }).join();
  EXPECT_TRUE(third);
}

TEST_F(Win32PortTest, AQuestionsEntryBoxOpensWithoutTakingTheForegroundOrTheKeyboard) {
  // Another program's window, in the foreground and with the keyboard.
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ::SetFocus(other);
  Pump();
  // Windows may refuse SetForegroundWindow. Without this check the later comparison could fail for
  // a reason that has nothing to do with the entry box.
  ASSERT_EQ(GetForegroundWindow(), other);

  EditBox box(port, Rect{100, 200, 400, 300});
  ASSERT_TRUE(box.Create(WindowHandle{}));
  PumpUntil([&] { return IsWindowVisible(Native(box)) != FALSE; });
  // PumpUntil may have given up, so the box must be known to be visible; a box that never opened
  // would take no focus either and the test would prove nothing.
  ASSERT_TRUE(IsWindowVisible(Native(box)));
  Pump();
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_EQ(GetFocus(), other);
  // The placeholder goes once the field gets the focus, so seeing it is a second sign, from the
  // box's own side, that the keyboard stayed where it was.
  EXPECT_TRUE(box.PlaceholderShown()) << "the field got the focus";
  box.DestroyWindow();
  DestroyWindow(other);
}

TEST_F(Win32PortTest, ANewScaleLaysThePortsWindowsOutAtTheirPlacesAndTellsTheWindow) {
  // Counts the notices instead of presenting again, so that one scale change can be shown to give
  // exactly one call.
  struct Mascot : LoggingWindow {
    using LoggingWindow::LoggingWindow;
    void OnDisplayChange() override { ++changes; }
    int changes = 0;
  };
  Mascot mascot(port, log, "mascot");
  ASSERT_TRUE(mascot.Create(WindowKind::kLayeredToolWindow, WindowHandle{}, true));
  LoggingWindow text(port, log, "text");
  ASSERT_TRUE(text.Create(WindowKind::kTextOverlay, mascot.Handle(), true));
  text.MoveWindow(200, 200, 200, 40);
  LoggingWindow host(port, log, "host");
  ASSERT_TRUE(host.Create(WindowKind::kEditHost, mascot.Handle(), true));
  host.MoveWindow(100, 300, 270, 60);
  port.CreateEdit(host.Handle(), 1002, Rect{0, 0, 270, 60});
  HWND edit = FindWindowExW(Native(host), nullptr, L"EDIT", nullptr);
  ASSERT_NE(edit, nullptr);

  // The system's own idea of the windows' new places is not the program's.
  SetWindowPos(Native(text), nullptr, 400, 400, 100, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(edit, nullptr, 5, 5, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT suggested{0, 0, 10, 10};
  // Both words of the parameter carry a scale of 96, the value for 100 percent. The message must
  // point to a rectangle, and this one is far from any place used here, so obeying it would show.
  SendMessageW(Native(mascot), WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(text.GetWindowRect(), (Rect{200, 200, 400, 240}));
  RECT field{};
  GetWindowRect(edit, &field);
  // The field was created at 0, 0 with 270 x 60 inside a host at 100, 300, so on the screen it
  // must span 100 to 370 and 300 to 360.
  EXPECT_EQ((Rect{field.left, field.top, field.right, field.bottom}), (Rect{100, 300, 370, 360}));
  EXPECT_EQ(mascot.changes, 1) << "the window presents itself again and comes back inside";
  host.DestroyWindow();
  text.DestroyWindow();
  mascot.DestroyWindow();
}

TEST_F(Win32PortTest, TheScreenIsTheVirtualScreenAndItsMonitors) {
  const Rect screen = port.VirtualScreen();
  EXPECT_EQ(screen.Width(), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_GT(screen.Height(), 0);
  // The main monitor starts at 0, 0, so the virtual screen's left edge is never above 0 and a
  // point one full width to the right lies at or past its right edge. In the same way, minus one
  // width lies beyond the left edge, even with a monitor at negative coordinates.
  const Rect right = port.MonitorRectNearest(Point{screen.Width(), 0});
  EXPECT_EQ(right.right, screen.right);
  const Rect left = port.MonitorRectNearest(Point{-screen.Width(), 0});
  EXPECT_EQ(left.left, screen.left);
}

}  // namespace

// The first round sets the measure, so objects that are made once and then kept do not count as a
// leak. Later rounds must end on exactly the same total; even one object left behind by each box
// would give a rising row.
TEST_F(Win32PortTest, AnEntryBoxOpenedAndClosedAgainHoldsNoMoreGdiObjects) {
  std::vector<long> after;
  for (int round = 0; round < 4; ++round) {
    EditBox box(port, Rect{100, 200, 400, 300});
    ASSERT_TRUE(box.Create(WindowHandle{}));
    PumpUntil([&] { return IsWindowVisible(Native(box)) != FALSE; });
    // Focusing the field takes the box through its focused state too, so whatever it creates there
    // is part of the count.
    port.FocusEdit(box.Handle());
    Pump();
    box.DestroyWindow();
    // Handles what closing the box left in the queue, so that the count is not taken halfway
    // through the clean-up.
    Pump();
    after.push_back(CountGdiObjects(GetCurrentProcess()).total);
  }
  // A negative total means that counting failed. Four equal failures would satisfy the comparison
  // below, so this is ruled out first.
  ASSERT_GE(after[0], 0) << "the handle table could not be read";
  EXPECT_THAT(after, ElementsAre(after[0], after[0], after[0], after[0]));
}
