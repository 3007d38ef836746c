/*
 * Checks the text handling behind feed items: splitting into tokens, comparing two dates and
 * formatting a date for display. Dates are read by token position (weekday, day, month, year,
 * time) and not by a full date parser, so a doubled blank or a missing token changes what is read
 * instead of causing an error. Many rows fix such results for malformed input, and code that sorts
 * or shows items may depend on them.
 */
#include "feeds/FeedItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/Literals.h"

namespace {

// Each delimiter character ends a piece, even an empty one, so a text with n delimiters gives n +
// 1 pieces: "a b " has two blanks and gives "a", "b" and "". The delimiters form a set of single
// characters, so ", " splits at a comma or at a blank. An empty set never splits.
TEST(SplitTokens, KeepsEmptyPieces) {
  struct Case {
    std::string text;
    std::string delimiters;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", " ", {""}},
      {"a", " ", {"a"}},
      {"a b", " ", {"a", "b"}},
      {"a b ", " ", {"a", "b", ""}},
      {"a  b", " ", {"a", "", "b"}},
      {" a", " ", {"", "a"}},
      {" ", " ", {"", ""}},
      {"a,b c", ", ", {"a", "b", "c"}},
      {"a b", "", {"a b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTokens(c.text, c.delimiters), c.pieces) << '"' << c.text << '"';
  }
}

TEST(IsLaterThan, OrdersYearMonthDayThenTime) {
  // Year, month, day and time are compared in that order, and a later field counts only if all
  // earlier ones are equal. The time is compared as one number with a 0 in place of each colon:
  // 00:01:00 reads as 1000 and 00:00:59 as 59. Order is kept as long as both times have the same
  // form.
  struct Case {
    const char* a;
    const char* b;
    bool later;
  } cases[] = {
      {"Sat, 02 Apr 2000 00:00:00", "Fri, 1 Apr 2000 23:59:59", true},  // day before time
      {"Fri, 1 Apr 2000 23:59:59", "Sat, 02 Apr 2000 00:00:00", false},
      {"Fri, 1 Apr 2001 00:00:00", "Fri, 31 Dec 2000 23:59:59", true},  // year first
      {"Fri, 1 May 2000 00:00:00", "Fri, 30 Apr 2000 23:59:59", true},  // then month
      {"Fri, 1 Jan 2000 00:00:00", "Fri, 1 Dec 2000 00:00:00", false},
      {"Fri, 1 Apr 2000 10:00:00 +0000", "Fri, 1 Apr 2000 09:00:00 -0900", true},  // zones ignored
      {"Fri, 1 Apr 2000 00:00:01", "Fri, 1 Apr 2000 00:00:00", true},
      {"Fri, 1 Apr 2000 00:01:00", "Fri, 1 Apr 2000 00:00:59", true},
      {"Fri, 1 Apr 2000 01:00:00", "Fri, 1 Apr 2000 00:59:59", true},
      {"Fri, 1 Apr 2000 00:00", "Fri, 1 Apr 2000 00:00:00",
       false},  // five characters: "0" appended
      // HH:MM reads as HH0MM0, so it compares with HH:MM:SS as written, not as a time.
      {"Fri, 1 Apr 2000 00:01", "Fri, 1 Apr 2000 00:00:09", true},  // 10 > 9
      {"Fri, 1 Apr 2000 00:01", "Fri, 1 Apr 2000 00:00:10", false},
      {"Fri, 1 Jan 2000 00:00:00", "Fri, 1 APR 2000 00:00:00", true},  // unknown month counts 0
      {"Fri, 1 APR 2000 00:00:00", "Fri, 1 Jan 2000 00:00:00", false},
      {"Fri, 1 Apr 2000 00:00:00", "Fri,  1 Apr 2000 00:00:00", true},  // doubled blank: year "Apr"
      {"Fri, 1 Apr 2000 00:00:00", "Fri, 1 Apr -2000 00:00:00", true},  // signed numbers
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLaterThan(c.a, c.b), c.later) << c.a << " > " << c.b;
  }
}

// Equal dates must be "not later" in both directions, so each pair is checked both ways round. The
// weekday and the zone take no part in the comparison, and "01" and "1" are the same day.
TEST(IsLaterThan, TextsDifferingOnlyInWeekdayOrZoneAreEqual) {
  const char* pairs[][2] = {
      {"Fri, 1 Apr 2000 00:00:00", "Fri, 1 Apr 2000 00:00:00"},
      {"Mon, 1 Apr 2000 00:00:00", "Fri, 1 Apr 2000 00:00:00"},
      {"Fri, 1 Apr 2000 00:00:00 GMT", "Fri, 1 Apr 2000 00:00:00"},
      {"Fri, 01 Apr 2000 00:00:00 +0900", "Fri, 1 Apr 2000 00:00:00"},
      {"", ""},
  };
  for (const auto& pair : pairs) {
    EXPECT_FALSE(IsLaterThan(pair[0], pair[1])) << pair[0] << " | " << pair[1];
    EXPECT_FALSE(IsLaterThan(pair[1], pair[0])) << pair[0] << " | " << pair[1];
  }
}

// Missing tokens read as empty texts (number 0, month 0), and a time token shorter than five
// characters gets only the replacements that fit: "1" stays 1, "12" becomes "120", "12:3"
// becomes "1203".
TEST(IsLaterThan, ShortTextsReadMissingTokensAsEmpty) {
  // Every row must give an answer without failing, however few tokens there are. An empty text has
  // year 0 and so comes before any real date.
  struct Case {
    const char* a;
    const char* b;
    bool later;
  } cases[] = {
      {"", "Fri, 1 Apr 2000 00:00:00", false},
      {"Fri, 1 Apr 2000 00:00:00", "", true},
      {"Fri, 1 Apr 2000", "Fri, 1 Apr 2000 00:00:00", false},  // missing time equals 00:00:00
      {"Fri, 1 Apr 2000 00:00:00", "Fri, 1 Apr 2000", false},
      {"Fri, 1 Apr 2000 00:00:01", "Fri, 1 Apr 2000", true},
      {"Fri, 1 Apr", "Fri, 1", true},  // both year 0; month 4 beats the missing month
      {"Fri, 1 Apr 2000 12", "Fri, 1 Apr 2000 119", true},     // 120 > 119
      {"Fri, 1 Apr 2000 12", "Fri, 1 Apr 2000 121", false},    // 120 < 121
      {"Fri, 1 Apr 2000 12:3", "Fri, 1 Apr 2000 1202", true},  // 1203 > 1202
      {"Fri, 1 Apr 2000 1", "Fri, 1 Apr 2000 0", true},
      {"Fri, 1 Apr 2000 1", "Fri, 1 Apr 2000 2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLaterThan(c.a, c.b), c.later) << '"' << c.a << "\" > \"" << c.b << '"';
  }
}

// std::sort requires that the comparison is false for equal elements; returning true for them
// would be undefined behaviour. Sorting with "is later" puts the newest date first, and the two
// dates on 7 October are separated by their time alone.
TEST(IsLaterThan, SortsNewestFirstAsAStrictWeakOrder) {
  std::vector<std::string> dates = {
      "Fri, 1 Apr 2000 00:00:00", "Sun, 7 Oct 2012 08:30:00 +0900", "Mon, 8 Oct 2012 08:30:00",
      "Sun, 7 Oct 2012 08:29:59", "Sat, 6 Oct 2012 23:00:00 GMT",
  };
  std::sort(dates.begin(), dates.end(),
            [](const std::string& a, const std::string& b) { return IsLaterThan(a, b); });
  EXPECT_EQ(dates,
            (std::vector<std::string>{"Mon, 8 Oct 2012 08:30:00", "Sun, 7 Oct 2012 08:30:00 +0900",
                                      "Sun, 7 Oct 2012 08:29:59", "Sat, 6 Oct 2012 23:00:00 GMT",
                                      "Fri, 1 Apr 2000 00:00:00"}));
}

TEST(FormatDate, GivesYearMonthDayAndWeekday) {
  // Builds the expected weekday from the shared literals, so the table does not repeat their text.
  auto day = [](std::string_view weekday) { return "(" + std::string(weekday) + ")"; };
  // The day is copied as written, so "01" keeps its zero, while the month name becomes a number
  // without one. A weekday is recognised with or without one comma; an unknown weekday or month
  // leaves its place empty. With a doubled blank, "Sun,  7 Oct 2012" splits into "Sun,", "", "7",
  // "Oct", "2012": the day is empty, "7" is no month and "Oct" lands in the year, which gives
  // "Oct//" and the weekday.
  struct Case {
    std::string text;
    std::string display;
  } cases[] = {
      {"Fri, 01 Apr 2000 00:00:00 +0900", "2000/4/01" + day(literals::kWeekdayFri)},
      {"Fri, 1 Apr 2000 00:00:00", "2000/4/1" + day(literals::kWeekdayFri)},
      {"Sun 7 Oct 2012 08:30:00", "2012/10/7" + day(literals::kWeekdaySun)},
      {"Mon, 1 Jan 2001", "2001/1/1" + day(literals::kWeekdayMon)},
      {"Tue, 2 Feb 2001", "2001/2/2" + day(literals::kWeekdayTue)},
      {"Wed, 3 Mar 2001", "2001/3/3" + day(literals::kWeekdayWed)},
      {"Thu, 4 May 2001", "2001/5/4" + day(literals::kWeekdayThu)},
      {"Sat, 5 Jun 2001", "2001/6/5" + day(literals::kWeekdaySat)},
      {"Sat, 5 Jul 2001", "2001/7/5" + day(literals::kWeekdaySat)},
      {"Sat, 5 Aug 2001", "2001/8/5" + day(literals::kWeekdaySat)},
      {"Sat, 5 Sep 2001", "2001/9/5" + day(literals::kWeekdaySat)},
      {"Sat, 5 Nov 2001", "2001/11/5" + day(literals::kWeekdaySat)},
      {"Sat, 5 Dec 2001", "2001/12/5" + day(literals::kWeekdaySat)},
      {"Xyz, 7 Foo 2012 08:30:00", "2012//7()"},
      {"sun, 7 oct 2012", "2012//7()"},  // keys are case-sensitive
      {"Sun,, 7 Oct 2012", "2012/10/7()"},
      {"Sun,  7 Oct 2012",
       "Oct//" + day(literals::kWeekdaySun)},          // a doubled blank shifts the tokens
      {"Sun, 7", "//7" + day(literals::kWeekdaySun)},  // missing tokens are empty
      {"", ""},  // no date: an empty plate, not bare separators
      {"  ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDate(c.text), c.display) << c.text;
  }
}

}  // namespace
