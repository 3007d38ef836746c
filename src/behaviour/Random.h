#pragma once
// The random source the behaviour draws from, so tests can script the rolls.
#include <cstdint>

class Random {
 public:
  virtual ~Random() = default;
  // 0 to 32767.
  virtual int Rand() = 0;
  virtual void Srand(std::uint32_t seed) = 0;
};
