/*
 * Shows a page button at a side edge of its owner and posts a page-turn message to that owner when
 * pressed. Hovering switches size_ between two values, and Place then recomputes the rectangle and
 * redraws the image. The rectangle is centred on a fixed point, so growing does not shift the
 * arrow: with the owner's right edge at 500, its left goes from 480 to 475.
 */
#include "balloonparts/CArrow.h"

#include "balloonparts/BalloonLayout.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace {
constexpr int kNormalSize = 40;
constexpr int kHoveredSize = 50;
}  // namespace

CArrow::CArrow(Port& port, const SkinServices& services, int direction)
    : LayeredDialog(port),
      image_(services.resources, services.png,
             std::string(direction == 1 ? literals::kImageRightButton : literals::kImageLeftButton),
             0),
      direction_(direction) {}

bool CArrow::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kLayeredPopup, owner, true);
}

bool CArrow::OnInitDialog() {
  ShowWindow(true);
  Rect r = balloonlayout::ArrowRect(GetPort().WindowRect(Owner()), direction_, size_);
  MoveWindow(r.left, r.top, size_, size_);
  Place();
  return true;
}

void CArrow::Place() {
  Rect r = balloonlayout::ArrowRect(GetPort().WindowRect(Owner()), direction_, size_);
  LayeredDialog::Present(image_, *this, size_, size_, r.left, r.top);
}

void CArrow::OnMouseMove(unsigned, Point) {
  // Mouse moves repeat while hovering, so the image is redrawn only when the size changes.
  if (size_ != kHoveredSize) {
    size_ = kHoveredSize;
    Place();
  }
  // Asked for on every move; without it OnMouseLeave would not come to shrink the arrow.
  TrackMouseLeave();
  Default();
}

void CArrow::OnMouseLeave() {
  size_ = kNormalSize;
  Place();
  Default();
}

bool CArrow::OnSetCursor(WindowHandle, unsigned, MessageId) {
  GetPort().SetCursor(CursorShape::kHand);
  return true;
}

void CArrow::OnLButtonDown(unsigned, Point) {
  GetPort().Post(Owner(), direction_ == 1 ? UM_RIGHT_ARROW : UM_LEFT_ARROW, 0, 0);
  Default();
}
