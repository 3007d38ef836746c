#pragma once
// The random source the behaviour draws from, so tests can script the rolls.
#include <cstdint>
#include <memory>

class Random {
 public:
  virtual ~Random() = default;
  // 0 to 32767.
  virtual int Rand() = 0;
  virtual void Srand(std::uint32_t seed) = 0;
  // A copy that draws the same numbers from here on, so that the next draws can be looked at
  // without taking them; nullptr from a source that cannot be copied.
  virtual std::unique_ptr<Random> Fork() const { return nullptr; }
};
