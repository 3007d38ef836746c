// Input, text windows, the edit control, menus, the tray, the shell and the instance lock of the
// Windows port.
#include <windows.h>
// After <windows.h>, which they build on.
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/Cp932Calls.h"
#include "platform/win32/Win32Codepage.h"
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32Port.h"
#include "window/Messages.h"
#include "window/Window.h"

namespace {

constexpr char kProgramName[] = "RssMobbit";

// The text font every text window of the program asks for, used for the entry field too.
FontRequest EntryFont() {
  FontRequest font;
  font.face = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";  // ＭＳ 明朝
  font.height = 15;
  font.fixedPitch = true;
  return font;
}

// A font request in logical pixels as the font of that many device pixels.
FontRequest ScaledFont(FontRequest font, double scale) {
  font.height = DpiMap::ToDeviceLength(font.height, scale);
  return font;
}

RECT ScaledRect(const Rect& r, double scale) {
  return RECT{DpiMap::ToDeviceLength(r.left, scale), DpiMap::ToDeviceLength(r.top, scale),
              DpiMap::ToDeviceLength(r.right, scale), DpiMap::ToDeviceLength(r.bottom, scale)};
}

HMENU BuildMenu(const std::vector<MenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::kCommand:
        cp932calls::AppendMenuItem(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                                   static_cast<UINT_PTR>(item.id), item.text);
        break;
      case MenuItem::Kind::kSeparator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuItem::Kind::kSubmenu:
        cp932calls::AppendMenuItem(menu, MF_POPUP,
                                   reinterpret_cast<UINT_PTR>(BuildMenu(item.submenu)), item.text);
        break;
    }
  }
  return menu;
}

// Puts the check marks of the menu value onto the native menu, sub-menus included.
void ApplyChecks(HMENU menu, const std::vector<MenuItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    const UINT position = static_cast<UINT>(i);
    if (item.kind == MenuItem::Kind::kCommand) {
      CheckMenuItem(menu, position, MF_BYPOSITION | (item.checked ? MF_CHECKED : MF_UNCHECKED));
    } else if (item.kind == MenuItem::Kind::kSubmenu) {
      ApplyChecks(GetSubMenu(menu, static_cast<int>(position)), item.submenu);
    }
  }
}

bool IsWebUrl(std::string_view url) {
  auto startsNoCase = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

}  // namespace

// --- Input ---

void Win32Port::SetCapture(WindowHandle handle) {
  if (Peer* peer = Lookup(handle)) ::SetCapture(peer->hwnd);
}

void Win32Port::ReleaseCapture() { ::ReleaseCapture(); }

WindowHandle Win32Port::Capture() const {
  Peer* peer = FromNative(GetCapture());
  return peer ? peer->handle : WindowHandle{};
}

void Win32Port::TrackMouseLeave(WindowHandle handle) {
  Peer* peer = Lookup(handle);
  if (peer == nullptr) return;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = peer->hwnd;
  TrackMouseEvent(&track);
}

void Win32Port::SetCursor(CursorShape shape) {
  // The shared system cursors: loaded once by the system, never destroyed by the program.
  const WORD id = shape == CursorShape::kHand ? 32649 : 32512;
  HANDLE cursor =
      LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
  ::SetCursor(static_cast<HCURSOR>(cursor));
}

void Win32Port::SetFocus(WindowHandle handle) {
  if (Peer* peer = Lookup(handle)) ::SetFocus(peer->hwnd);
}

// --- Text windows ---

void Win32Port::SetTextLayout(WindowHandle handle, const TextLayout& layout) {
  Peer* peer = Lookup(handle);
  if (peer == nullptr || peer->kind != WindowKind::kTextOverlay) return;
  if (!peer->text || peer->text->keyColour != layout.keyColour) {
    SetLayeredWindowAttributes(peer->hwnd, layout.keyColour, 0, LWA_COLORKEY);
  }
  peer->text = layout;
  RedrawWindow(peer->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32Port::Paint(Peer& peer) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(peer.hwnd, &paint);
  RECT client{};
  GetClientRect(peer.hwnd, &client);
  const TextLayout layout = peer.text.value_or(TextLayout{});
  // Everything not covered by text is the key colour, which the screen shows as transparent.
  HBRUSH key = CreateSolidBrush(layout.keyColour);
  FillRect(dc, &client, key);
  DeleteObject(key);
  if (!layout.text.empty()) {
    SetTextColor(dc, layout.textColour);
    SetBkColor(dc, layout.backgroundColour);
    SetBkMode(dc, layout.opaqueBackground ? OPAQUE : TRANSPARENT);
    // Laid out in logical pixels, drawn at the monitor's resolution.
    const double scale = ScaleOf(peer);
    HFONT font = cp932calls::CreateFontFor(ScaledFont(layout.font, scale));
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rect = ScaledRect(layout.rect, scale);
    cp932calls::DrawTextIn(dc, layout.text, rect, layout.format);
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  EndPaint(peer.hwnd, &paint);
}

// --- The edit control ---

void Win32Port::CreateEdit(WindowHandle host, int controlId, const Rect& client) {
  Peer* peer = Lookup(host);
  if (peer == nullptr || peer->kind != WindowKind::kEditHost || peer->edit != nullptr) return;
  peer->edit = CreateWindowExW(
      0, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 0,
      0, peer->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
      static_cast<HINSTANCE>(instance_), nullptr);
  peer->editId = controlId;
  peer->editClient = client;
  if (peer->edit != nullptr) LayOutEdit(*peer);
}

void Win32Port::LayOutEdit(Peer& peer) {
  const double scale = ScaleOf(peer);
  const RECT r = ScaledRect(peer.editClient, scale);
  SetWindowPos(peer.edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  HFONT font = cp932calls::CreateFontFor(ScaledFont(EntryFont(), scale));
  if (font == nullptr) return;
  SendMessageW(peer.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The control no longer uses the old font once it has the new one.
  if (peer.editFont != nullptr) DeleteObject(peer.editFont);
  peer.editFont = font;
}

void Win32Port::SetEditText(WindowHandle host, std::string_view text) {
  Peer* peer = Lookup(host);
  if (peer == nullptr || peer->edit == nullptr) return;
  peer->settingEditText = true;
  SetWindowTextW(peer->edit, Win32Codepage::Wide(text).c_str());
  peer->settingEditText = false;
}

std::string Win32Port::EditText(WindowHandle host) const {
  Peer* peer = Lookup(host);
  if (peer == nullptr || peer->edit == nullptr) return {};
  std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(peer->edit)) + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
      GetWindowTextW(peer->edit, wide.data(), static_cast<int>(wide.size()))));
  return Win32Codepage::Narrow(wide);
}

void Win32Port::SetEditSelection(WindowHandle host, int start, int end) {
  Peer* peer = Lookup(host);
  if (peer == nullptr || peer->edit == nullptr) return;
  // The program counts in code page 932 bytes; the control in UTF-16 units.
  const std::string text = EditText(host);
  auto units = [&](int bytes) {
    const std::size_t cut =
        bytes < 0 ? text.size() : std::min(static_cast<std::size_t>(bytes), text.size());
    return static_cast<WPARAM>(Win32Codepage::Wide(std::string_view(text).substr(0, cut)).size());
  };
  SendMessageW(peer->edit, EM_SETSEL, units(start), static_cast<LPARAM>(units(end)));
}

void Win32Port::ScrollEditCaret(WindowHandle host) {
  Peer* peer = Lookup(host);
  if (peer != nullptr && peer->edit != nullptr) SendMessageW(peer->edit, EM_SCROLLCARET, 0, 0);
}

void Win32Port::FocusEdit(WindowHandle host) {
  Peer* peer = Lookup(host);
  if (peer != nullptr && peer->edit != nullptr) ::SetFocus(peer->edit);
}

// --- Shell ---

int Win32Port::TrackPopupMenu(WindowHandle owner, Menu& menu, Point screen) {
  Peer* peer = Lookup(owner);
  if (peer == nullptr) return 0;
  HMENU native = BuildMenu(menu.Items());
  trackedMenu_ = &menu;
  trackedNative_ = native;
  trackedOwner_ = owner;
  // The owner is made the foreground window, or the menu would not close when the user clicks
  // elsewhere.
  SetForegroundWindow(peer->hwnd);
  const Point at = Dpi().ToDevice(screen);
  const int command =
      ::TrackPopupMenu(native, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, peer->hwnd, nullptr);
  trackedMenu_ = nullptr;
  trackedNative_ = nullptr;
  trackedOwner_ = {};
  DestroyMenu(native);
  return command;
}

void Win32Port::RefreshChecks() {
  if (trackedMenu_ != nullptr && trackedNative_ != nullptr) {
    ApplyChecks(static_cast<HMENU>(trackedNative_), trackedMenu_->Items());
  }
}

bool Win32Port::NotifyTray(const TrayIcon& icon, bool add) const {
  Peer* peer = Lookup(icon.owner);
  if (peer == nullptr) return false;
  HICON image = add ? LoadIconW(static_cast<HINSTANCE>(instance_), MAKEINTRESOURCEW(128)) : nullptr;
  return cp932calls::NotifyIcon(add ? NIM_ADD : NIM_DELETE, peer->hwnd, static_cast<UINT>(icon.id),
                                icon.callbackMessage, image, icon.tip);
}

bool Win32Port::AddTrayIcon(WindowHandle owner, int id, MessageId callbackMessage,
                            std::string_view tip) {
  if (!Lookup(owner)) return false;
  for (const TrayIcon& icon : trayIcons_) {
    if (icon.owner == owner && icon.id == id) return false;
  }
  TrayIcon icon{owner, id, callbackMessage, std::string(tip)};
  // Remembered even when no tray is there yet: TaskbarCreated adds it once one starts.
  trayIcons_.push_back(icon);
  return NotifyTray(icon, true);
}

bool Win32Port::RemoveTrayIcon(WindowHandle owner, int id) {
  auto it = std::find_if(trayIcons_.begin(), trayIcons_.end(), [&](const TrayIcon& icon) {
    return icon.owner == owner && icon.id == id;
  });
  if (it == trayIcons_.end()) return false;
  const TrayIcon icon = *it;
  trayIcons_.erase(it);
  return NotifyTray(icon, false);
}

void Win32Port::OpenUrl(std::string_view url) {
  // Only web links reach the shell: a feed's "link" could otherwise name a program or a file.
  if (!IsWebUrl(url) || url.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
    return;
  }
  cp932calls::ShellOpen(url);
}

void Win32Port::WarningBox(WindowHandle owner, std::string_view text) {
  Peer* peer = Lookup(owner);
  cp932calls::MessageBoxWith(peer ? peer->hwnd : nullptr, text, kProgramName,
                             MB_OK | MB_ICONWARNING);
}

// --- Process ---

class Win32Port::Lock final : public InstanceLock {
 public:
  explicit Lock(HANDLE mutex) : mutex_(mutex) {}
  ~Lock() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

std::unique_ptr<InstanceLock> Win32Port::TryLockSingleInstance(std::string_view name) {
  // Created not owned, then taken without waiting: a copy that finds it held ends at once.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Win32Codepage::Wide(name).c_str());
  if (mutex == nullptr) {
    // Denied: another user's copy holds it. Anything else says nothing about another copy.
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED) return nullptr;
    throw std::runtime_error("cannot create the single-instance mutex (error " +
                             std::to_string(error) + ")");
  }
  const DWORD waited = WaitForSingleObject(mutex, 0);
  // An abandoned mutex (a copy that crashed) is ours now.
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return std::make_unique<Lock>(mutex);
  CloseHandle(mutex);
  return nullptr;
}
