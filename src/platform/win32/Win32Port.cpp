// Windows, messages, timers and the modal loop of the Windows port.
#include "platform/win32/Win32Port.h"

#include <windows.h>

#include "platform/win32/Win32Peer.h"
#include "window/Messages.h"
#include "window/Window.h"

namespace {

constexpr wchar_t kWindowClass[] = L"RssMobbitWindow";

// The messages the program's windows handle themselves; the rest is the system's business.
bool IsProgramMessage(UINT msg) {
  switch (msg) {
    case kWmDestroy:
    case kWmSetFocus:
    case kWmKillFocus:
    case kWmClose:
    case kWmSetCursor:
    case kWmKeyDown:
    case kWmKeyUp:
    case kWmChar:
    case kWmInitDialog:
    case kWmCommand:
    case kWmTimer:
    case kWmMouseMove:
    case kWmLButtonDown:
    case kWmLButtonUp:
    case kWmLButtonDblClk:
    case kWmRButtonDown:
    case kWmRButtonUp:
    case kWmExitSizeMove:
    case kWmMouseLeave:
    case kWmQueryEndSession:
    case kWmEndSession:
    case kWmDisplayChange:
      return true;
    default:
      // WM_USER up to the registered messages: the program's UM_ messages and the tray's.
      return msg >= WM_USER && msg < 0xC000;
  }
}

}  // namespace

struct Win32PortRoute {
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
      auto* peer = static_cast<Win32Port::Peer*>(create->lpCreateParams);
      peer->hwnd = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto* peer = reinterpret_cast<Win32Port::Peer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (peer == nullptr) return DefWindowProcW(hwnd, msg, w, l);
    return peer->port->Dispatch(*peer, msg, w, l);
  }
};

Win32Port::Win32Port(void* instance) : instance_(instance), tasks_(instance) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = Win32PortRoute::WindowProc;
  cls.hInstance = static_cast<HINSTANCE>(instance_);
  cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.hIcon = LoadIconW(static_cast<HINSTANCE>(instance_), MAKEINTRESOURCEW(128));
  cls.lpszClassName = kWindowClass;
  RegisterClassExW(&cls);
  // Sent to every top-level window when Explorer (and with it the tray) starts again.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

Win32Port::~Win32Port() {
  // Windows still open (a test that stops early) go first, while their objects can still hear.
  while (!peers_.empty()) DestroyPeer(peers_.begin()->second->handle);
  UnregisterClassW(kWindowClass, static_cast<HINSTANCE>(instance_));
}

Win32Port::Peer* Win32Port::Lookup(WindowHandle handle) const {
  auto it = peers_.find(handle.value);
  return it == peers_.end() ? nullptr : it->second.get();
}

Win32Port::Peer* Win32Port::FromNative(void* hwnd) const {
  if (hwnd == nullptr) return nullptr;
  for (const auto& [value, peer] : peers_) {
    if (peer->hwnd == hwnd || (peer->edit != nullptr && peer->edit == hwnd)) return peer.get();
  }
  return nullptr;
}

void* Win32Port::NativeWindow(WindowHandle handle) const {
  Peer* peer = Lookup(handle);
  return peer ? peer->hwnd : nullptr;
}

WindowHandle Win32Port::CreatePeer(Window& window, WindowHandle owner, WindowKind kind) {
  HWND ownerHwnd = nullptr;
  if (owner) {
    Peer* ownerPeer = Lookup(owner);
    if (ownerPeer == nullptr) return {};
    ownerHwnd = ownerPeer->hwnd;
  }
  DWORD style = WS_POPUP;
  DWORD exStyle = 0;
  switch (kind) {
    case WindowKind::kLayeredPopup:
      exStyle = WS_EX_LAYERED;
      break;
    case WindowKind::kLayeredToolWindow:
      // No taskbar button: the mascot is not an application window.
      exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
      break;
    case WindowKind::kTextOverlay:
      // Transparent to the mouse, which falls through to the picture below it.
      exStyle = WS_EX_COMPOSITED | WS_EX_LAYERED | WS_EX_TRANSPARENT;
      break;
    case WindowKind::kEditHost:
      style |= WS_CLIPCHILDREN;
      break;
  }
  // The displays may have changed while no window of ours was there to hear of it.
  if (peers_.empty()) ForgetDpi();
  auto peer = std::make_unique<Peer>();
  peer->port = this;
  peer->handle = WindowHandle{nextHandle_++};
  peer->window = &window;
  peer->kind = kind;
  HWND hwnd = CreateWindowExW(exStyle, kWindowClass, L"RssMobbit", style, 0, 0, 0, 0, ownerHwnd,
                              nullptr, static_cast<HINSTANCE>(instance_), peer.get());
  if (hwnd == nullptr) return {};
  if (kind == WindowKind::kTextOverlay) {
    SetLayeredWindowAttributes(hwnd, TextLayout{}.keyColour, 0, LWA_COLORKEY);
  }
  peer->ready = true;
  const WindowHandle handle = peer->handle;
  peers_.emplace(handle.value, std::move(peer));
  return handle;
}

void Win32Port::DestroyPeer(WindowHandle handle) {
  // Windows destroys the owned windows first and sends WM_DESTROY and WM_NCDESTROY itself.
  if (Peer* peer = Lookup(handle)) DestroyWindow(peer->hwnd);
}

bool Win32Port::IsAlive(WindowHandle handle) const { return Lookup(handle) != nullptr; }

WindowHandle Win32Port::OwnerOf(WindowHandle handle) const {
  Peer* peer = Lookup(handle);
  if (peer == nullptr) return {};
  Peer* owner = FromNative(GetWindow(peer->hwnd, GW_OWNER));
  return owner ? owner->handle : WindowHandle{};
}

std::vector<WindowHandle> Win32Port::OwnedWindows(WindowHandle owner) const {
  std::vector<WindowHandle> owned;
  Peer* ownerPeer = Lookup(owner);
  if (ownerPeer == nullptr) return owned;
  for (const auto& [value, peer] : peers_) {
    if (peer->ready && peer->hwnd != nullptr &&
        GetWindow(peer->hwnd, GW_OWNER) == ownerPeer->hwnd) {
      owned.push_back(peer->handle);
    }
  }
  return owned;
}

void Win32Port::Present(WindowHandle handle, const Bitmap& picture, int x, int y) {
  Peer* peer = Lookup(handle);
  if (peer == nullptr) return;
  // The picture is in device pixels already; only its place is converted.
  const DpiMap map = Dpi();
  const double scale = map.ScaleAtLogical(Point{x, y});
  const Point place = map.ToDevice(Point{x, y});
  peer->logical = Rect{x, y, x + DpiMap::ToLogicalLength(picture.Width(), scale),
                       y + DpiMap::ToLogicalLength(picture.Height(), scale)};
  if (picture.Empty()) {
    // Nothing to show: the window keeps its place with no size, so it shows and takes nothing.
    SetWindowPos(peer->hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // A refused update (no memory for the surface) leaves the last picture up; the next frame
  // tries again, which is all a caller could do.
  peer->surface.Show(peer->hwnd, picture, POINT{place.x, place.y});
}

Rect Win32Port::WindowRect(WindowHandle handle) const {
  Peer* peer = Lookup(handle);
  RECT r{};
  if (peer == nullptr || !GetWindowRect(peer->hwnd, &r)) return {};
  return Dpi().ToLogical(Rect{r.left, r.top, r.right, r.bottom});
}

void Win32Port::Move(WindowHandle handle, const Rect& rect, bool repaint) {
  if (Peer* peer = Lookup(handle)) {
    peer->logical = rect;
    const Rect device = Dpi().ToDevice(rect);
    SetWindowPos(peer->hwnd, nullptr, device.left, device.top, device.Width(), device.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
  }
}

void Win32Port::Show(WindowHandle handle, bool visible) {
  if (Peer* peer = Lookup(handle)) ShowWindow(peer->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32Port::IsVisible(WindowHandle handle) const {
  Peer* peer = Lookup(handle);
  return peer != nullptr && IsWindowVisible(peer->hwnd);
}

void Win32Port::SetTopmost(WindowHandle handle, bool topmost) {
  if (Peer* peer = Lookup(handle)) {
    SetWindowPos(peer->hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

bool Win32Port::IsTopmost(WindowHandle handle) const {
  Peer* peer = Lookup(handle);
  return peer != nullptr && (GetWindowLongPtrW(peer->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void Win32Port::SetForeground(WindowHandle handle) {
  if (Peer* peer = Lookup(handle)) SetForegroundWindow(peer->hwnd);
}

bool Win32Port::Post(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  Peer* peer = Lookup(handle);
  return peer != nullptr && PostMessageW(peer->hwnd, msg, w, l) != FALSE;
}

LResult Win32Port::Send(WindowHandle handle, MessageId msg, WParam w, LParam l) {
  Peer* peer = Lookup(handle);
  return peer != nullptr ? SendMessageW(peer->hwnd, msg, w, l) : 0;
}

void Win32Port::SetTimer(WindowHandle handle, std::uintptr_t id, int periodMs) {
  if (Peer* peer = Lookup(handle)) {
    ::SetTimer(peer->hwnd, id, static_cast<UINT>(periodMs > 0 ? periodMs : 0), nullptr);
  }
}

void Win32Port::KillTimer(WindowHandle handle, std::uintptr_t id) {
  if (Peer* peer = Lookup(handle)) ::KillTimer(peer->hwnd, id);
}

bool Win32Port::PreTranslate(const void* raw) {
  const MSG& msg = *static_cast<const MSG*>(raw);
  const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
  const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
  if (!key && !mouse) return false;
  Peer* peer = FromNative(msg.hwnd);
  if (peer == nullptr) return false;
  // The multi-line entry field wants Enter for itself: it never reaches the dialog as OK.
  if (msg.hwnd == peer->edit && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    return false;
  }
  return peer->window->PreTranslateMessage(msg.message, msg.wParam, msg.lParam);
}

int Win32Port::RunModalLoop(WindowHandle handle) {
  if (!Lookup(handle)) return -1;
  // Waking GetMessage lets the loop see its end at once.
  const std::size_t frame = modalFrames_.Open(handle, [this, handle](int) {
    if (Peer* peer = Lookup(handle)) PostMessageW(peer->hwnd, WM_NULL, 0, 0);
  });
  MSG msg;
  while (!modalFrames_.Ended(frame) && Lookup(handle)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outermost loop: hand it on and leave.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (PreTranslate(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return modalFrames_.Close(frame);
}

void Win32Port::EndModalLoop(WindowHandle handle, int result) { modalFrames_.End(handle, result); }

void Win32Port::PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (PreTranslate(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::intptr_t Win32Port::Dispatch(Peer& peer, unsigned msg, std::uintptr_t w, std::intptr_t l) {
  HWND hwnd = peer.hwnd;
  if (msg == WM_NCDESTROY) {
    // The last message: the peer goes, then the Window hears of it (and may delete itself).
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (peer.editFont != nullptr) DeleteObject(peer.editFont);
    const bool ready = peer.ready;
    Window* window = peer.window;
    // A window whose creation failed was never entered; then CreatePeer still owns the peer.
    std::unique_ptr<Peer> owned;
    if (auto it = peers_.find(peer.handle.value); it != peers_.end()) {
      owned = std::move(it->second);
      peers_.erase(it);
    }
    if (ready) window->HandleMessage(kWmNcDestroy, 0, 0);
    return DefWindowProcW(hwnd, msg, w, l);
  }
  // Every top-level window hears of a change of the displays or the scale: the monitors are
  // listed again at the next conversion.
  if (msg == WM_DISPLAYCHANGE || msg == WM_DPICHANGED || msg == WM_SETTINGCHANGE) ForgetDpi();
  if (!peer.ready) return DefWindowProcW(hwnd, msg, w, l);

  if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
    for (const TrayIcon& icon : trayIcons_) {
      if (icon.owner == peer.handle) NotifyTray(icon, true);
    }
    return 0;
  }
  if (peer.kind == WindowKind::kTextOverlay) {
    if (msg == WM_PAINT) {
      Paint(peer);
      return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;  // the paint fills every pixel itself
  }
  if (msg == WM_DPICHANGED) {
    // The system's suggested rectangle is not taken: the program keeps its logical places. The
    // port's own windows follow the new scale, then the window presents itself again and is
    // brought back inside, as for any change of the displays.
    RelayOutForScale();
    peer.window->HandleMessage(kWmDisplayChange, 0, 0);
    return 0;
  }
  if (msg == WM_INITMENUPOPUP) {
    if (trackedMenu_ == nullptr || !(trackedOwner_ == peer.handle)) return 0;
    peer.window->HandleMessage(kWmInitMenuPopup, reinterpret_cast<WParam>(trackedMenu_),
                               static_cast<LParam>(HIWORD(l) == 0 ? LOWORD(l) : 0));
    RefreshChecks();
    return 0;
  }
  if (msg == WM_COMMAND && peer.edit != nullptr && reinterpret_cast<HWND>(l) == peer.edit) {
    if (HIWORD(w) == EN_CHANGE && peer.settingEditText) return 0;
    l = 0;
  }
  if (!IsProgramMessage(msg)) return DefWindowProcW(hwnd, msg, w, l);

  WParam programW = w;
  // The client point of the mouse messages the program handles, in its own pixels; the system
  // still gets its own.
  const LParam programL =
      msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONUP ? LogicalClientPoint(peer, l) : l;
  if (msg == WM_SETCURSOR) {
    // The window under the cursor as the program names it.
    Peer* under = FromNative(reinterpret_cast<HWND>(w));
    programW = under != nullptr ? static_cast<WParam>(under->handle.value) : 0;
  }
  const MessageResult result = peer.window->HandleMessage(msg, programW, programL);
  if (result.useDefault) return DefWindowProcW(hwnd, msg, w, l);
  return result.value;
}

void Win32Port::Sleep(int ms) { ::Sleep(static_cast<DWORD>(ms > 0 ? ms : 0)); }
