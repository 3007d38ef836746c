#pragma once
// The Windows port: each Window of the program gets a real Win32 window (layered popups updated
// with UpdateLayeredWindow, colour-keyed text windows painted with DrawText, a real EDIT
// control), messages keep their Win32 numbers, timers are SetTimer, and the shell, screen and
// single-instance services are the Windows ones.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/DpiMap.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32TaskQueue.h"
#include "window/ModalFrames.h"
#include "window/Port.h"

class Win32Port final : public Port {
 public:
  // `instance` is the program's HINSTANCE: its icon 128 is the tray icon.
  explicit Win32Port(void* instance);
  ~Win32Port() override;
  Win32Port(const Win32Port&) = delete;
  Win32Port& operator=(const Win32Port&) = delete;

  // --- Port ---
  WindowHandle CreatePeer(Window& window, WindowHandle owner, WindowKind kind) override;
  void DestroyPeer(WindowHandle handle) override;
  bool IsAlive(WindowHandle handle) const override;
  WindowHandle OwnerOf(WindowHandle handle) const override;
  std::vector<WindowHandle> OwnedWindows(WindowHandle owner) const override;
  void Present(WindowHandle handle, const Bitmap& picture, int x, int y) override;
  Rect WindowRect(WindowHandle handle) const override;
  void Move(WindowHandle handle, const Rect& rect, bool repaint) override;
  void Show(WindowHandle handle, bool visible) override;
  bool IsVisible(WindowHandle handle) const override;
  void SetTopmost(WindowHandle handle, bool topmost) override;
  bool IsTopmost(WindowHandle handle) const override;
  void SetForeground(WindowHandle handle) override;
  bool Post(WindowHandle handle, MessageId msg, WParam w, LParam l) override;
  LResult Send(WindowHandle handle, MessageId msg, WParam w, LParam l) override;
  void SetTimer(WindowHandle handle, std::uintptr_t id, int periodMs) override;
  void KillTimer(WindowHandle handle, std::uintptr_t id) override;
  int RunModalLoop(WindowHandle handle) override;
  void EndModalLoop(WindowHandle handle, int result) override;
  void IdlePass() override {}
  void PostTask(std::function<void()> task) override { tasks_.Post(std::move(task)); }
  void SetCapture(WindowHandle handle) override;
  void ReleaseCapture() override;
  WindowHandle Capture() const override;
  void TrackMouseLeave(WindowHandle handle) override;
  void SetCursor(CursorShape shape) override;
  Point CursorPosition() const override;
  void SetFocus(WindowHandle handle) override;
  void SetTextLayout(WindowHandle handle, const TextLayout& layout) override;
  void CreateEdit(WindowHandle host, int controlId, const Rect& client) override;
  void SetEditText(WindowHandle host, std::string_view text) override;
  std::string EditText(WindowHandle host) const override;
  void SetEditSelection(WindowHandle host, int start, int end) override;
  void ScrollEditCaret(WindowHandle host) override;
  void FocusEdit(WindowHandle host) override;
  int TrackPopupMenu(WindowHandle owner, Menu& menu, Point screen) override;
  bool AddTrayIcon(WindowHandle owner, int id, MessageId callbackMessage,
                   std::string_view tip) override;
  bool RemoveTrayIcon(WindowHandle owner, int id) override;
  void OpenUrl(std::string_view url) override;
  void WarningBox(WindowHandle owner, std::string_view text) override;
  Rect MonitorRectNearest(Point p) const override;
  Rect VirtualScreen() const override;
  // The DPI of the monitor at a point over 96: the program is per-monitor DPI aware, and every
  // position and size the port takes or gives is in logical pixels.
  double ScaleAt(Point p) const override;
  std::unique_ptr<InstanceLock> TryLockSingleInstance(std::string_view name) override;
  const Clock& GetClock() const override { return clock_; }
  void Sleep(int ms) override;

  // The native window of a handle (an HWND), null when there is none: for tests and checks.
  void* NativeWindow(WindowHandle handle) const;
  // Runs the messages already queued and returns: for tests that drive the port step by step.
  void PumpMessages();

 private:
  struct Peer;
  struct TrayIcon {
    WindowHandle owner;
    int id = 0;
    MessageId callbackMessage = 0;
    std::string tip;
  };
  class Lock;

  // The window procedure of the port's windows routes through Dispatch.
  friend struct Win32PortRoute;
  std::intptr_t Dispatch(Peer& peer, unsigned msg, std::uintptr_t w, std::intptr_t l);
  // The dialog keyboard interface and its like: true when the window consumed the message.
  bool PreTranslate(const void* msg);
  void Paint(Peer& peer);
  bool NotifyTray(const TrayIcon& icon, bool add) const;

  // The monitors, for the conversion between logical and device pixels. Listing them asks the
  // system (under Wine, its server) several times, and every present and every mouse message
  // converts: the map is kept until the displays or a scale change (ForgetDpi).
  const DpiMap& Dpi() const;
  void ForgetDpi() { dpi_.reset(); }
  // The scale of the monitor the window's top-left corner is on.
  double ScaleOf(const Peer& peer) const;
  // A mouse message's client point (device pixels) in the program's logical pixels.
  std::intptr_t LogicalClientPoint(const Peer& peer, std::intptr_t l) const;
  // After a change of a monitor's scale: the text windows and the entry box at their logical
  // places again, at the new scale.
  void RelayOutForScale();
  // The entry field at its logical place in its host, with a font of the host's scale.
  void LayOutEdit(Peer& peer);

  Peer* Lookup(WindowHandle handle) const;
  Peer* FromNative(void* hwnd) const;

  void* instance_;
  unsigned taskbarCreated_ = 0;
  Win32TaskQueue tasks_;
  Win32Clock clock_;
  std::map<std::uint64_t, std::unique_ptr<Peer>> peers_;
  std::uint64_t nextHandle_ = 1;
  ModalFrames modalFrames_;
  std::vector<TrayIcon> trayIcons_;
  mutable std::optional<DpiMap> dpi_;
  // Puts the tracked menu's check marks on its native menu, after the owner has updated them.
  void RefreshChecks();

  Menu* trackedMenu_ = nullptr;
  void* trackedNative_ = nullptr;  // the HMENU shown for it
  WindowHandle trackedOwner_;
};
