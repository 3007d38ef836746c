#pragma once
// The headless port's clock: time moves only when the port is told to advance it, so two runs
// with the same inputs see the same times.
#include <cstdint>

#include "services/Clock.h"

class VirtualClock final : public Clock {
 public:
  // 2012-10-07 00:00:00 UTC: any fixed moment will do, as long as every run starts from it.
  static constexpr std::int64_t kDefaultEpochSeconds = 1349568000;

  std::int32_t MillisecondsSinceStart() const override {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms_));
  }
  std::int64_t SecondsSince1970() const override { return epochSeconds_ + ms_ / 1000; }

  std::int64_t Now() const { return ms_; }
  void Advance(std::int64_t ms) {
    if (ms > 0) ms_ += ms;
  }
  void SetEpochSeconds(std::int64_t seconds) { epochSeconds_ = seconds; }

 private:
  std::int64_t ms_ = 0;
  std::int64_t epochSeconds_ = kDefaultEpochSeconds;
};
