// Sleeping through the ticks that do nothing: a behaviour woken only at the ticks it names, with
// the ticks in between accounted for, does what one ticked every 33 ms does, at the same ticks.
#include <gmock/gmock.h>

#include "BehaviourFixture.h"
#include "behaviour/PlatformRandom.h"

namespace {

constexpr int kTickMs = 33;

// Milliseconds and wall seconds that move together, as a real clock's do.
class StepClock : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override { return static_cast<std::int32_t>(ms); }
  std::int64_t SecondsSince1970() const override { return 1349568000 + ms / 1000; }
  std::int64_t ms = 0;
};

// Frames with their own times: the standing blink (7 s, 0.1 s, 0.1 s, looping); every other
// animation two frames of 0.3 s, then finished. A redraw moves a due frame on.
class TimedSkin : public FakeSkin {
 public:
  explicit TimedSkin(const Clock& clock) : clock_(clock) {}
  bool IsFrameDue() const override { return MillisecondsToFrameDue() == 0; }
  std::int64_t MillisecondsToFrameDue() const override {
    if (finished) return -1;
    return std::max<std::int64_t>(0,
                                  Durations()[frame_] - (clock_.MillisecondsSinceStart() - start_));
  }
  void SetAnimation(int newType, std::string_view printType, int index) override {
    FakeSkin::SetAnimation(newType, printType, index);
    frame_ = 0;
    start_ = clock_.MillisecondsSinceStart();
  }
  void Draw() {
    if (IsFrameDue()) {
      if (frame_ + 1 < Durations().size()) {
        ++frame_;
      } else if (type == WAIT) {
        frame_ = 0;
      } else {
        finished = true;
      }
    }
    start_ = clock_.MillisecondsSinceStart();
  }

 private:
  std::vector<int> Durations() const {
    return type == WAIT ? std::vector<int>{7000, 100, 100} : std::vector<int>{300, 300};
  }
  const Clock& clock_;
  std::size_t frame_ = 0;
  std::int32_t start_ = 0;
};

class DrawingWindow : public FakeWindow {
 public:
  explicit DrawingWindow(TimedSkin& skin) : skin_(skin) {}
  void Redraw() override {
    FakeWindow::Redraw();
    skin_.Draw();
  }

 private:
  TimedSkin& skin_;
};

// One mascot that stands, blinks, acts, tries a question now and then (there are none) and
// checks its feeds every minute: one notice, whose balloon is closed two seconds after it opens
// and whose pose follows; the other feeds fail.
struct Mascot {
  Mascot() {
    news.feed = {Item("notice", "Mon, 8 Oct 2012 10:00:00 +0900", "news")};
    skin.counts[{PRINT, "news"}] = 1;
    blog.succeeds = timeline.succeeds = false;
    behaviour.SetCheckSchedule(60, 60);
  }
  // (time, animation) of every animation started, and the reads.
  std::vector<std::string> Story() const {
    std::vector<std::string> story;
    for (const auto& [at, call] : started) {
      story.push_back(std::to_string(at) + " " + std::string(AnimationTypeName(call.type)) + " " +
                      std::to_string(call.index));
    }
    story.push_back("reads " + std::to_string(news.fetches + blog.fetches + timeline.fetches) +
                    " questions " + std::to_string(questions.fetches));
    return story;
  }
  void Tick() {
    const std::size_t before = skin.calls.size();
    behaviour.OnTick();
    if (balloons.balloon && ++balloonTicks == 60) {
      balloonTicks = 0;
      behaviour.OnBalloonEvent(kBalloonClosed);
    }
    for (std::size_t i = before; i < skin.calls.size(); ++i) {
      started.emplace_back(clock.ms, skin.calls[i]);
    }
  }

  StepClock clock;
  TimedSkin skin{clock};
  DrawingWindow window{skin};
  FakeBalloons balloons;
  FakeReader news, questions, blog, timeline;
  PlatformRandom random;
  MascotBehaviour behaviour{
      MascotParts{skin, window, balloons, news, questions, blog, timeline, clock, random}};
  std::vector<std::pair<std::int64_t, SetAnimationCall>> started;
  int balloonTicks = 0;
};

TEST(IdleTicks, SleepingThroughTheIdleTicksChangesNothingAndWakesFarLess) {
  constexpr int kTicks = 30 * 60 * 1000 / kTickMs;  // half an hour
  Mascot everyTick;
  for (int tick = 0; tick < kTicks; ++tick) {
    everyTick.clock.ms += kTickMs;
    everyTick.Tick();
  }

  Mascot sleeper;
  int wakeUps = 0;
  for (int tick = 0; tick < kTicks;) {
    const int due = sleeper.behaviour.TicksUntilDue(kTickMs);
    ASSERT_GE(due, 1);
    const int ticks = std::min(due, kTicks - tick);
    sleeper.behaviour.SkipTicks(ticks - 1);
    sleeper.clock.ms += std::int64_t{ticks} * kTickMs;
    sleeper.Tick();
    tick += ticks;
    ++wakeUps;
  }

  EXPECT_EQ(sleeper.Story(), everyTick.Story());
  EXPECT_EQ(sleeper.random.State(), everyTick.random.State());
  const auto acts = std::count_if(everyTick.started.begin(), everyTick.started.end(),
                                  [](const auto& s) { return s.second.type == RANDAM; });
  EXPECT_GT(acts, 30);  // the half hour had acts, and the sleeper met each at its tick
  const auto poses = std::count_if(everyTick.started.begin(), everyTick.started.end(),
                                   [](const auto& s) { return s.second.type == SWAGGERING; });
  EXPECT_EQ(poses, 1);
  EXPECT_LT(wakeUps * 5, kTicks);
}

// A quiet stretch (a full-screen film, say) from just after the first notice began until six
// minutes later: the notice's balloon and the checks due meanwhile wait for its end, idle acts go
// on, and a window that sleeps through it (woken only by its end) does all of it at the same
// ticks as one that ticks every 33 ms.
TEST(IdleTicks, AQuietStretchSleptThroughEndsAsTicked) {
  constexpr int kTicks = 15 * 60 * 1000 / kTickMs;
  std::int64_t quietFrom = -1;
  std::int64_t quietTo = -1;
  auto quietAt = [&](std::int64_t ms) { return quietFrom >= 0 && ms >= quietFrom && ms < quietTo; };

  Mascot everyTick;
  int readsAtQuietStart = 0;
  std::size_t balloonsAtQuietStart = 0;
  std::int64_t firstBalloonMs = -1;
  for (int tick = 0; tick < kTicks; ++tick) {
    everyTick.clock.ms += kTickMs;
    everyTick.window.quiet = quietAt(everyTick.clock.ms);
    everyTick.Tick();
    if (quietFrom < 0 && everyTick.skin.type == PRINT) {
      quietFrom = everyTick.clock.ms + 100;
      quietTo = quietFrom + 6 * 60 * 1000;
      readsAtQuietStart = everyTick.news.fetches + everyTick.blog.fetches;
      balloonsAtQuietStart = everyTick.balloons.opened.size();
    }
    if (firstBalloonMs < 0 && !everyTick.balloons.opened.empty()) {
      firstBalloonMs = everyTick.clock.ms;
    }
    // The last tick of the quiet stretch: nothing read or opened since it began.
    if (everyTick.clock.ms == quietTo - 1 - (quietTo - 1) % kTickMs) {
      EXPECT_EQ(everyTick.news.fetches + everyTick.blog.fetches, readsAtQuietStart);
      EXPECT_EQ(everyTick.balloons.opened.size(), balloonsAtQuietStart);
    }
  }
  ASSERT_GE(quietFrom, 0) << "no notice in the run";
  // The notice's balloon came at the first tick after the quiet stretch.
  EXPECT_GE(firstBalloonMs, quietTo);
  EXPECT_LT(firstBalloonMs, quietTo + kTickMs);

  Mascot sleeper;
  int wakeUps = 0;
  int quietWakeUps = 0;
  for (int tick = 0; tick < kTicks;) {
    sleeper.window.quiet = quietAt(sleeper.clock.ms);
    int ticks = std::min(sleeper.behaviour.TicksUntilDue(kTickMs), kTicks - tick);
    // The platform says when the quiet ends, and the window wakes at the next tick.
    if (sleeper.window.quiet) {
      ticks = std::min<int>(ticks,
                            static_cast<int>((quietTo - sleeper.clock.ms + kTickMs - 1) / kTickMs));
      ++quietWakeUps;
    }
    sleeper.behaviour.SkipTicks(ticks - 1);
    sleeper.clock.ms += std::int64_t{ticks} * kTickMs;
    sleeper.window.quiet = quietAt(sleeper.clock.ms);
    sleeper.Tick();
    tick += ticks;
    ++wakeUps;
  }

  EXPECT_EQ(sleeper.Story(), everyTick.Story());
  EXPECT_EQ(sleeper.random.State(), everyTick.random.State());
  // About once a second while quiet, not at every tick.
  EXPECT_LT(quietWakeUps * 5, (quietTo - quietFrom) / kTickMs);
}

TEST(IdleTicks, WakesAtTheNextTickWhenItMatters) {
  struct Case {
    const char* name;
    void (*set)(Mascot&);
  };
  const Case cases[] = {
      {"balloon open",
       [](Mascot& m) {
         m.balloons.balloon = OpenedBalloon{0, BALLOON, {}};
       }},
      {"thank-you balloon", [](Mascot& m) { m.balloons.thankYou = true; }},
      {"dragging", [](Mascot& m) { m.behaviour.OnPress(); }},
      {"finished act", [](Mascot& m) { m.skin.Enter(RANDAM, true); }},
      {"history asleep", [](Mascot& m) { m.skin.Enter(SLEEPING); }},
      {"said notice waiting",
       [](Mascot& m) {
         m.behaviour.Say(FeedItem{"x", {}, {}, {}});
       }},
      {"frame due", [](Mascot& m) { m.clock.ms = 7000; }},
      {"check due",
       [](Mascot& m) {
         m.clock.ms = 61000;
         m.skin.Draw();  // the blink's next frame is 100 ms away: only the check is due
       }},
  };
  EXPECT_GT(Mascot().behaviour.TicksUntilDue(kTickMs), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mascot mascot;
    c.set(mascot);
    EXPECT_EQ(mascot.behaviour.TicksUntilDue(kTickMs), 1);
  }
}

}  // namespace

// The window plans from its beat, while a frame's time runs from its draw, which comes after the
// beat, and the planning a moment after that: the tick planned is the first whose beat finds the
// frame due, never the one before it, which would wake the window for nothing.
TEST(IdleTicks, PlansTheFrameFromTheBeat) {
  constexpr std::int64_t kBeat = 7029;  // the blink's 7 s frame ends between two beats
  for (int drawnAfter : {0, 1, 5, 20, 32}) {
    for (int plannedAfterDraw : {0, 2}) {
      SCOPED_TRACE(std::to_string(drawnAfter) + " ms, then " + std::to_string(plannedAfterDraw));
      Mascot mascot;
      mascot.clock.ms = kBeat + drawnAfter;
      mascot.skin.Draw();  // the blink's 100 ms frame
      mascot.clock.ms += plannedAfterDraw;
      const int due = mascot.behaviour.TicksUntilDue(kTickMs, drawnAfter + plannedAfterDraw);
      mascot.clock.ms = kBeat + std::int64_t{due} * kTickMs;
      EXPECT_TRUE(mascot.skin.IsFrameDue());
      mascot.clock.ms -= kTickMs;
      EXPECT_FALSE(mascot.skin.IsFrameDue());
    }
  }
}
