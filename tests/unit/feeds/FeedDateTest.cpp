#include "feeds/FeedDate.h"

#include <gtest/gtest.h>

#include "feeds/FeedItem.h"

namespace {

TEST(JapanFeedDate, BringsEveryFormToRfc822InJapanTime) {
  struct Case {
    const char* written;
    const char* shown;
  } cases[] = {
      // Already the program's form: byte for byte, leading zero or not.
      {"Sun, 07 Oct 2012 08:30:00 +0900", "Sun, 07 Oct 2012 08:30:00 +0900"},
      {"Fri, 1 Apr 2000 00:00:00 +0900", "Fri, 1 Apr 2000 00:00:00 +0900"},
      // Mastodon and WordPress (UTC), Misskey (GMT), Hugo (another offset).
      {"Thu, 17 Dec 2026 03:15:42 +0000", "Thu, 17 Dec 2026 12:15:42 +0900"},
      {"Wed, 16 Dec 2026 23:30:00 +0000", "Thu, 17 Dec 2026 08:30:00 +0900"},
      {"Wed, 16 Dec 2026 23:30:00 GMT", "Thu, 17 Dec 2026 08:30:00 +0900"},
      {"Wed, 16 Dec 2026 23:30:00 UT", "Thu, 17 Dec 2026 08:30:00 +0900"},
      {"Mon, 02 Jan 2006 15:04:05 -0700", "Tue, 03 Jan 2006 07:04:05 +0900"},
      {"Wed, 16 Dec 2026 18:30:00 EST", "Thu, 17 Dec 2026 08:30:00 +0900"},
      {"Wed, 16 Dec 2026 15:30:00 PDT", "Thu, 17 Dec 2026 07:30:00 +0900"},
      // Bluesky: no weekday, no seconds.
      {"17 Dec 2026 06:02 +0000", "Thu, 17 Dec 2026 15:02:00 +0900"},
      // A weekday and seconds missing from a date in Japan time are filled in.
      {"16 Dec 2026 08:30 +0900", "Wed, 16 Dec 2026 08:30:00 +0900"},
      {"Wed, 16 Dec 26 08:30:00 +0900", "Wed, 16 Dec 2026 08:30:00 +0900"},
      {"Thu, 16 Dec 99 08:30:00 +0900", "Thu, 16 Dec 1999 08:30:00 +0900"},
      {"wed, 16 DEC 2026 08:30:00 +0900", "Wed, 16 Dec 2026 08:30:00 +0900"},
      // ISO 8601 / RFC 3339: FC2, Hatena, Blogger, Misskey, JSON Feed.
      {"2026-12-16T21:05:00+09:00", "Wed, 16 Dec 2026 21:05:00 +0900"},
      {"2026-12-16T21:05:00.123Z", "Thu, 17 Dec 2026 06:05:00 +0900"},
      {"2026-12-31T23:59:59-05:00", "Fri, 01 Jan 2027 13:59:59 +0900"},
      {"2026-12-16T21:05+0900", "Wed, 16 Dec 2026 21:05:00 +0900"},
      {"2026-12-16 21:05:00", "Wed, 16 Dec 2026 21:05:00 +0900"},
      {"2026-12-16", "Wed, 16 Dec 2026 00:00:00 +0900"},
      {"2028-02-28T20:00:00Z", "Tue, 29 Feb 2028 05:00:00 +0900"},
      // Unreadable, or without a zone: as written.
      {"Fri, 1 Apr 2000 00:00:00", "Fri, 1 Apr 2000 00:00:00"},
      {"", ""},
      {"yesterday", "yesterday"},
      {"2026-13-01T00:00:00Z", "2026-13-01T00:00:00Z"},
      {"2026-02-30T00:00:00Z", "2026-02-30T00:00:00Z"},
      {"Wed, 16 Foo 2026 08:30:00 +0000", "Wed, 16 Foo 2026 08:30:00 +0000"},
      {"Wed, 16 Dec 2026 08:30:00 +0000 trailing", "Wed, 16 Dec 2026 08:30:00 +0000 trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(JapanFeedDate(c.written), c.shown) << c.written;
}

TEST(JapanFeedDate, OrdersDatesOfDifferentZonesByTheMoment) {
  // 09:00 in Japan is before 01:00 UTC the same day, which the written clocks would invert.
  EXPECT_TRUE(IsLaterThan(JapanFeedDate("Wed, 16 Dec 2026 01:00:00 +0000"),
                          JapanFeedDate("Wed, 16 Dec 2026 09:00:00 +0900")));
  EXPECT_EQ(FormatDate(JapanFeedDate("Wed, 16 Dec 2026 23:30:00 +0000")),
            FormatDate("Thu, 17 Dec 2026 08:30:00 +0900"));
}

}  // namespace
