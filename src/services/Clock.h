#pragma once
// The program's two clocks: milliseconds since start for frame timing, and seconds since 1970 for
// the feed schedule and the random reseed.
#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  // Wraps like the 32-bit tick count it stands for; compare only through Elapsed().
  virtual std::int32_t MillisecondsSinceStart() const = 0;
  virtual std::int64_t SecondsSince1970() const = 0;

  // `later - earlier` as a signed 32-bit difference, so a wrapped counter still orders correctly.
  static std::int32_t Elapsed(std::int32_t earlier, std::int32_t later) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) -
                                     static_cast<std::uint32_t>(earlier));
  }
};
