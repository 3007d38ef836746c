#pragma once
// The runtime library's generator on Win32 (a linear congruence from state 1),
// so idle acts, feed choices and variants follow the same sequence from the same seed.
#include <cstdint>

#include "behaviour/Random.h"

class PlatformRandom final : public Random {
 public:
  static constexpr int kMax = 0x7FFF;

  int Rand() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & kMax);
  }
  void Srand(std::uint32_t seed) override { state_ = seed; }
  std::unique_ptr<Random> Fork() const override { return std::make_unique<PlatformRandom>(*this); }
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_ = 1;
};
