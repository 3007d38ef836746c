/*
 * Combines the watch's state with the do-not-disturb flag into one answer, moving the window as
 * needed.
 */
#include "app/QuietKeeper.h"

bool QuietKeeper::Refresh(bool doNotDisturb) {
  QuietWatch::State state = QuietWatch::State::kFree;
  if (watch_ != nullptr && window_.Handle()) {
    const Rect rect = window_.GetWindowRect();
    state = watch_->Now((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  const bool fullScreen = state == QuietWatch::State::kFullScreen;
  // lowered_ is set only if the window was topmost, so one the user keeps off the top is not
  // raised afterwards.
  if (fullScreen && window_.IsTopmost()) {
    window_.SetTopmost(false);
    lowered_ = true;
  } else if (!fullScreen && lowered_) {
    lowered_ = false;
    window_.SetTopmost(true);
  }
  const bool quiet = doNotDisturb || state != QuietWatch::State::kFree;
  if (quiet != quiet_) {
    quiet_ = quiet;
    trace_.Quiet(quiet);
  }
  return quiet;
}
