/*
 * Passes window operations to the Port by handle and turns the port's messages into calls of
 * virtual handlers. Create obtains the handle and sends kWmInitDialog; HandleMessage clears it
 * again at kWmNcDestroy, and without a handle the calls that need a peer are skipped. A handler
 * may delete its own window, so code that goes on to use members after running handlers keeps a
 * copy of alive_ and tests it first.
 */
#include "window/Window.h"

#include <vector>

#include "window/Messages.h"

Window::Window(Port& port) : port_(port) {}

Window::~Window() {
  if (handle_) port_.DestroyPeer(handle_);
  *alive_ = false;
}

bool Window::Create(WindowKind kind, WindowHandle owner, bool visible) {
  if (handle_) return false;
  handle_ = port_.CreatePeer(*this, owner, kind);
  if (!handle_) return false;
  // The copied shared_ptr keeps the flag readable after the object is gone. Below, it has to be
  // tested before handle_, which is a member.
  auto alive = alive_;
  SendMessage(kWmInitDialog);
  // OnInitDialog may have destroyed the window; then there is nothing left to show.
  if (!*alive || !handle_) return false;
  if (visible) ShowWindow(true);
  return true;
}

bool Window::Create(WindowKind kind, const Window* owner, bool visible) {
  return Create(kind, owner ? owner->Handle() : WindowHandle{}, visible);
}

// The -1 also covers an OnInitDialog that destroyed the window, since Create then returns false.
int Window::DoModal(WindowKind kind, WindowHandle owner) {
  auto alive = alive_;
  if (!Create(kind, owner, true)) return -1;
  modal_ = true;
  int result = port_.RunModalLoop(handle_);
  // The result is a local, so it can still be returned when a handler deleted the window during
  // the loop.
  if (!*alive) return result;
  modal_ = false;
  DestroyWindow();
  return result;
}

void Window::DestroyWindow() {
  if (handle_) port_.DestroyPeer(handle_);
}

// Ending the loop does not destroy the peer: DoModal does that once RunModalLoop has returned. A
// modeless window keeps its handle and can be shown again.
void Window::EndDialog(int result) {
  if (!handle_) return;
  if (modal_) {
    port_.EndModalLoop(handle_, result);
  } else {
    port_.Show(handle_, false);
  }
}

WindowHandle Window::Owner() const { return handle_ ? port_.OwnerOf(handle_) : WindowHandle{}; }

bool Window::PostMessage(MessageId msg, WParam w, LParam l) {
  return handle_ && port_.Post(handle_, msg, w, l);
}

// A result of 0 can mean either that there is no peer or that the handler answered 0.
LResult Window::SendMessage(MessageId msg, WParam w, LParam l) {
  return handle_ ? port_.Send(handle_, msg, w, l) : 0;
}

void Window::SetTimer(std::uintptr_t id, int periodMs) {
  if (handle_) port_.SetTimer(handle_, id, periodMs);
}

void Window::SetTimerFirstAfter(std::uintptr_t id, int firstMs) {
  if (handle_) port_.SetTimerFirstAfter(handle_, id, firstMs);
}

void Window::KillTimer(std::uintptr_t id) {
  if (handle_) port_.KillTimer(handle_, id);
}

Rect Window::GetWindowRect() const { return handle_ ? port_.WindowRect(handle_) : Rect{}; }

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
  // The port takes edges, not a size: x 100 with width 270 gives right 370.
  if (handle_) port_.Move(handle_, Rect{x, y, x + width, y + height}, repaint);
}

void Window::ShowWindow(bool visible) {
  if (handle_) port_.Show(handle_, visible);
}

bool Window::IsWindowVisible() const { return handle_ && port_.IsVisible(handle_); }

void Window::SetTopmost(bool topmost) {
  if (handle_) port_.SetTopmost(handle_, topmost);
}

bool Window::IsTopmost() const { return handle_ && port_.IsTopmost(handle_); }

void Window::SetForegroundWindow() {
  if (handle_) port_.SetForeground(handle_);
}

void Window::SetCapture() {
  if (handle_) port_.SetCapture(handle_);
}

// Capture held by another window is left alone.
void Window::ReleaseCapture() {
  if (handle_ && port_.Capture() == handle_) port_.ReleaseCapture();
}

void Window::TrackMouseLeave() {
  if (handle_) port_.TrackMouseLeave(handle_);
}

void Window::SetFocus() {
  if (handle_) port_.SetFocus(handle_);
}

Point Window::ClientToScreen(Point client) const {
  Rect r = GetWindowRect();
  return {client.x + r.left, client.y + r.top};
}

int Window::TrackPopupMenu(Menu& menu, Point screen) {
  if (!handle_) return 0;
  auto alive = alive_;
  int command = port_.TrackPopupMenu(handle_, menu, screen);
  // A command of 0 posts nothing. The high word is 0, so OnCommand sees code 0, which it requires
  // for OK and Cancel.
  if (command != 0 && *alive) {
    PostMessage(kWmCommand, MakeWParam(static_cast<std::uint16_t>(command), 0), 0);
  }
  return command;
}

// Walks the ownership tree with an explicit stack. Each window is shifted from its own current
// rectangle, so this relies on Port::Move leaving owned windows where they are; otherwise they
// would shift twice.
void Window::OffsetWithOwned(Port& port, WindowHandle handle, int dx, int dy) {
  if (!handle || (dx == 0 && dy == 0)) return;
  std::vector<WindowHandle> pending{handle};
  while (!pending.empty()) {
    const WindowHandle h = pending.back();
    pending.pop_back();
    const Rect r = port.WindowRect(h);
    port.Move(h, Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, true);
    for (WindowHandle owned : port.OwnedWindows(h)) pending.push_back(owned);
  }
}

MessageResult Window::DeliverInput(MessageId msg, WParam w, LParam l) {
  auto alive = alive_;
  if (PreTranslateMessage(msg, w, l)) return {};
  // PreTranslateMessage may run handlers that delete this object, even when it returns false.
  if (!*alive) return {};
  return HandleMessage(msg, w, l);
}

bool Window::PreTranslateMessage(MessageId msg, WParam w, LParam) {
  if (msg != kWmKeyDown) return false;
  if (w == kVkReturn) {
    // Code 0 makes this look like a button press, so OnCommand routes it to OnOK. Nothing of the
    // object is used after the send, as OnOK may delete it.
    SendMessage(kWmCommand, MakeWParam(kIdOk, 0), 0);
    return true;
  }
  if (w == kVkEscape) {
    SendMessage(kWmCommand, MakeWParam(kIdCancel, 0), 0);
    return true;
  }
  return false;
}

// Only marks the innermost message's frame; the port learns of it from HandleMessage's return
// value. Outside a message there is no frame and the call does nothing.
void Window::Default() {
  if (frame_) frame_->useDefault = true;
}

// Handlers can send further messages, so calls nest. Each has its own Frame on the stack: if
// OnTimer sends kWmCommand and OnCommand calls Default, only the command's frame is marked, and
// the timer's is current again afterwards.
MessageResult Window::HandleMessage(MessageId msg, WParam w, LParam l) {
  Frame frame;
  Frame* outer = frame_;
  frame_ = &frame;
  auto alive = alive_;
  auto flags = static_cast<unsigned>(w);
  LResult result = 0;

  switch (msg) {
    case kWmInitDialog:
      result = OnInitDialog() ? 1 : 0;
      break;
    case kWmTimer:
      OnTimer(static_cast<std::uintptr_t>(w));
      break;
    case kWmLButtonDown:
      OnLButtonDown(flags, PointFromLParam(l));
      break;
    case kWmLButtonUp:
      OnLButtonUp(flags, PointFromLParam(l));
      break;
    case kWmLButtonDblClk:
      OnLButtonDblClk(flags, PointFromLParam(l));
      break;
    case kWmRButtonDown:
      OnRButtonDown(flags, PointFromLParam(l));
      break;
    case kWmRButtonUp:
      OnRButtonUp(flags, PointFromLParam(l));
      break;
    case kWmMouseMove:
      OnMouseMove(flags, PointFromLParam(l));
      break;
    case kWmMouseLeave:
      OnMouseLeave();
      break;
    case kWmSetCursor: {
      WindowHandle under{static_cast<std::uint64_t>(w)};
      auto bits = static_cast<std::uintptr_t>(l);
      result = OnSetCursor(under, LowWord(bits), HighWord(bits)) ? 1 : 0;
      break;
    }
    case kWmKeyDown:
      OnKeyDown(w, l);
      break;
    case kWmCommand:
      OnCommand(LowWord(w), HighWord(w));
      break;
    case kWmInitMenuPopup:
      // The word carries a Menu pointer, so the menu must outlive this call; the handler changes
      // that very object.
      if (w != 0) OnInitMenuPopup(*reinterpret_cast<Menu*>(w), LowWord(static_cast<WParam>(l)));
      break;
    case kWmExitSizeMove:
      OnExitSizeMove();
      break;
    case kWmClose:
      OnClose();
      break;
    case kWmDestroy:
      OnDestroy();
      break;
    case kWmQueryEndSession:
      result = OnQueryEndSession() ? 1 : 0;
      break;
    case kWmEndSession:
      OnEndSession(w != 0);
      break;
    case kWmDisplayChange:
      OnDisplayChange();
      break;
    case kWmNcDestroy:
      // Cleared before PostNcDestroy, so window calls made there find no peer. frame_ is restored
      // here because the object may not exist afterwards.
      handle_ = {};
      modal_ = false;
      frame_ = outer;
      // May delete this object: nothing of it is touched afterwards.
      PostNcDestroy();
      return {0, false};
    default:
      if (msg >= kWmUser) {
        result = OnUserMessage(msg, w, l);
      } else {
        Default();
      }
      break;
  }

  // Without the restore, frame_ would point at a dead stack frame; without the test, this would
  // write into a deleted object. The return uses locals only.
  if (*alive) frame_ = outer;
  return {result, frame.useDefault};
}

// The base handlers just request the platform's handling, so an override that does not call
// Default or its base suppresses it.
void Window::OnTimer(std::uintptr_t) { Default(); }
void Window::OnLButtonDown(unsigned, Point) { Default(); }
void Window::OnLButtonUp(unsigned, Point) { Default(); }
void Window::OnLButtonDblClk(unsigned, Point) { Default(); }
void Window::OnRButtonDown(unsigned, Point) { Default(); }
void Window::OnRButtonUp(unsigned, Point) { Default(); }
void Window::OnMouseMove(unsigned, Point) { Default(); }
void Window::OnMouseLeave() { Default(); }

bool Window::OnSetCursor(WindowHandle, unsigned, MessageId) {
  Default();
  return false;
}

void Window::OnKeyDown(WParam, LParam) { Default(); }

void Window::OnCommand(std::uint16_t id, std::uint16_t code) {
  // Only buttons and menus send OK and Cancel; a control's notification reusing the id does not.
  if (code == 0 && id == kIdOk) {
    OnOK();
  } else if (code == 0 && id == kIdCancel) {
    OnCancel();
  } else {
    Default();
  }
}

void Window::OnInitMenuPopup(Menu&, int) { Default(); }
void Window::OnExitSizeMove() { Default(); }

// A dialog treats closing as Cancel.
void Window::OnClose() { OnCancel(); }

void Window::OnDestroy() { Default(); }

bool Window::OnQueryEndSession() {
  Default();
  return true;
}

void Window::OnEndSession(bool) { Default(); }
void Window::OnDisplayChange() { Default(); }

LResult Window::OnUserMessage(MessageId, WParam, LParam) {
  Default();
  return 0;
}

// The id becomes DoModal's result, so callers can compare it with kIdOk or kIdCancel.
void Window::OnOK() { EndDialog(kIdOk); }
void Window::OnCancel() { EndDialog(kIdCancel); }
