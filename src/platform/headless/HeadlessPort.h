#pragma once
// The in-memory port: windows are records, time is virtual and input is scripted, so the whole
// program runs deterministically in tests, simulations and `rssmobbit --headless`.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/VirtualClock.h"
#include "window/ModalFrames.h"
#include "window/MouseLeaveTracker.h"
#include "window/Port.h"
#include "window/WindowOwnership.h"

class HeadlessPort final : public Port {
 public:
  struct ShownMenu {
    WindowHandle owner;
    Point at;
    Menu menu;  // as shown: after the owner's kWmInitMenuPopup
    int chosen = 0;
  };
  struct TrayIcon {
    WindowHandle owner;
    int id = 0;
    MessageId callbackMessage = 0;
    std::string tip;
  };
  struct Warning {
    WindowHandle owner;
    std::string text;
  };

  HeadlessPort();
  ~HeadlessPort() override;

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
  // Exact to the millisecond, even below the shortest period.
  void SetTimerFirstAfter(WindowHandle handle, std::uintptr_t id, int firstMs) override;
  int RunModalLoop(WindowHandle handle) override;
  void EndModalLoop(WindowHandle handle, int result) override;
  // Nothing of the program waits for idle time in memory: ticks come from the virtual clock.
  void IdlePass() override {}
  void PostTask(std::function<void()> task) override { PostTaskAfter(0, std::move(task)); }
  void SetCapture(WindowHandle handle) override;
  void ReleaseCapture() override;
  WindowHandle Capture() const override { return capture_; }
  void TrackMouseLeave(WindowHandle handle) override;
  void SetCursor(CursorShape shape) override { cursorShape_ = shape; }
  Point CursorPosition() const override { return cursor_; }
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
  void OpenUrl(std::string_view url) override { urls_.emplace_back(url); }
  void WarningBox(WindowHandle owner, std::string_view text) override;
  Rect MonitorRectNearest(Point p) const override;
  Rect VirtualScreen() const override;
  double ScaleAt(Point) const override { return scale_; }
  std::unique_ptr<InstanceLock> TryLockSingleInstance(std::string_view name) override;
  const Clock& GetClock() const override { return clock_; }
  // The thread is blocked: time passes, but timers fire only at the next AdvanceTime.
  void Sleep(int ms) override { clock_.Advance(ms); }

  // --- Time and the message loop ---
  // Moves the virtual clock on by `ms`, firing each due timer at its own time, in time order (set
  // order for a tie), and handling the queued messages after each.
  void AdvanceTime(std::int64_t ms);
  std::int64_t Now() const { return clock_.Now(); }
  VirtualClock& Time() { return clock_; }
  // Handles queued messages until none is left. Inside a handler it does nothing: the loop that
  // called the handler drains the queue once the handler has returned.
  void DrainMessages();
  std::size_t PendingMessages() const { return queue_.size(); }
  // A task that joins the queue `ms` of virtual time from now (at once for 0): how results of
  // work done "elsewhere" arrive. Due at the same time as a timer, it goes first.
  void PostTaskAfter(std::int64_t ms, std::function<void()> task);
  // What a modal loop does between messages: it is called while the loop runs and returns false
  // to end the loop without a result (-1). Without one a modal loop returns once the queue is
  // empty.
  void SetModalDriver(std::function<bool()> driver) { modalDriver_ = std::move(driver); }

  // --- Scripted input; each drains the queue afterwards ---
  // The window that takes the mouse at a screen point: the nearest visible one whose picture is
  // not transparent there. Text windows let the mouse through.
  WindowHandle WindowAt(Point screen) const;
  void MoveMouse(Point screen);
  // A press elsewhere than the cursor first moves the mouse there.
  void Press(MouseButton button, Point screen);
  void Release(MouseButton button, Point screen);
  void Click(MouseButton button, Point screen);
  // A key press to the focused window, through its PreTranslateMessage; Enter in the focused
  // edit control is typed into it.
  void KeyDown(WParam virtualKey);
  // Typing into the focused edit control, one change notification per character; "\n" is the
  // Enter key and inserts CR LF.
  void TypeText(std::string_view cp932);
  // One paste: a single change notification.
  void PasteText(std::string_view cp932);
  // The user's choice in the next popup menu; a command not in that menu dismisses it.
  void ChooseMenuCommand(int id) { menuChoices_.push_back(id); }
  // The shell reporting a mouse event on a tray icon (e.g. kWmLButtonDblClk, kWmRButtonDown).
  void TrayEvent(int id, MessageId mouseMessage);

  // --- Records ---
  const HeadlessWindow* Find(WindowHandle handle) const;
  // Live windows in creation order.
  std::vector<WindowHandle> Windows() const;
  CursorShape Cursor() const { return cursorShape_; }
  WindowHandle Foreground() const { return foreground_; }
  WindowHandle FocusedWindow() const { return focus_; }
  bool EditFocused() const { return editFocused_; }
  const std::vector<ShownMenu>& Menus() const { return menus_; }
  const std::vector<TrayIcon>& TrayIcons() const { return trayIcons_; }
  const std::vector<std::string>& OpenedUrls() const { return urls_; }
  const std::vector<Warning>& Warnings() const { return warnings_; }

  // --- The screen and the process ---
  // Default: one 1920 x 1080 monitor at the origin.
  void SetMonitors(std::vector<Rect> monitors);
  // The monitors change while the program runs: every top-level window hears of it, as the
  // platform tells them.
  void ChangeMonitors(std::vector<Rect> monitors);
  // Device pixels per logical pixel on every monitor (default 1). Windows keep their logical
  // size; their pictures are `scale` times larger. Composite draws device pixels as they are.
  void SetScale(double scale) { scale_ = scale; }
  // Another copy of the program holding the lock of that name.
  void HoldLockElsewhere(std::string name) { locks_->insert(std::move(name)); }
  // Every visible layered window drawn bottom to top over a transparent virtual screen, edit
  // hosts as opaque white boxes.
  Bitmap Composite() const;
  bool WriteCompositePng(const std::string& path) const;

 private:
  struct Queued {
    WindowHandle target;
    MessageId msg;
    WParam w;
    LParam l;
    std::function<void()> task;  // set for a task, which has no window
  };
  struct DelayedTask {
    std::int64_t due;
    std::uint64_t serial;
    std::function<void()> task;
  };
  struct Timer {
    WindowHandle window;
    std::uintptr_t id;
    std::int64_t period;
    std::int64_t setAt;
    std::int64_t nextDue;
    std::uint64_t serial;
  };
  class Lock;

  // Replaces the timer (window, id), keeping its place among timers due at the same moment.
  void PutTimer(WindowHandle handle, std::uintptr_t id, std::int64_t period, std::int64_t firstDue);

  HeadlessWindow* Lookup(WindowHandle handle);
  const HeadlessWindow* Lookup(WindowHandle handle) const;
  MessageResult Dispatch(WindowHandle handle, MessageId msg, WParam w, LParam l, bool input);
  void DrainNow();
  void BringToTop(WindowHandle handle);
  bool EffectiveTopmost(const HeadlessWindow& rec) const;
  std::vector<const HeadlessWindow*> ZOrderBottomUp() const;
  Point ScreenToClientOf(WindowHandle handle, Point screen) const;
  void SendSetCursor(WindowHandle target, MessageId mouseMessage);
  void DestroyOne(WindowHandle handle);
  void ChangeFocus(WindowHandle handle, bool edit);
  void NotifyEdit(WindowHandle host, std::uint16_t code);
  void InsertText(HeadlessWindow& rec, std::string_view text);
  void MouseButtonEvent(MouseButton button, Point screen, bool down);

  VirtualClock clock_;
  std::map<std::uint64_t, std::unique_ptr<HeadlessWindow>> windows_;
  std::uint64_t nextHandle_ = 1;
  std::uint64_t nextZ_ = 1;
  std::deque<Queued> queue_;
  std::vector<Timer> timers_;
  std::vector<DelayedTask> delayedTasks_;
  std::uint64_t nextTaskSerial_ = 1;
  std::uint64_t nextTimerSerial_ = 1;
  WindowOwnership ownership_;
  ModalFrames modalFrames_;
  std::function<bool()> modalDriver_;
  // Handler nesting, and the nesting at which the innermost message loop runs: the queue is
  // drained only from a loop, never from inside a handler.
  int dispatchDepth_ = 0;
  int loopDepth_ = 0;

  Point cursor_{-1, -1};
  unsigned buttons_ = 0;
  WindowHandle capture_;
  MouseLeaveTracker leave_;
  CursorShape cursorShape_ = CursorShape::kArrow;
  WindowHandle foreground_;
  WindowHandle focus_;
  bool editFocused_ = false;

  std::deque<int> menuChoices_;
  std::vector<ShownMenu> menus_;
  std::vector<TrayIcon> trayIcons_;
  std::vector<std::string> urls_;
  std::vector<Warning> warnings_;
  std::vector<Rect> monitors_;
  double scale_ = 1.0;
  // Shared with the locks handed out, which may outlive the port.
  std::shared_ptr<std::set<std::string, std::less<>>> locks_;
};
