// The behaviour's share of the 33 ms tick: an idle tick in WAIT (one roll, no feed work) and a
// tick that is stopped by an open balloon.
#include <benchmark/benchmark.h>

#include "behaviour/MascotBehaviour.h"
#include "behaviour/PlatformRandom.h"
#include "skin/AnimationType.h"

namespace {

class IdleSkin : public MascotSkin {
 public:
  int CurrentType() const override { return type; }
  bool IsSwitching() const override { return false; }
  bool IsLooping() const override { return type == WAIT; }
  bool IsFinished() const override { return type != WAIT; }
  bool IsFrameDue() const override { return false; }
  // Idle acts end at once, so every tick runs the full idle path.
  void SetAnimation(int newType, std::string_view, int) override { type = newType; }
  int CountAnimations(int, std::string_view) const override { return 1; }
  int type = WAIT;
};

class QuietWindow : public MascotWindow {
 public:
  void Redraw() override { benchmark::ClobberMemory(); }
  bool IsVisible() const override { return true; }
  bool IsQuiet() const override { return false; }
  void RunIdlePass() override {}
};

class Balloons : public BalloonHost {
 public:
  void OpenBalloon(int, int, const std::vector<const FeedItem*>&) override {}
  bool HasBalloon() const override { return open; }
  void CloseBalloon(bool) override {}
  void DestroyBalloon() override {}
  void OpenThankYouBalloon(std::string_view) override {}
  bool HasThankYouBalloon() const override { return false; }
  void CloseThankYouBalloon() override {}
  void DestroyThankYouBalloon() override {}
  bool open = false;
};

class EmptyFeed : public FeedReader {
 public:
  // A read that fails at once, as a dead server's would with no latency.
  bool StartRead(std::function<void()> ended) override {
    ended();
    return true;
  }
  bool Apply() override { return false; }
  void Abandon() override {}
  std::vector<const FeedItem*> Items() const override { return {}; }
};

class FixedClock : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override { return 0; }
  std::int64_t SecondsSince1970() const override { return 1350000000; }
};

void RunTicks(benchmark::State& state, bool balloonOpen) {
  IdleSkin skin;
  QuietWindow window;
  Balloons balloons;
  balloons.open = balloonOpen;
  EmptyFeed feed;
  FixedClock clock;
  PlatformRandom random;
  MascotBehaviour behaviour(
      MascotParts{skin, window, balloons, feed, feed, feed, feed, clock, random});
  for (auto _ : state) benchmark::DoNotOptimize(behaviour.OnTick());
}

void BM_IdleTick(benchmark::State& state) { RunTicks(state, false); }
void BM_TickWithBalloon(benchmark::State& state) { RunTicks(state, true); }

}  // namespace

BENCHMARK(BM_IdleTick);
BENCHMARK(BM_TickWithBalloon);
