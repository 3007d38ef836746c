#pragma once
// The pace of the behaviour's 33 ms tick: the timer wakes the window only for the ticks that
// matter and sleeps through the idle ones in between, which are accounted for without running
// them; input ends the sleep at the next beat, as if the timer had never stopped. The beat is the
// one set at the start: a tick that came late does not move the ticks after it.
#include <cstdint>

class Clock;

class TickPacer {
 public:
  static constexpr int kTickMs = 33;
  // How often a topmost mascot asks whether a full-screen program has come or gone.
  static constexpr int kQuietPollMs = 1000;

  // What the pacing drives: the behaviour's ticks and the window's tick timer.
  class Beat {
   public:
    virtual ~Beat() = default;
    // See MascotBehaviour::TicksUntilDue and SkipTicks.
    virtual int TicksUntilDue(int tickMs, int sinceBeatMs) const = 0;
    virtual void SkipTicks(int count) = 0;
    // The timer comes every `periodMs` from now on.
    virtual void SetTimer(int periodMs) = 0;
    // The timer comes first after `firstMs` (see Port::SetTimerFirstAfter).
    virtual void SetTimerFirstAfter(int firstMs) = 0;
  };

  TickPacer(const Clock& clock, Beat& beat) : clock_(clock), beat_(beat) {}

  // Starts the timer at the tick's period; the beat counts from now.
  void Start();
  // The timer came: the ticks slept through before the planned one are skipped, and the one about
  // to run is counted. A timer that came late still runs a single tick. Returns the clock's
  // milliseconds it went by.
  std::int32_t Arrive();
  // Sets the timer for the next tick that matters: the one after this while something moves, a
  // later one while the mascot stands still, within a quiet poll's time when `pollQuiet`.
  void Plan(bool pollQuiet);
  // Input while sleeping: the ticks slept through so far are skipped, and the timer comes at the
  // next beat. Nothing while awake.
  void WakeForInput();

  // The QuietWatch was asked now.
  void QuietAsked();
  // A second has passed at `now` since the QuietWatch was last asked.
  bool QuietPollDue(std::int32_t now) const;

  // Ticks accounted for (run or skipped) and timer messages, for the statistics at the end.
  std::int64_t Ticks() const { return ticks_; }
  std::int64_t WakeUps() const { return wakeUps_; }

 private:
  const Clock& clock_;
  Beat& beat_;
  // The clock's milliseconds at the last tick accounted for; ticks keep the beat set from there.
  std::int32_t lastTickMs_ = 0;
  // Ticks from the last one until the timer comes: 1 while awake.
  int ticksPlanned_ = 1;
  // The timer was set to resume the beat after an input; it is set again at its first message.
  bool resuming_ = false;
  std::int32_t lastQuietMs_ = 0;
  std::int64_t ticks_ = 0;
  std::int64_t wakeUps_ = 0;
};
