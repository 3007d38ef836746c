/*
 * Checks that feed dates are written in Japan time and read back to the same second, and that the
 * parser accepts some looser spellings but refuses impossible or ambiguous ones.
 */
#include "newsd/content/RssDate.h"

#include <gtest/gtest.h>

namespace {

// Sun, 07 Oct 2012 10:00:00 +0900.
constexpr std::int64_t kOctober7 = 1349571600;

// Each row is checked in both directions. The third is midnight in Japan on 29 February 2000, when
// it is still 15:00 on the 28th in UTC; the last shows that seconds before 1970 work.
TEST(RssDate, WritesJapanTime) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {kOctober7, "Sun, 07 Oct 2012 10:00:00 +0900"},
      {0, "Thu, 01 Jan 1970 09:00:00 +0900"},
      {951782400 - 9 * 3600, "Tue, 29 Feb 2000 00:00:00 +0900"},  // the day rolls over in Japan
      {-1, "Thu, 01 Jan 1970 08:59:59 +0900"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RssDate::Format(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(RssDate::Parse(c.text), c.seconds) << c.text;
  }
  EXPECT_EQ(RssDate::FormatUtc(kOctober7), "2012-10-07T01:00:00Z");
}

// The accepted rows all name one instant: 20:00 on the 6th at -0500 is 01:00 UTC on the 7th. The
// refused ones include a wrong weekday, a 30 February, a two-digit year and an hour of 24.
TEST(RssDate, ReadsTheFormsPeopleWrite) {
  const struct {
    const char* text;
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"Sun, 7 Oct 2012 01:00:00 GMT", kOctober7},
      {"Sun, 07 Oct 2012 01:00:00 UT", kOctober7},
      {"Sat, 06 Oct 2012 20:00:00 -0500", kOctober7},
      {"Sun 07 Oct 2012 10:00:00 +0900", kOctober7},
      {"Sun, 07 Oct 2012 10:00 +0900", kOctober7},
      {"Sun, 07 Oct 2012 10:00:00", kOctober7},           // no zone: Japan time
      {"Mon, 07 Oct 2012 10:00:00 +0900", std::nullopt},  // not that day's weekday
      {"Sun, 07 OCT 2012 10:00:00 +0900", std::nullopt},
      {"Fri, 30 Feb 2012 10:00:00 +0900", std::nullopt},
      {"Sun, 07 Oct 12 10:00:00 +0900", std::nullopt},
      {"Sun, 07 Oct 2012 24:00:00 +0900", std::nullopt},
      {"Sun, 07 Oct 2012 10:60:00 +0900", std::nullopt},
      {"Sun, 07 Oct 2012 10:00:00 JST", std::nullopt},
      {"Sun, 07 Oct 2012 10:00:00 +09", std::nullopt},
      {"Sun, -7 Oct 2012 10:00:00 +0900", std::nullopt},
      {"2012-10-07T01:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RssDate::Parse(c.text), c.seconds) << c.text;
  }
}

}  // namespace
