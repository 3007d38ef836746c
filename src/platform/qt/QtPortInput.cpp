// Mouse input, capture, leave tracking, the cursor, the focus and the edit control of the Qt
// port.
#include <QCursor>
#include <QMouseEvent>

#include "platform/qt/PeerEdit.h"
#include "platform/qt/QtPeer.h"
#include "platform/qt/QtPort.h"
#include "window/Messages.h"
#include "window/Window.h"

namespace {

// Flags name the buttons still held after the event, since Qt's buttons() leaves out the one just
// released: letting go of the left while the right is down yields kMkRButton alone.
WParam ButtonFlags(Qt::MouseButtons buttons) {
  WParam flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMkLButton;
  if (buttons & Qt::RightButton) flags |= kMkRButton;
  return flags;
}

}  // namespace

void QtPort::OnPeerMouse(WindowHandle handle, QMouseEvent& event, MessageId msg) {
  const Record* rec = Lookup(handle);
  if (!rec) return;
  const QPoint global = event.globalPosition().toPoint();
  // While a capture is held, its window gets the mouse wherever the pointer is, and both the shape
  // test and the cursor request are skipped.
  WindowHandle target = capture_ ? capture_ : handle;
  if (!capture_) {
    // The input shape keeps the mouse off transparent pixels on X11; where the platform has no
    // shapes (the offscreen one of the tests) the same rule is applied here.
    if (!rec->peer->TakesMouseAt(rec->peer->mapFromGlobal(global))) return;
    // Set before the dispatch, because a handler that calls SetCursor changes the cursor of this
    // window.
    cursorWindow_ = target;
    // The low word of lParam carries the hit-test code and the high word the mouse message that
    // prompted the request.
    const MessageResult set = Dispatch(
        target, kWmSetCursor, static_cast<WParam>(target.value),
        static_cast<LParam>(MakeWParam(kHtClient, static_cast<std::uint16_t>(msg))), false);
    if (set.useDefault) SetCursor(CursorShape::kArrow);
  }
  // Looked up afresh: the kWmSetCursor handler may have destroyed the window, and rec must not be
  // used after that.
  const Record* targetRec = Lookup(target);
  if (!targetRec) return;
  // Measured from the target's corner, not the peer that got the event, so a captured drag can
  // give negative values: pointer at (150, 90), window at (200, 80), result (-50, 10).
  const QPoint client = global - targetRec->peer->geometry().topLeft();
  Dispatch(target, msg, ButtonFlags(event.buttons()), MakePointLParam({client.x(), client.y()}),
           true);
}

bool QtPort::UnderCursor(WindowHandle handle) const {
  const Record* rec = Lookup(handle);
  return rec && rec->peer->isVisible() &&
         rec->peer->TakesMouseAt(rec->peer->mapFromGlobal(QCursor::pos()));
}

void QtPort::OnPeerLeave(WindowHandle handle) { leave_.Left(handle); }

void QtPort::TrackMouseLeave(WindowHandle handle) {
  if (Lookup(handle)) leave_.Track(handle);
}

void QtPort::SetCapture(WindowHandle handle) {
  Record* rec = Lookup(handle);
  if (!rec) return;
  // The previous holder lets go of its grab before the new one takes it; capturing again for the
  // same window skips this.
  if (capture_ && capture_ != handle) {
    if (Record* old = Lookup(capture_)) old->peer->releaseMouse();
  }
  capture_ = handle;
  rec->peer->grabMouse();
}

void QtPort::ReleaseCapture() {
  if (Record* rec = Lookup(capture_)) rec->peer->releaseMouse();
  // Cleared even if the capturing window is already gone, and before the leave check, which thus
  // runs with no capture in force.
  capture_ = {};
  leave_.Check();
}

void QtPort::SetCursor(CursorShape shape) {
  // Remembered even when cursorWindow_ no longer exists; ApplyCursor then changes nothing.
  cursorShape_ = shape;
  ApplyCursor();
}

void QtPort::ApplyCursor() {
  Record* rec = Lookup(cursorWindow_);
  if (!rec) return;
  const Qt::CursorShape wanted =
      cursorShape_ == CursorShape::kHand ? Qt::PointingHandCursor : Qt::ArrowCursor;
  // Every mouse move asks again; only a real change goes to the X server.
  if (rec->peer->cursor().shape() != wanted) rec->peer->setCursor(wanted);
}

Point QtPort::CursorPosition() const {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void QtPort::OnPeerKey(WindowHandle handle, WParam virtualKey) {
  Dispatch(handle, kWmKeyDown, virtualKey, 0, true);
}

void QtPort::SetFocus(WindowHandle handle) {
  Record* rec = Lookup(handle);
  // A text overlay is refused here, so asking for it leaves the focus where it was.
  if (!rec || rec->kind == WindowKind::kTextOverlay) return;
  rec->peer->activateWindow();
  rec->peer->setFocus(Qt::OtherFocusReason);
}

void QtPort::CreateEdit(WindowHandle host, int controlId, const Rect& client) {
  Record* rec = Lookup(host);
  if (!rec || rec->kind != WindowKind::kEditHost) return;
  rec->peer->CreateEdit(controlId, QRect(client.left, client.top, client.Width(), client.Height()));
}

void QtPort::SetEditText(WindowHandle host, std::string_view text) {
  const Record* rec = Lookup(host);
  if (rec && rec->peer->Edit()) rec->peer->Edit()->SetTextQuietly(editCodec_.ToEditor(text));
}

std::string QtPort::EditText(WindowHandle host) const {
  const Record* rec = Lookup(host);
  if (!rec || !rec->peer->Edit()) return {};
  return editCodec_.FromEditor(rec->peer->Edit()->toPlainText());
}

void QtPort::SetEditSelection(WindowHandle host, int start, int end) {
  const Record* rec = Lookup(host);
  if (!rec || !rec->peer->Edit()) return;
  PeerEdit& edit = *rec->peer->Edit();
  // The caller counts bytes while the editor counts its own positions, so both ends are converted
  // against the text it holds now.
  const QString text = edit.toPlainText();
  edit.SelectQuietly(editCodec_.PositionOfByte(text, start), editCodec_.PositionOfByte(text, end));
}

void QtPort::ScrollEditCaret(WindowHandle host) {
  const Record* rec = Lookup(host);
  if (rec && rec->peer->Edit()) rec->peer->Edit()->ensureCursorVisible();
}

void QtPort::FocusEdit(WindowHandle host) {
  const Record* rec = Lookup(host);
  if (!rec || !rec->peer->Edit()) return;
  rec->peer->activateWindow();
  rec->peer->Edit()->setFocus(Qt::OtherFocusReason);
}

void QtPort::OnEditChanged(WindowHandle host) {
  const Record* rec = Lookup(host);
  if (!rec || !rec->peer->Edit()) return;
  // Sent synchronously, so the host has handled the change when this returns. The control id sits
  // in the low word, cut to 16 bits, and the notification code in the high word.
  Send(host, kWmCommand,
       MakeWParam(static_cast<std::uint16_t>(rec->peer->EditControlId()), kEnChange), 0);
}

void QtPort::OnEditFocus(WindowHandle host, bool focused) {
  const Record* rec = Lookup(host);
  if (!rec || !rec->peer->Edit()) return;
  Send(host, kWmCommand,
       MakeWParam(static_cast<std::uint16_t>(rec->peer->EditControlId()),
                  focused ? kEnSetFocus : kEnKillFocus),
       0);
}
