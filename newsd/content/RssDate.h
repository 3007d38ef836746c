#pragma once
// The server's dates: RFC 822 texts for the feeds ("Sun, 07 Oct 2012 10:00:00 +0900") and
// RFC 3339 texts for the answer list, from and to seconds since 1970.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RssDate {
 public:
  // Every feed date is written in Japan time (+0900). The mascot compares the written times and
  // never reads the zone, so one zone for every item is what keeps its ordering right.
  static std::string Format(std::int64_t unixSeconds);

  // Reads "Www, D Mon YYYY HH:MM[:SS] [zone]"; the zone is +hhmm, -hhmm, GMT, UT or UTC, and a
  // missing zone means Japan time. Empty when the text is malformed, a field is out of range or
  // the weekday is not the date's (the mascot shows the weekday as written).
  static std::optional<std::int64_t> Parse(std::string_view text);

  // "2012-10-07T01:00:00Z".
  static std::string FormatUtc(std::int64_t unixSeconds);
};
