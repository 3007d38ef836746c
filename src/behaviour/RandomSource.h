#pragma once
// The runtime library's generator of the original platform, so idle acts, feed choices and
// variants follow the same sequence from the same seed.
#include <cstdint>

class RandomSource {
 public:
  static constexpr int kMax = 0x7FFF;

  int Rand() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  void Srand(std::uint32_t seed) { state_ = seed; }
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_ = 1;
};
