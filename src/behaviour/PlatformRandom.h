#pragma once
// The behaviour's random source over the original platform's generator, starting at state 1.
#include "behaviour/Random.h"
#include "behaviour/RandomSource.h"

class PlatformRandom final : public Random {
 public:
  int Rand() override { return source_.Rand(); }
  void Srand(std::uint32_t seed) override { source_.Srand(seed); }

 private:
  RandomSource source_;
};
