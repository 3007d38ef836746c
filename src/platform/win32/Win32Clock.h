#pragma once
// The program's clocks on Windows: the 32-bit tick count since this object was made, and the
// calendar time in seconds.
#include "services/Clock.h"

class Win32Clock final : public Clock {
 public:
  Win32Clock();
  std::int32_t MillisecondsSinceStart() const override;
  std::int64_t SecondsSince1970() const override;

 private:
  std::uint32_t start_;
};
