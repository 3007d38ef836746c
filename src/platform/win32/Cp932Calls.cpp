/*
 * Every function here asks AnsiIsCp932 afresh and then takes one of two branches, which differ
 * only in how the text is handed over, so a change to the flags or other arguments of one belongs
 * in the other too. The text mostly arrives as a string_view, which need not end in a null, so it
 * is copied or widened into a string that does. NotifyIcon instead copies it into a fixed array
 * inside the record.
 */
#include "platform/win32/Cp932Calls.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/Win32Codepage.h"
#include "text/ShiftJis.h"

namespace cp932calls {

bool AnsiIsCp932() { return GetACP() == Win32Codepage::kCodePage; }

HFONT CreateFontFor(const FontRequest& font) {
  // Family and pitch share one argument and guide the font mapper when the face is not installed.
  const DWORD pitch = font.fixedPitch ? (FF_MODERN | FIXED_PITCH) : (FF_DONTCARE | DEFAULT_PITCH);
  if (AnsiIsCp932()) {
    return CreateFontA(font.height, 0, 0, 0, font.weight, FALSE, font.underline, FALSE,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       PROOF_QUALITY, pitch, font.face.c_str());
  }
  const std::wstring face = Win32Codepage::Wide(font.face);
  return CreateFontW(font.height, 0, 0, 0, font.weight, FALSE, font.underline, FALSE,
                     static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, pitch, face.c_str());
}

int DrawTextIn(HDC dc, std::string_view text, RECT& rect, unsigned format) {
  if (AnsiIsCp932()) {
    const std::string narrow(text);
    // The length of -1 means up to the terminating null, which the copy supplies; with DT_CALCRECT
    // in the format, the measured size comes back in rect.
    return DrawTextA(dc, narrow.c_str(), -1, &rect, format);
  }
  const std::wstring wide = Win32Codepage::Wide(text);
  return DrawTextW(dc, wide.c_str(), -1, &rect, format);
}

int MessageBoxWith(HWND owner, std::string_view text, std::string_view title, UINT type) {
  if (AnsiIsCp932()) {
    return MessageBoxA(owner, std::string(text).c_str(), std::string(title).c_str(), type);
  }
  return MessageBoxW(owner, Win32Codepage::Wide(text).c_str(), Win32Codepage::Wide(title).c_str(),
                     type);
}

bool ShellOpen(std::string_view target) {
  HINSTANCE result;
  if (AnsiIsCp932()) {
    result = ShellExecuteA(nullptr, "open", std::string(target).c_str(), nullptr, nullptr,
                           SW_SHOWNORMAL);
  } else {
    result = ShellExecuteW(nullptr, L"open", Win32Codepage::Wide(target).c_str(), nullptr, nullptr,
                           SW_SHOWNORMAL);
  }
  // ShellExecute reports success as a value above 32.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool AppendMenuItem(HMENU menu, UINT flags, UINT_PTR id, std::string_view text) {
  if (AnsiIsCp932()) return AppendMenuA(menu, flags, id, std::string(text).c_str()) != FALSE;
  return AppendMenuW(menu, flags, id, Win32Codepage::Wide(text).c_str()) != FALSE;
}

// The owner and id together name the icon, so a later change or removal must pass the same pair.
bool NotifyIcon(DWORD message, HWND owner, UINT id, UINT callbackMessage, HICON icon,
                std::string_view tip) {
  if (AnsiIsCp932()) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage;
    data.hIcon = icon;
    // A tip longer than the record holds is cut between characters, never inside one.
    std::size_t length = 0;
    while (length < tip.size()) {
      const std::size_t next = length + shiftjis::CharLength(tip, length);
      // One byte stays free for the terminating null, already there because the record starts
      // zeroed. With a 128-byte szTip, a two-byte character at 126 would end at 128, above 127, so
      // the tip stops at 126.
      if (next > sizeof data.szTip - 1) break;
      length = next;
    }
    std::memcpy(data.szTip, tip.data(), length);
    return Shell_NotifyIconA(message, &data) != FALSE;
  }
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  const std::wstring wide = Win32Codepage::Wide(tip);
  // The limit counts wchar_t units, the copy bytes, hence the multiplication.
  std::memcpy(data.szTip, wide.data(),
              std::min(wide.size(), std::size(data.szTip) - 1) * sizeof(wchar_t));
  return Shell_NotifyIconW(message, &data) != FALSE;
}

}  // namespace cp932calls
