#pragma once
// The narrow ("A") Windows calls the program makes with code page 932 text. On Japanese Windows
// they are called as they are; where the ANSI code page is another, the text is converted from
// 932 and the wide call is made instead, so Japanese never comes out garbled.
#include <windows.h>

#include <string_view>

#include "window/TextLayout.h"

namespace cp932calls {

// True when the ANSI code page is 932 and the "A" calls take the program's text as it is.
bool AnsiIsCp932();

HFONT CreateFontFor(const FontRequest& font);
int DrawTextIn(HDC dc, std::string_view text, RECT& rect, unsigned format);
int MessageBoxWith(HWND owner, std::string_view text, std::string_view title, UINT type);
bool ShellOpen(std::string_view target);
bool AppendMenuItem(HMENU menu, UINT flags, UINT_PTR id, std::string_view text);
// Shell_NotifyIcon with the tip in the record's own encoding.
bool NotifyIcon(DWORD message, HWND owner, UINT id, UINT callbackMessage, HICON icon,
                std::string_view tip);

}  // namespace cp932calls
