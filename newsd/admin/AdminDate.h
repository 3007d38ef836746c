#pragma once
// The console's dates: the operators work in Japan, so dates are shown and entered in Japan
// Standard Time (UTC+9, no daylight saving) whatever zone the server runs in.
#include <cstdint>
#include <optional>
#include <string>

class AdminDate {
 public:
  // "2012-10-07T10:00", the value of an <input type="datetime-local">.
  static std::string ToInput(std::int64_t seconds);
  // "2012-10-07 10:00:00", for lists and exports.
  static std::string ToText(std::int64_t seconds);
  // Reads ToInput's form, with optional ":SS" seconds; empty for anything else, including
  // impossible dates such as February 30.
  static std::optional<std::int64_t> FromInput(const std::string& text);
};
