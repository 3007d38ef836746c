// Timers on the headless port's virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPort.h"
#include "unit/window/TestWindows.h"

using ::testing::ElementsAre;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Create(WindowKind::kLayeredPopup, WindowHandle{}));
    for (std::uintptr_t id : {1, 2, 3}) {
      // The id is captured by value because the handler outlives the loop. Each tick is noted as
      // time#id, which shows order and moment together.
      window.on["timer " + std::to_string(id)] = [this, id] {
        fired.push_back(std::to_string(port.Now()) + "#" + std::to_string(id));
      };
    }
  }

  HeadlessPort port;
  Log log;
  LoggingWindow window{port, log, "w"};
  std::vector<std::string> fired;
};

TEST_F(TimerTest, FiresAtExactMultiplesOfThePeriodFromTheMomentItWasSetInTimeOrder) {
  port.AdvanceTime(5);
  window.SetTimer(1, 33);
  window.SetTimer(2, 100);
  port.AdvanceTime(150);
  window.SetTimer(3, 50);  // at 155
  // The end of the span is included: timer 2 (5 + 2 * 100) and timer 3 (155 + 50) are both due at
  // 205 and fire in the order they were set.
  port.AdvanceTime(50);
  EXPECT_THAT(fired, ElementsAre("38#1", "71#1", "104#1", "105#2", "137#1", "170#1", "203#1",
                                 "205#2", "205#3"));
  EXPECT_EQ(port.Now(), 205);
  EXPECT_EQ(window.GetPort().GetClock().MillisecondsSinceStart(), 205);
}

TEST_F(TimerTest, SettingAnIdAgainRestartsItsBeatAndKillingStopsIt) {
  window.SetTimer(1, 100);
  window.on["timer 1"] = [&] {
    fired.push_back(std::to_string(port.Now()) + "#1");
    if (port.Now() == 100) window.SetTimer(1, 30);  // from 100: 130, 160, ...
    if (port.Now() == 160) window.KillTimer(1);
  };
  port.AdvanceTime(1000);
  EXPECT_THAT(fired, ElementsAre("100#1", "130#1", "160#1"));
}

TEST_F(TimerTest, AHandlerThatSleepsGetsOneLateTickThenTheOldBeat) {
  window.SetTimer(1, 33);
  window.on["timer 1"] = [&] {
    fired.push_back(std::to_string(port.Now()) + "#1");
    // The sleep runs from 33 to 83, past the tick due at 66. That one comes late at 83, and the
    // next at 99 = 3 * 33, not at 83 + 33.
    if (port.Now() == 33) port.Sleep(50);
  };
  port.AdvanceTime(140);
  EXPECT_THAT(fired, ElementsAre("33#1", "83#1", "99#1", "132#1"));
}

TEST_F(TimerTest, PeriodsBelowTenMillisecondsAreRaisedToTen) {
  window.SetTimer(1, 0);
  port.AdvanceTime(30);
  EXPECT_THAT(fired, ElementsAre("10#1", "20#1", "30#1"));
}

TEST_F(TimerTest, ABeatResumesToTheMillisecondAndATimerSetAgainKeepsItsPlaceInATie) {
  window.SetTimer(1, 30);
  window.SetTimer(2, 30);
  port.AdvanceTime(31);
  // The first tick comes at 31 + 2 = 33, not raised to the ten-millisecond minimum. Set again
  // there, timer 1 meets timer 2 at 60 and still fires first.
  window.SetTimerFirstAfter(1, 2);  // below the shortest period: exact in memory
  window.on["timer 1"] = [&] {
    fired.push_back(std::to_string(port.Now()) + "#1");
    if (port.Now() == 33) window.SetTimer(1, 27);  // from 33: 60, with timer 2
  };
  port.AdvanceTime(30);
  EXPECT_THAT(fired, ElementsAre("30#1", "30#2", "33#1", "60#1", "60#2"));
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
  window.SetTimer(1, 10);
  // Without the destruction, 100 ms would bring ten ticks; the count below allows only the first.
  window.on["timer 1"] = [&] { window.DestroyWindow(); };
  port.AdvanceTime(100);
  EXPECT_EQ(std::count(log.begin(), log.end(), "w:timer 1"), 1);
}

TEST(VirtualClock, WallTimeFollowsTheVirtualMilliseconds) {
  HeadlessPort port;
  port.Time().SetEpochSeconds(1'700'000'000);
  port.AdvanceTime(2500);
  // Wall time counts whole seconds, so 2500 ms adds 2.
  EXPECT_EQ(port.GetClock().SecondsSince1970(), 1'700'000'002);
  EXPECT_EQ(port.GetClock().MillisecondsSinceStart(), 2500);
}

}  // namespace
