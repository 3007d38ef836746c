#pragma once
// Wall-clock time for the desktop: a monotonic millisecond count from construction, and the
// calendar time in seconds.
#include <chrono>

#include "services/Clock.h"

class SystemClock final : public Clock {
 public:
  std::int32_t MillisecondsSinceStart() const override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
  }
  std::int64_t SecondsSince1970() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
