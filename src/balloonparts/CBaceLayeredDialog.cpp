/*
 * Shows a drawable in a layered popup and forwards mouse events to callbacks that the creator may
 * leave empty. Creation moves the window to the public rectangle and draws it; later changes to
 * the rectangle show only after Present. Window destruction drops the mouse callbacks, while
 * onDestroy waits for the destructor.
 */
#include "balloonparts/CBaceLayeredDialog.h"

// The deleter captures the constructor's argument, so assigning another drawable later does not
// change which one is deleted.
CBaceLayeredDialog::CBaceLayeredDialog(Port& port, IDrawAble* drawable, int left, int top,
                                       int right, int bottom)
    : LayeredDialog(port),
      onDestroy([drawable] { delete drawable; }),
      left(left),
      top(top),
      right(right),
      bottom(bottom),
      drawable(drawable) {}

CBaceLayeredDialog::~CBaceLayeredDialog() {
  if (onDestroy) onDestroy();
}

bool CBaceLayeredDialog::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kLayeredPopup, owner, true);
}

void CBaceLayeredDialog::Present() {
  if (drawable != nullptr) {
    LayeredDialog::Present(*drawable, *this, right - left, bottom - top, left, top);
  }
}

bool CBaceLayeredDialog::OnInitDialog() {
  ShowWindow(true);
  MoveWindow(left, top, right - left, bottom - top);
  Present();
  return true;
}

void CBaceLayeredDialog::OnLButtonDown(unsigned flags, Point point) {
  if (onLButtonDown) onLButtonDown(flags, point);
  Default();
}

bool CBaceLayeredDialog::OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) {
  // Without a callback the default handling picks the cursor; with one, true reports the cursor as
  // set.
  if (!onSetCursor) {
    Default();
    return false;
  }
  onSetCursor(window, hitTest, message);
  return true;
}

void CBaceLayeredDialog::OnMouseMove(unsigned flags, Point point) {
  if (onMouseMove) onMouseMove(flags, point);
  // A piece that does nothing on leaving does not ask to be told.
  if (onMouseLeave) TrackMouseLeave();
}

void CBaceLayeredDialog::OnMouseLeave() {
  if (onMouseLeave) onMouseLeave();
}

void CBaceLayeredDialog::OnDestroy() {
  // The callbacks capture the balloon; none may run once the piece is going.
  onLButtonDown = nullptr;
  // onDestroy must stay set here, or the destructor would not free the drawable.
  onMouseMove = nullptr;
  onMouseLeave = nullptr;
  Default();
}
