// The ticks the main window may sleep through: what a tick does while nothing happens is known
// in advance (one idle roll, the pose countdown), so they can be accounted for afterwards.
#include <algorithm>

#include "behaviour/IdleRoll.h"
#include "behaviour/MascotBehaviour.h"
#include "skin/AnimationType.h"

namespace {

// Even with nothing due, the window wakes once a minute and plans again.
constexpr int kMaxTicksAhead = 1800;
constexpr int kQuietRecheckMs = 1000;

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The animations whose end opens a balloon.
bool IsPresenting(int type) { return type == PRINT || type == QUESTION || type == REVERENCE; }

}  // namespace

int MascotBehaviour::TicksUntilDue(int tickMs, int sinceBeatMs) const {
  // A read in flight: its result comes back between ticks and the next tick takes it up.
  if (tickMs <= 0 || ReadInFlight() || skin_.IsSwitching() || dragging_ || balloons_.HasBalloon() ||
      balloons_.HasThankYouBalloon()) {
    return 1;
  }
  const bool visible = window_.IsVisible();
  // While the user must not be interrupted, what waits for that to end is looked at again about
  // once a second: the window does not wake at every tick of a full-screen film.
  const int quietRecheck = static_cast<int>(CeilDiv(kQuietRecheckMs, tickMs));
  // A finished animation is left at the next tick; the history's sleep opens its balloon there.
  if (visible && skin_.CurrentType() == SLEEPING) return 1;
  if (visible && skin_.IsFinished()) {
    const bool presenting = IsPresenting(skin_.CurrentType()) && currentItem_ != nullptr;
    return presenting && window_.IsQuiet() ? quietRecheck : 1;
  }

  std::int64_t due = kMaxTicksAhead;
  // Counted from the beat: the frame's time began when it was drawn, after the beat, so the
  // beat that would come just before its end must not be taken for it.
  const std::int64_t frameMs = skin_.MillisecondsToFrameDue();
  if (frameMs >= 0) {
    due = std::min(due, std::max<std::int64_t>(1, CeilDiv(frameMs + sinceBeatMs, tickMs)));
  }
  if (!RollsWhileStanding()) return static_cast<int>(due);
  if (!said_.Empty()) return window_.IsQuiet() ? quietRecheck : 1;

  // The seconds may turn at any moment, so only the ticks a whole second before the check's
  // second are sure to come before it.
  const std::int64_t secondsLeft = lastCheckTime_ + checkInterval_ + 1 - clock_.SecondsSince1970();
  if (secondsLeft <= 0 && window_.IsQuiet()) {
    due = std::min<std::int64_t>(due, quietRecheck);
  } else {
    due = std::min(due, std::max<std::int64_t>(1, CeilDiv((secondsLeft - 1) * 1000, tickMs)));
  }
  if (swaggerPending_) due = std::min<std::int64_t>(due, swaggerCountdown_ + 1);

  std::unique_ptr<Random> ahead = random_.Fork();
  if (!ahead) return 1;
  for (std::int64_t tick = 1; tick < due; ++tick) {
    if (idleroll::Acts(idleroll::Roll(ahead->Rand()))) return static_cast<int>(tick);
  }
  return static_cast<int>(due);
}

void MascotBehaviour::SkipTicks(int count) {
  if (!RollsWhileStanding()) return;
  for (int tick = 0; tick < count; ++tick) {
    if (swaggerPending_ && swaggerCountdown_ > 0) --swaggerCountdown_;
    random_.Rand();
  }
}

bool MascotBehaviour::RollsWhileStanding() const {
  return window_.IsVisible() && skin_.CurrentType() == WAIT;
}
