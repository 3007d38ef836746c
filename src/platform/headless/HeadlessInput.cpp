// Scripted mouse and keyboard input, focus and the edit control of the headless port.
#include <algorithm>

#include "platform/headless/HeadlessPort.h"
#include "text/ShiftJis.h"
#include "window/Messages.h"
#include "window/Window.h"

// The order comes bottom to top, so walking it in reverse makes the first hit the topmost window.
// An edit host takes the mouse anywhere in its rect, whatever its picture holds.
WindowHandle HeadlessPort::WindowAt(Point screen) const {
  auto order = ZOrderBottomUp();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const HeadlessWindow& rec = **it;
    if (!rec.visible || rec.kind == WindowKind::kTextOverlay) continue;
    if (!rec.rect.Contains(screen.x, screen.y)) continue;
    if (rec.kind == WindowKind::kEditHost) return rec.handle;
    // A layered window takes the mouse only where its picture is not fully transparent.
    const int px = static_cast<int>((screen.x - rec.rect.left) * scale_);
    // Screen points are logical and pictures are in device pixels: at scale 2 a point 10 to the
    // right of the window's left edge tests pixel column 20. Move can make the rect larger than
    // the picture, so a point without a pixel has to be ruled out before the row is read.
    const int py = static_cast<int>((screen.y - rec.rect.top) * scale_);
    if (px < rec.picture.Width() && py < rec.picture.Height() &&
        rec.picture.Row(py)[px * 4 + 3] != 0) {
      return rec.handle;
    }
  }
  return {};
}

// The target handle goes in wParam; the hit code, here always the client area, and the mouse
// message share lParam. A handler that leaves this to the default gets the arrow, set in Dispatch.
void HeadlessPort::SendSetCursor(WindowHandle target, MessageId mouseMessage) {
  Dispatch(target, kWmSetCursor, static_cast<WParam>(target.value),
           static_cast<LParam>(MakeWParam(kHtClient, static_cast<std::uint16_t>(mouseMessage))),
           false);
}

void HeadlessPort::TrackMouseLeave(WindowHandle handle) {
  if (Lookup(handle)) leave_.Track(handle);
}

void HeadlessPort::SetCapture(WindowHandle handle) {
  if (Lookup(handle)) capture_ = handle;
}

// The mouse may have ended up over another window during the capture, so the tracked window is
// checked now and not only at the next movement.
void HeadlessPort::ReleaseCapture() {
  capture_ = {};
  leave_.Check();
}

// cursor_ has to change before the check, because the test given to leave_ looks up the window
// under cursor_. With a capture the client point may lie outside the window: left edge 100 and
// cursor 90 give x = -10.
void HeadlessPort::MoveMouse(Point screen) {
  cursor_ = screen;
  leave_.Check();
  WindowHandle target = capture_ ? capture_ : WindowAt(screen);
  if (target) {
    if (!capture_) SendSetCursor(target, kWmMouseMove);
    Dispatch(target, kWmMouseMove, buttons_, MakePointLParam(ScreenToClientOf(target, screen)),
             true);
  }
  DrainMessages();
}

void HeadlessPort::MouseButtonEvent(MouseButton button, Point screen, bool down) {
  if (!(cursor_ == screen)) MoveMouse(screen);
  const bool left = button == MouseButton::kLeft;
  const unsigned bit = left ? kMkLButton : kMkRButton;
  const MessageId msg =
      left ? (down ? kWmLButtonDown : kWmLButtonUp) : (down ? kWmRButtonDown : kWmRButtonUp);
  // The button state changes before the message is built, so a button-down message carries its own
  // bit and a button-up message no longer does.
  if (down) {
    buttons_ |= bit;
  } else {
    buttons_ &= ~bit;
  }
  // Looked up only after the move above, whose handlers may have shown, closed or captured a
  // window.
  WindowHandle target = capture_ ? capture_ : WindowAt(screen);
  if (target) {
    if (!capture_) SendSetCursor(target, msg);
    // Looked up after the cursor message, whose handler may have destroyed the target. The edit
    // control gains the focus before the press itself is delivered.
    const HeadlessWindow* rec = Lookup(target);
    if (down && rec && rec->edit) ChangeFocus(target, true);
    Dispatch(target, msg, buttons_, MakePointLParam(ScreenToClientOf(target, screen)), true);
  }
  DrainMessages();
}

void HeadlessPort::Press(MouseButton button, Point screen) {
  MouseButtonEvent(button, screen, true);
}

void HeadlessPort::Release(MouseButton button, Point screen) {
  MouseButtonEvent(button, screen, false);
}

// The release finds its target anew, so if the press handler closed the window or took the
// capture, the two halves go to different windows.
void HeadlessPort::Click(MouseButton button, Point screen) {
  Press(button, screen);
  Release(button, screen);
}

Point HeadlessPort::ScreenToClientOf(WindowHandle handle, Point screen) const {
  Rect r = WindowRect(handle);
  return {screen.x - r.left, screen.y - r.top};
}

void HeadlessPort::KeyDown(WParam virtualKey) {
  // The multi-line field wants Enter for itself: it never reaches the dialog as OK.
  if (virtualKey == kVkReturn && editFocused_) {
    TypeText("\n");
    return;
  }
  if (focus_) Dispatch(focus_, kWmKeyDown, virtualKey, 0, true);
  DrainMessages();
}

// Focus goes to the window itself, so an edit control in that same window loses it and reports
// kEnKillFocus.
void HeadlessPort::SetFocus(WindowHandle handle) { ChangeFocus(handle, false); }

void HeadlessPort::FocusEdit(WindowHandle host) {
  const HeadlessWindow* rec = Lookup(host);
  if (rec && rec->edit) ChangeFocus(host, true);
}

// Focus is the pair of window and edit flag; asking for the pair already held sends nothing. Both
// fields are stored before the notifications, so a handler that asks for the focus sees the new
// state.
void HeadlessPort::ChangeFocus(WindowHandle handle, bool edit) {
  if (!Lookup(handle)) return;
  if (focus_ == handle && editFocused_ == edit) return;
  WindowHandle old = focus_;
  bool oldEdit = editFocused_;
  focus_ = handle;
  editFocused_ = edit;
  // The control tells its host, at once, as the platform's edit control does.
  if (old && oldEdit) NotifyEdit(old, kEnKillFocus);
  if (edit) NotifyEdit(handle, kEnSetFocus);
}

// Sent, not posted: the host has handled the notification when this returns. The control id is the
// low word and the code the high word of wParam.
void HeadlessPort::NotifyEdit(WindowHandle host, std::uint16_t code) {
  const HeadlessWindow* rec = Lookup(host);
  if (!rec || !rec->edit) return;
  Send(host, kWmCommand, MakeWParam(static_cast<std::uint16_t>(rec->edit->controlId), code), 0);
}

// Calling this again for the same host replaces the control, dropping its text, selection and
// scroll count.
void HeadlessPort::CreateEdit(WindowHandle host, int controlId, const Rect& client) {
  HeadlessWindow* rec = Lookup(host);
  if (!rec || rec->kind != WindowKind::kEditHost) return;
  rec->edit.emplace();
  rec->edit->controlId = controlId;
  rec->edit->client = client;
}

void HeadlessPort::SetEditText(WindowHandle host, std::string_view text) {
  HeadlessWindow* rec = Lookup(host);
  if (!rec || !rec->edit) return;
  rec->edit->text = std::string(text);
  // Setting the text puts the caret at the start and reports no change.
  rec->edit->selectionStart = rec->edit->selectionEnd = 0;
}

std::string HeadlessPort::EditText(WindowHandle host) const {
  const HeadlessWindow* rec = Lookup(host);
  return rec && rec->edit ? rec->edit->text : std::string();
}

// Offsets count bytes, not characters, and a negative one means the end of the text. With "abcd",
// (0, -1) selects 0 to 4, (3, 1) becomes 1 to 3 and (9, 9) puts the caret at 4.
void HeadlessPort::SetEditSelection(WindowHandle host, int start, int end) {
  HeadlessWindow* rec = Lookup(host);
  if (!rec || !rec->edit) return;
  const int length = static_cast<int>(rec->edit->text.size());
  auto clamp = [&](int v) { return v < 0 ? length : std::min(v, length); };
  start = clamp(start);
  end = clamp(end);
  rec->edit->selectionStart = std::min(start, end);
  rec->edit->selectionEnd = std::max(start, end);
}

void HeadlessPort::ScrollEditCaret(WindowHandle host) {
  HeadlessWindow* rec = Lookup(host);
  if (rec && rec->edit) ++rec->edit->caretScrolls;
}

// The caller must have checked that rec.edit is set. The selection is replaced and the caret lands
// behind the new text: "abcd" with 1 to 3 selected and "X" inserted gives "aXd" and caret 2.
void HeadlessPort::InsertText(HeadlessWindow& rec, std::string_view text) {
  HeadlessEdit& edit = *rec.edit;
  edit.text.replace(static_cast<std::size_t>(edit.selectionStart),
                    static_cast<std::size_t>(edit.selectionEnd - edit.selectionStart), text);
  edit.selectionStart = edit.selectionEnd = edit.selectionStart + static_cast<int>(text.size());
}

void HeadlessPort::TypeText(std::string_view cp932) {
  for (std::size_t pos = 0; pos < cp932.size();) {
    std::size_t length = shiftjis::CharLength(cp932, pos);
    std::string_view ch = cp932.substr(pos, length);
    pos += length;
    // Looked up for each character, because the change handler may close the window or move the
    // focus; the rest of the text is then dropped.
    HeadlessWindow* rec = editFocused_ ? Lookup(focus_) : nullptr;
    if (!rec || !rec->edit) return;
    InsertText(*rec, ch == "\n" ? std::string_view("\r\n") : ch);
    NotifyEdit(rec->handle, kEnChange);
    DrainMessages();
  }
}

// Unlike typing, a paste inserts its bytes unchanged: a lone "\n" stays as it is.
void HeadlessPort::PasteText(std::string_view cp932) {
  HeadlessWindow* rec = editFocused_ ? Lookup(focus_) : nullptr;
  if (!rec || !rec->edit) return;
  InsertText(*rec, cp932);
  NotifyEdit(rec->handle, kEnChange);
  DrainMessages();
}

void HeadlessPort::TrayEvent(int id, MessageId mouseMessage) {
  for (const TrayIcon& icon : trayIcons_) {
    if (icon.id == id) {
      Post(icon.owner, icon.callbackMessage, static_cast<WParam>(id),
           static_cast<LParam>(mouseMessage));
      break;
    }
  }
  // Handlers run only here, after the loop, so one that adds or removes an icon cannot disturb the
  // iteration over trayIcons_.
  DrainMessages();
}
