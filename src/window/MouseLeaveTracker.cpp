/*
 * Holds at most one window waiting for its leave message. Track arms it, Check and Left end in
 * Report, which disarms and posts, and Forget disarms silently.
 */
#include "window/MouseLeaveTracker.h"

#include "window/Messages.h"
#include "window/Port.h"

MouseLeaveTracker::MouseLeaveTracker(Port& port, StillInside stillInside)
    : port_(port), stillInside_(std::move(stillInside)) {}

void MouseLeaveTracker::Track(WindowHandle handle) {
  tracked_ = handle;
  Check();
}

void MouseLeaveTracker::Check() {
  // During a capture the request stays armed, so a later Check can still report the leave.
  if (!tracked_ || port_.Capture() == tracked_) return;
  if (stillInside_(tracked_)) return;
  Report();
}

void MouseLeaveTracker::Left(WindowHandle handle) {
  if (tracked_ != handle || port_.Capture() == handle) return;
  Report();
}

void MouseLeaveTracker::Forget(WindowHandle handle) {
  if (tracked_ == handle) tracked_ = {};
}

void MouseLeaveTracker::Report() {
  // Cleared first: the post may run a handler that tracks again.
  const WindowHandle left = tracked_;
  tracked_ = {};
  port_.Post(left, kWmMouseLeave, 0, 0);
}
