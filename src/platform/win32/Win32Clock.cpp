#include "platform/win32/Win32Clock.h"

#include <windows.h>

#include <ctime>

Win32Clock::Win32Clock() : start_(GetTickCount()) {}

std::int32_t Win32Clock::MillisecondsSinceStart() const {
  // Unsigned subtraction: the tick count wraps after 49.7 days and the difference stays right.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetTickCount()) - start_);
}

std::int64_t Win32Clock::SecondsSince1970() const {
  return static_cast<std::int64_t>(std::time(nullptr));
}
