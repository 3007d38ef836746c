/*
 * Keeps a fixed 33 ms beat while letting the timer sleep over idle ticks. Arrive settles the ticks
 * since the last beat, and Plan then chooses the next wake-up. WakeForInput cuts a sleep short.
 * All three share lastTickMs_, which moves in whole ticks, so lateness never accumulates.
 */
#include "app/TickPacer.h"

#include <algorithm>

#include "services/Clock.h"

namespace {

// The clock's milliseconds wrap like a 32-bit tick count.
std::int32_t AddMs(std::int32_t ms, int delta) {
  // Added as unsigned because signed overflow would be undefined at the wrap.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms) +
                                   static_cast<std::uint32_t>(delta));
}

}  // namespace

void TickPacer::Start() {
  beat_.SetTimer(kTickMs);
  lastTickMs_ = clock_.MillisecondsSinceStart();
}

std::int32_t TickPacer::Arrive() {
  ++wakeUps_;
  const std::int32_t now = clock_.MillisecondsSinceStart();
  // Of the ticks slept through, only the ones before the planned one can be accounted for
  // without running them.
  const int passed = std::max(1, (Clock::Elapsed(lastTickMs_, now) + kTickMs / 2) / kTickMs);
  // With 10 ticks planned and 335 ms gone, passed is 10, so 9 are skipped and one is left to run.
  const int skipped = std::min(passed, ticksPlanned_) - 1;
  beat_.SkipTicks(skipped);
  ticks_ += skipped + 1;
  lastTickMs_ = AddMs(lastTickMs_, passed * kTickMs);
  return now;
}

void TickPacer::Plan(bool pollQuiet) {
  const int late = Clock::Elapsed(lastTickMs_, clock_.MillisecondsSinceStart());
  int due = beat_.TicksUntilDue(kTickMs, late);
  // Rounded up to 31 ticks, 1023 ms, so the poll is already due on waking.
  if (pollQuiet) due = std::min(due, (kQuietPollMs + kTickMs - 1) / kTickMs);
  if (due != ticksPlanned_ || resuming_) {
    if (late == 0) {
      beat_.SetTimer(due * kTickMs);
      resuming_ = false;
    } else {
      // Waking 5 ms late with one tick due gives 28 ms, back on the beat; resuming_ makes the next
      // Plan set the timer again.
      beat_.SetTimerFirstAfter(std::max(1, due * kTickMs - late));
      resuming_ = true;
    }
  }
  ticksPlanned_ = due;
}

void TickPacer::WakeForInput() {
  if (ticksPlanned_ <= 1) return;
  const std::int32_t now = clock_.MillisecondsSinceStart();
  // Capped one short of the plan, leaving a tick for Arrive to run.
  const int passed = std::min(Clock::Elapsed(lastTickMs_, now) / kTickMs, ticksPlanned_ - 1);
  beat_.SkipTicks(passed);
  ticks_ += passed;
  lastTickMs_ = AddMs(lastTickMs_, passed * kTickMs);
  ticksPlanned_ = 1;
  resuming_ = true;
  beat_.SetTimerFirstAfter(std::max(1, kTickMs - Clock::Elapsed(lastTickMs_, now)));
}

void TickPacer::QuietAsked() { lastQuietMs_ = clock_.MillisecondsSinceStart(); }

bool TickPacer::QuietPollDue(std::int32_t now) const {
  return Clock::Elapsed(lastQuietMs_, now) >= kQuietPollMs;
}
