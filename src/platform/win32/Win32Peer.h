#pragma once
// What the Windows port keeps of one window: the program's Window, its HWND, and what the
// port itself paints or owns in it (the picture's surface, the text layout, the edit control and
// its font).
#include <windows.h>

#include <optional>

#include "platform/win32/Win32Port.h"
#include "platform/win32/Win32PresentSurface.h"
#include "window/TextLayout.h"

struct Win32Port::Peer {
  Win32Port* port = nullptr;
  WindowHandle handle;
  Window* window = nullptr;
  WindowKind kind = WindowKind::kLayeredPopup;
  HWND hwnd = nullptr;
  // Messages reach the Window only once CreatePeer has returned its handle.
  bool ready = false;
  // The layered window's pictures are shown from here; freed with the peer.
  Win32PresentSurface surface;
  // The place the program last gave the window, in logical pixels.
  std::optional<Rect> logical;
  std::optional<TextLayout> text;
  HWND edit = nullptr;
  int editId = 0;
  Rect editClient;  // logical pixels of the host's client area
  HFONT editFont = nullptr;
  // SetEditText's own change notification is not a change by the user.
  bool settingEditText = false;
};
