#pragma once
// The window system as the program sees it: native peers for Windows, messages and timers,
// mouse input, text windows, the edit control, the shell, the screen and the process. One port
// per platform (desktop, Win32, headless) implements every operation; nothing else reaches it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/InstanceLock.h"
#include "skin/Bitmap.h"
#include "skin/Rect.h"
#include "window/Menu.h"
#include "window/TextLayout.h"
#include "window/WindowTypes.h"

class Clock;
class Window;

class Port {
 public:
  virtual ~Port() = default;

  // --- Windows ---
  // Makes a hidden native peer for `window`, owned by `owner` (none for a top-level window). The
  // port delivers the peer's messages to `window` until the peer is destroyed.
  virtual WindowHandle CreatePeer(Window& window, WindowHandle owner, WindowKind kind) = 0;
  // Destroys every window `handle` owns first, then the window itself: it gets kWmDestroy, then
  // kWmNcDestroy as the last message of its life. Its pending messages and timers go with it.
  virtual void DestroyPeer(WindowHandle handle) = 0;
  virtual bool IsAlive(WindowHandle handle) const = 0;
  virtual WindowHandle OwnerOf(WindowHandle handle) const = 0;
  // The live windows `owner` owns directly, oldest first.
  virtual std::vector<WindowHandle> OwnedWindows(WindowHandle owner) const = 0;
  // Premultiplied BGRA content, screen position and size in one step; alpha-0 pixels are
  // transparent to the eye and to the mouse. The picture is in device pixels: on a screen scaled
  // by ScaleAt the window's size is the picture's divided by that scale.
  virtual void Present(WindowHandle handle, const Bitmap& picture, int x, int y) = 0;
  virtual Rect WindowRect(WindowHandle handle) const = 0;
  virtual void Move(WindowHandle handle, const Rect& rect, bool repaint) = 0;
  virtual void Show(WindowHandle handle, bool visible) = 0;
  virtual bool IsVisible(WindowHandle handle) const = 0;
  virtual void SetTopmost(WindowHandle handle, bool topmost) = 0;
  virtual bool IsTopmost(WindowHandle handle) const = 0;
  virtual void SetForeground(WindowHandle handle) = 0;

  // --- Messages ---
  // Queued; runs after the handler that posted it has returned. False for a dead window.
  virtual bool Post(WindowHandle handle, MessageId msg, WParam w, LParam l) = 0;
  // Runs at once, inside the caller; 0 for a dead window.
  virtual LResult Send(WindowHandle handle, MessageId msg, WParam w, LParam l) = 0;
  // kWmTimer with wParam `id` every `periodMs` from now; setting an id again restarts it.
  virtual void SetTimer(WindowHandle handle, std::uintptr_t id, int periodMs) = 0;
  virtual void KillTimer(WindowHandle handle, std::uintptr_t id) = 0;
  // Sets the timer so that its first message comes `firstMs` (1 or more) from now, below the
  // platform's shortest period where the port can: a beat resumed between two of its ticks. Its
  // period after that first message is unspecified, so the owner sets the timer again then. By
  // default SetTimer(firstMs).
  virtual void SetTimerFirstAfter(WindowHandle handle, std::uintptr_t id, int firstMs) {
    SetTimer(handle, id, firstMs);
  }
  // Delivers messages until EndModalLoop is called for `handle`, and returns its result.
  virtual int RunModalLoop(WindowHandle handle) = 0;
  virtual void EndModalLoop(WindowHandle handle, int result) = 0;
  // The framework's idle-time clean-up, run once; handles no messages.
  virtual void IdlePass() = 0;
  // Runs `task` on the user-interface thread from its message loop, after the messages queued
  // before it, as a posted message would. The one operation that any thread may call (how a
  // worker hands its result back); the port must outlive the call.
  virtual void PostTask(std::function<void()> task) = 0;

  // --- Input ---
  virtual void SetCapture(WindowHandle handle) = 0;
  virtual void ReleaseCapture() = 0;
  virtual WindowHandle Capture() const = 0;
  // One kWmMouseLeave when the mouse next leaves the window.
  virtual void TrackMouseLeave(WindowHandle handle) = 0;
  virtual void SetCursor(CursorShape shape) = 0;
  virtual Point CursorPosition() const = 0;
  virtual void SetFocus(WindowHandle handle) = 0;

  // --- Text windows (kTextOverlay) ---
  // Replaces what the window shows and repaints it at once.
  virtual void SetTextLayout(WindowHandle handle, const TextLayout& layout) = 0;

  // --- The edit control of a kEditHost window ---
  // Creates the host's one multi-line edit control at `client`. It reports kEnChange (on user
  // changes only, never on SetEditText) and kEnSetFocus / kEnKillFocus to the host as kWmCommand
  // with wParam MakeWParam(controlId, code).
  virtual void CreateEdit(WindowHandle host, int controlId, const Rect& client) = 0;
  // Code page 932 text, line breaks as CR LF.
  virtual void SetEditText(WindowHandle host, std::string_view text) = 0;
  virtual std::string EditText(WindowHandle host) const = 0;
  // Byte offsets into the text; -1 as `end` means the end of the text.
  virtual void SetEditSelection(WindowHandle host, int start, int end) = 0;
  virtual void ScrollEditCaret(WindowHandle host) = 0;
  virtual void FocusEdit(WindowHandle host) = 0;

  // --- Shell ---
  // Shows the menu at a screen point, owned by `owner`, which first gets kWmInitMenuPopup
  // (wParam: the Menu*, lParam 0) to update the check marks of the whole menu, sub-menus
  // included. The chosen command id, 0 when the menu was dismissed; the port sends no
  // kWmCommand of its own (Window::TrackPopupMenu posts it).
  virtual int TrackPopupMenu(WindowHandle owner, Menu& menu, Point screen) = 0;
  // The application's icon with its tip (code page 932); mouse events on it reach `owner` as
  // `callbackMessage` with wParam `id` and lParam the mouse message.
  virtual bool AddTrayIcon(WindowHandle owner, int id, MessageId callbackMessage,
                           std::string_view tip) = 0;
  virtual bool RemoveTrayIcon(WindowHandle owner, int id) = 0;
  // Opens a URL (code page 932) in the desktop's browser.
  virtual void OpenUrl(std::string_view url) = 0;
  // A modal warning box with an OK button, titled with the program's name; returns when closed.
  virtual void WarningBox(WindowHandle owner, std::string_view text) = 0;

  // --- Screen ---
  // Full rectangle (not the work area) of the monitor nearest to a point.
  virtual Rect MonitorRectNearest(Point p) const = 0;
  // The bounding box of all monitors.
  virtual Rect VirtualScreen() const = 0;
  // Device pixels per logical pixel on the monitor at a point: 1 on a plain screen, 2 on a
  // screen scaled twice. Positions and sizes elsewhere are logical pixels.
  virtual double ScaleAt(Point p) const = 0;

  // --- Process ---
  // Null when another copy holds the lock of that name; throws std::runtime_error when the lock
  // cannot be made at all (so that is never taken for another copy running).
  virtual std::unique_ptr<InstanceLock> TryLockSingleInstance(std::string_view name) = 0;
  virtual const Clock& GetClock() const = 0;
  // Blocks the user-interface thread; no message is handled meanwhile.
  virtual void Sleep(int ms) = 0;
};
