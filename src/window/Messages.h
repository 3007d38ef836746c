#pragma once
// Message numbers, notification codes and flags, with their Win32 values so the Win32 port passes
// them through unchanged. Named with a k prefix because <windows.h> defines the WM_ names as
// macros, which would clash in the port that includes both.
#include "window/WindowTypes.h"

inline constexpr MessageId kWmNull = 0x0000;
inline constexpr MessageId kWmDestroy = 0x0002;
inline constexpr MessageId kWmSetFocus = 0x0007;
inline constexpr MessageId kWmKillFocus = 0x0008;
inline constexpr MessageId kWmClose = 0x0010;
inline constexpr MessageId kWmQueryEndSession = 0x0011;
inline constexpr MessageId kWmEndSession = 0x0016;
inline constexpr MessageId kWmSetCursor = 0x0020;
inline constexpr MessageId kWmDisplayChange = 0x007E;
inline constexpr MessageId kWmNcDestroy = 0x0082;
inline constexpr MessageId kWmKeyDown = 0x0100;
inline constexpr MessageId kWmKeyUp = 0x0101;
inline constexpr MessageId kWmChar = 0x0102;
inline constexpr MessageId kWmInitDialog = 0x0110;
inline constexpr MessageId kWmCommand = 0x0111;
inline constexpr MessageId kWmTimer = 0x0113;
inline constexpr MessageId kWmInitMenuPopup = 0x0117;
inline constexpr MessageId kWmMouseMove = 0x0200;
inline constexpr MessageId kWmLButtonDown = 0x0201;
inline constexpr MessageId kWmLButtonUp = 0x0202;
inline constexpr MessageId kWmLButtonDblClk = 0x0203;
inline constexpr MessageId kWmRButtonDown = 0x0204;
inline constexpr MessageId kWmRButtonUp = 0x0205;
inline constexpr MessageId kWmExitSizeMove = 0x0232;
inline constexpr MessageId kWmMouseLeave = 0x02A3;
inline constexpr MessageId kWmDpiChanged = 0x02E0;
inline constexpr MessageId kWmUser = 0x0400;

// The program's own messages (WM_USER + 100 upward).
inline constexpr MessageId UM_CLOSE_BALLOON = 0x464;
inline constexpr MessageId UM_TRAY_NOTIFY = 0x465;
inline constexpr MessageId UM_LEFT_ARROW = 0x466;
inline constexpr MessageId UM_RIGHT_ARROW = 0x467;
inline constexpr MessageId UM_BALLOON_EVENT = 0x468;
inline constexpr MessageId UM_ANSWER_SENT = 0x469;
inline constexpr MessageId UM_ANSWER_LENGTH = 0x46B;

// Mouse-message key flags (wParam).
inline constexpr WParam kMkLButton = 0x0001;
inline constexpr WParam kMkRButton = 0x0002;

// Hit-test code of WM_SETCURSOR's lParam low word.
inline constexpr std::uint16_t kHtClient = 1;

// Edit-control notification codes (high word of WM_COMMAND's wParam).
inline constexpr std::uint16_t kEnSetFocus = 0x0100;
inline constexpr std::uint16_t kEnKillFocus = 0x0200;
inline constexpr std::uint16_t kEnChange = 0x0300;

// Virtual keys.
inline constexpr WParam kVkReturn = 13;
inline constexpr WParam kVkEscape = 27;

// Dialog results and the commands Enter and Escape stand for in a dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
