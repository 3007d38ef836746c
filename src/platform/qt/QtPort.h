#pragma once
// The Linux desktop port on Qt 6 Widgets: every Window gets a frameless top-level QWidget peer,
// posted messages travel as queued Qt events, timers are QObject timers and the modal loop is a
// QEventLoop. Screen changes become kWmDisplayChange and the session manager's request to save
// kWmQueryEndSession, as on Win32. Needs a QApplication that
// outlives it; the program asks for the xcb platform first.
#include <QIcon>
#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/posix/SystemClock.h"
#include "platform/qt/EditTextCodec.h"
#include "platform/qt/TextLayoutPainter.h"
#include "services/Codepage.h"
#include "window/ModalFrames.h"
#include "window/MouseLeaveTracker.h"
#include "window/Port.h"
#include "window/WindowOwnership.h"

class AttentionRefusal;
class TopmostKeeper;
class QEventLoop;
class QMenu;
class QScreen;
class QSystemTrayIcon;
class QTimer;
class QtPeer;
class QMouseEvent;

class QtPort final : public Port {
 public:
  explicit QtPort(const Codepage& codepage);
  ~QtPort() override;
  QtPort(const QtPort&) = delete;
  QtPort& operator=(const QtPort&) = delete;

  // The icon of the tray and of the warning box; a plain drawn one until the program sets its own.
  void SetApplicationIcon(const QIcon& icon) { icon_ = icon; }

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
  // Safe from any thread: a queued call on the mailbox, which lives on the user-interface thread,
  // keeps its place among the posted messages.
  void PostTask(std::function<void()> task) override;
  void SetCapture(WindowHandle handle) override;
  void ReleaseCapture() override;
  WindowHandle Capture() const override { return capture_; }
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
  double ScaleAt(Point p) const override;
  std::unique_ptr<InstanceLock> TryLockSingleInstance(std::string_view name) override;
  const Clock& GetClock() const override { return clock_; }
  void Sleep(int ms) override;

  // --- For tests and tools ---
  // The native widget of a window, or null.
  QtPeer* PeerOf(WindowHandle handle) const;

  // --- From the peers ---
  void OnPeerMouse(WindowHandle handle, QMouseEvent& event, MessageId msg);
  void OnPeerLeave(WindowHandle handle);
  void OnPeerKey(WindowHandle handle, WParam virtualKey);
  void OnPeerTimer(WindowHandle handle, std::uintptr_t id);
  void OnPeerClose(WindowHandle handle);
  void OnEditChanged(WindowHandle host);
  void OnEditFocus(WindowHandle host, bool focused);
  void OnPostedMessage(WindowHandle handle, MessageId msg, WParam w, LParam l);
  // Monitors came, went or changed: every top-level window hears of it once the change settles.
  void OnScreensChanged();
  // The desktop session is about to end: top-level windows save what they must.
  void OnSessionEnding();

 private:
  struct Record {
    WindowHandle handle;
    Window* window = nullptr;
    WindowHandle owner;
    WindowKind kind = WindowKind::kLayeredPopup;
    QtPeer* peer = nullptr;
    bool topmost = false;
    // What the program asked for; the widget is mapped a moment later (MapShown).
    bool shown = false;
  };
  struct Tray {
    WindowHandle owner;
    int id = 0;
    MessageId callbackMessage = 0;
    QSystemTrayIcon* icon = nullptr;
    // The menu exported to a StatusNotifier host; none on other trays.
    std::unique_ptr<QMenu> menu;
  };
  class Mailbox;

  Record* Lookup(WindowHandle handle);
  const Record* Lookup(WindowHandle handle) const;
  MessageResult Dispatch(WindowHandle handle, MessageId msg, WParam w, LParam l, bool input);
  bool UnderCursor(WindowHandle handle) const;
  void RaiseWithOwned(WindowHandle handle);
  void RaiseTopmost();
  void MapShown();
  void ScheduleMap();
  bool ShowsNothingYet(const Record& rec) const;
  void DestroyOne(WindowHandle handle);
  void ApplyCursor();
  void RemoveTray(std::vector<std::unique_ptr<Tray>>::iterator it);
  void FillTrayMenu(WindowHandle owner, int id);
  void WatchScreen(QScreen* screen);
  void SendToTopLevel(MessageId msg, WParam w);

  const Codepage& codepage_;
  EditTextCodec editCodec_;
  TextLayoutPainter textPainter_;
  SystemClock clock_;
  QIcon icon_;
  std::unique_ptr<Mailbox> mailbox_;
  std::unique_ptr<AttentionRefusal> attentionRefusal_;
  std::unique_ptr<TopmostKeeper> topmostKeeper_;
  // Screen signals come in bursts (a monitor added reports its geometry, its DPI and the others'
  // new places): the windows hear of them once, after a short quiet time.
  std::unique_ptr<QTimer> screensSettle_;
  std::map<std::uint64_t, Record> windows_;
  std::uint64_t nextHandle_ = 1;
  WindowOwnership ownership_;
  bool mapPending_ = false;
  ModalFrames modalFrames_;
  std::vector<std::unique_ptr<Tray>> trays_;
  // While set, TrackPopupMenu fills this menu instead of showing one.
  QMenu* exportTo_ = nullptr;

  WindowHandle capture_;
  MouseLeaveTracker leave_;
  // The window whose cursor SetCursor changes: the one the mouse is over.
  WindowHandle cursorWindow_;
  CursorShape cursorShape_ = CursorShape::kArrow;
};
