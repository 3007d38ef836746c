#include "app/SettingsKeeper.h"

#include <utility>

#include "app/SettingsWindow.h"
#include "behaviour/MascotBehaviour.h"

SettingsKeeper::SettingsKeeper(const SettingsFile& file, Report report, Written written)
    : file_(file), report_(std::move(report)), written_(std::move(written)) {}

bool SettingsKeeper::Keep(const RememberedState& remembered, const SettingsWindow& window) {
  // Compared in place: no copy of the answered questions unless something changed.
  if (last_ && last_->lastNewsDate == remembered.lastNewsDate &&
      last_->lastBlogDate == remembered.lastBlogDate &&
      last_->lastTimelineDate == remembered.lastTimelineDate &&
      last_->topmost == window.IsTopmost() && last_->sizeName == window.SizeName() &&
      last_->doNotDisturb == window.DoNotDisturb() &&
      last_->answeredQuestions == remembered.answeredQuestions) {
    return lastWritten_;
  }
  return Write(SettingsFile::Collect(remembered, window));
}

bool SettingsKeeper::Flush(const Settings& now) { return Write(now); }

bool SettingsKeeper::Write(const Settings& now) {
  // Remembered before the report: a failed write is tried again on the next change, not on every
  // tick, and the report's own message loop cannot start a second one.
  last_ = now;
  const std::optional<std::string> failure = file_.Write(now);
  lastWritten_ = !failure;
  if (!failure) {
    failureReported_ = false;
    if (written_) written_();
    return true;
  }
  if (!failureReported_) {
    failureReported_ = true;
    if (report_) report_(*failure);
  }
  return false;
}
