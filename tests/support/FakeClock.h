/*
 * Time stands still here: both readings just return public fields.
 */
#pragma once
// A clock the test moves by hand.
#include "services/Clock.h"

class FakeClock final : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override { return ms; }
  std::int64_t SecondsSince1970() const override { return seconds; }
  // Moves ms only; seconds keeps its value until set directly.
  void Advance(std::int32_t delta) { ms = Clock::Elapsed(0, ms + delta); }

  std::int32_t ms = 0;
  std::int64_t seconds = 1700000000;
};
