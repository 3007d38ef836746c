// The shell's notification state as the mascot's quiet, with the desktop as it is and with a
// full-screen window of another program in front.
#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, which it builds on.
#include <shellapi.h>

#include "platform/win32/NotificationStateQuietWatch.h"

namespace {

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

TEST(NotificationStateQuietWatch, AnEmptyDesktopLetsTheMascotSpeak) {
  QUERY_USER_NOTIFICATION_STATE state{};
  ASSERT_EQ(SHQueryUserNotificationState(&state), S_OK);
  // Nothing of ours is on the screen; a busy test machine could say otherwise.
  if (state != QUNS_ACCEPTS_NOTIFICATIONS) GTEST_SKIP() << "the shell says " << state;
  EXPECT_EQ(NotificationStateQuietWatch().Now(0, 0), QuietWatch::State::kFree);
}

TEST(NotificationStateQuietWatch, AFullScreenWindowInFrontMakesItQuiet) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"full screen", WS_POPUP | WS_VISIBLE, 0,
                                0, width, height, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  Pump();
  QUERY_USER_NOTIFICATION_STATE state{};
  ASSERT_EQ(SHQueryUserNotificationState(&state), S_OK);
  const QuietWatch::State quiet = NotificationStateQuietWatch().Now(width / 2, height / 2);
  DestroyWindow(window);
  if (state == QUNS_ACCEPTS_NOTIFICATIONS && UnderWine()) {
    GTEST_SKIP() << "Wine's shell answers QUNS_ACCEPTS_NOTIFICATIONS whatever is on the screen";
  }
  EXPECT_EQ(quiet, QuietWatch::State::kFullScreen) << "the shell says " << state;
}

}  // namespace
