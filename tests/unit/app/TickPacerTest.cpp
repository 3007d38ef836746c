/*
 * Drives TickPacer with a clock the test sets by hand and a Beat that records the timer calls and
 * skipped ticks. Beats lie 33 ms apart, counted from Start. After each timer message Arrive comes
 * first, then Plan, which asks how many ticks remain until the next due one and sets the timer to
 * sleep that long. Ticks slept through are reported as skipped, so the tick count keeps up while
 * wake-ups are saved.
 */
#include "app/TickPacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "services/Clock.h"

namespace {

constexpr int kTick = TickPacer::kTickMs;

class FakeClock : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override { return ms; }
  std::int64_t SecondsSince1970() const override { return 0; }
  std::int32_t ms = 0;
};

// Records what the pacer asks for, in one line each; the ticks until due are the test's to say.
class FakeBeat : public TickPacer::Beat {
 public:
  int TicksUntilDue(int tickMs, int sinceBeatMs) const override {
    EXPECT_EQ(tickMs, kTick);
    // The method is const, so the list it appends to is mutable.
    lateSeen.push_back(sinceBeatMs);
    return due;
  }
  void SkipTicks(int count) override {
    // A skip of zero is left out, so the cases list only skips that move the count.
    if (count != 0) calls.push_back("skip " + std::to_string(count));
  }
  void SetTimer(int periodMs) override { calls.push_back("every " + std::to_string(periodMs)); }
  void SetTimerFirstAfter(int firstMs) override {
    calls.push_back("first " + std::to_string(firstMs));
  }

  int due = 1;
  mutable std::vector<int> lateSeen;
  std::vector<std::string> calls;
};

// One event at a clock reading: the timer's message followed by the plan for the next tick (with
// the ticks the behaviour says are due, and whether the quiet poll caps them), or an input.
struct Step {
  enum Kind { kTimer, kInput } kind;
  std::int32_t atMs;
  int due = 1;
  bool pollQuiet = false;
};

Step Timer(std::int32_t atMs, int due = 1, bool pollQuiet = false) {
  return {Step::kTimer, atMs, due, pollQuiet};
}
Step Input(std::int32_t atMs) { return {Step::kInput, atMs}; }

struct Case {
  const char* what;
  std::int32_t startMs;
  std::vector<Step> steps;
  std::vector<std::string> calls;  // after the start's "every 33"
  std::int64_t ticks;
  std::int64_t wakeUps;
};

// GoogleTest finds this by its name and prints the case's description instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class Pacing : public ::testing::TestWithParam<Case> {};

TEST_P(Pacing, SetsTheTimerAndAccountsForTheTicks) {
  const Case& c = GetParam();
  FakeClock clock;
  FakeBeat beat;
  TickPacer pacer(clock, beat);
  // Set before Start, because the beats are counted from the clock reading at Start; the wrap case
  // relies on this.
  clock.ms = c.startMs;
  pacer.Start();
  ASSERT_EQ(beat.calls, std::vector<std::string>{"every 33"});
  beat.calls.clear();
  for (const Step& step : c.steps) {
    clock.ms = step.atMs;
    if (step.kind == Step::kInput) {
      pacer.WakeForInput();
      continue;
    }
    EXPECT_EQ(pacer.Arrive(), step.atMs);
    // Plan asks the beat for this number, so it has to be set first.
    beat.due = step.due;
    pacer.Plan(step.pollQuiet);
  }
  EXPECT_EQ(beat.calls, c.calls);
  // Ticks counts those run and those skipped; WakeUps counts timer messages only, not inputs.
  EXPECT_EQ(pacer.Ticks(), c.ticks);
  EXPECT_EQ(pacer.WakeUps(), c.wakeUps);
}

// Ten milliseconds before the largest reading, so the first tick, 33 ms on, already lies past the
// wrap.
const std::int32_t kWrap = std::numeric_limits<std::int32_t>::max() - 10;

// The clock's reading `ms` after `kWrap`, wrapped as the tick count wraps.
std::int32_t AfterWrap(int ms) {
  // Added as unsigned numbers, since overflow of a signed sum is undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(kWrap) +
                                   static_cast<std::uint32_t>(ms));
}

// In the input case, the tick at 33 plans ten ticks, hence "every 330". Input at 100 finds the
// beats at 66 and 99 slept through, skips 2, and sets the timer for the beat at 132, 32 ms away.
// That tick makes 1 + 2 + 1 = 4. A late tick works the same way: at 40 with three ticks due, the
// target is 33 + 99 = 132, so the first wait is 92. A period that is already set is not set again.
INSTANTIATE_TEST_SUITE_P(
    TickPacer, Pacing,
    ::testing::Values(
        Case{"awake on the beat: the periodic timer stands", 0, {Timer(33), Timer(66)}, {}, 2, 2},
        Case{"a late tick while awake runs once and leaves the timer",
             0,
             {Timer(33), Timer(80), Timer(99)},
             {},
             3,
             3},
        Case{"idle: the timer sleeps until the due tick, the ticks before it are skipped",
             0,
             {Timer(33, 10), Timer(363, 10), Timer(693, 1)},
             {"every 330", "skip 9", "skip 9", "every 33"},
             21,
             3},
        Case{"a late tick keeps the beat: the next comes at the beat, not a period after it",
             0,
             {Timer(40, 3), Timer(132, 3)},
             {"first 92", "skip 2", "every 99"},
             4,
             2},
        Case{"a timer later than planned skips only the planned ticks and runs one",
             0,
             {Timer(33, 3), Timer(330, 3)},
             {"every 99", "skip 2"},
             4,
             2},
        Case{"input while asleep skips the ticks slept and resumes at the next beat",
             0,
             {Timer(33, 10), Input(100), Timer(132, 1)},
             {"every 330", "skip 2", "first 32", "every 33"},
             4,
             2},
        Case{"input on a beat while asleep waits a whole tick",
             0,
             {Timer(33, 10), Input(99)},
             {"every 330", "skip 2", "first 33"},
             3,
             1},
        Case{"input while awake changes nothing", 0, {Timer(33), Input(40), Timer(66)}, {}, 2, 2},
        Case{"a topmost mascot's sleep ends within a quiet poll",
             0,
             {Timer(33, 100, true), Timer(33 + 31 * 33, 100, true)},
             {"every 1023", "skip 30"},
             32,
             2},
        Case{"the beat goes on across the clock's wrap",
             kWrap,
             {Timer(AfterWrap(33), 4), Timer(AfterWrap(165))},
             {"every 132", "skip 3", "every 33"},
             5,
             2}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(TickPacer, TellsTheBehaviourHowLateTheTickRan) {
  FakeClock clock;
  FakeBeat beat;
  TickPacer pacer(clock, beat);
  pacer.Start();
  clock.ms = 40;
  pacer.Arrive();
  clock.ms = 45;  // the tick's own work took 5 ms
  pacer.Plan(false);
  // Lateness runs from the beat at 33 to the clock reading in Plan, 45 - 33 = 12, and not to the
  // message's arrival at 40.
  EXPECT_EQ(beat.lateSeen, std::vector<int>{12});
}

TEST(TickPacer, AsksTheQuietWatchAgainASecondAfterTheLastAnswer) {
  FakeClock clock;
  FakeBeat beat;
  TickPacer pacer(clock, beat);
  clock.ms = 500;
  pacer.QuietAsked();
  // The wait counts from the clock reading at QuietAsked, is over at exactly kQuietPollMs, and the
  // poll then stays due however late the question comes.
  EXPECT_FALSE(pacer.QuietPollDue(500 + TickPacer::kQuietPollMs - 1));
  EXPECT_TRUE(pacer.QuietPollDue(500 + TickPacer::kQuietPollMs));
  EXPECT_TRUE(pacer.QuietPollDue(500 + 5 * TickPacer::kQuietPollMs));
}

}  // namespace
