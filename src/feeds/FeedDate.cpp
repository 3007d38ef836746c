/*
 * Brings a feed's date to one RFC 822 form in Japan time. JapanFeedDate tries ReadRfc822 first and
 * ReadIso8601 only when that gives nothing; both walk the text with a Cursor and fill a Moment,
 * which Valid must accept before InJapan does arithmetic on it. The readers check the shape of a
 * date and leave the ranges of its numbers to Valid. A text that fails on the way comes back as
 * written.
 */
#include "feeds/FeedDate.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "feeds/PostText.h"

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr int kJapanOffsetMinutes = 9 * 60;

// The clock time as written, with the zone's minutes east of UTC kept beside it. Month and day
// start at 0, which Valid refuses.
struct Moment {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int offsetMinutes = 0;
};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A reader over the date text, consuming from the front.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  void SkipBlanks() {
    while (!rest_.empty() && IsLayoutBlank(rest_.front())) rest_.remove_prefix(1);
  }
  bool Take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  char Peek() const { return rest_.empty() ? '\0' : rest_.front(); }
  // Between `least` and `most` digits.
  std::optional<int> Number(std::size_t least, std::size_t most, std::size_t* taken = nullptr) {
    // Fewer than `least` digits consume nothing, and digits past `most` stay for the next step to
    // refuse. The callers ask for at most 9, which an int holds.
    std::size_t n = 0;
    int value = 0;
    while (n < rest_.size() && n < most && IsDigit(rest_[n])) {
      value = value * 10 + (rest_[n] - '0');
      ++n;
    }
    if (n < least) return std::nullopt;
    rest_.remove_prefix(n);
    if (taken != nullptr) *taken = n;
    return value;
  }
  std::string_view Word() {
    std::size_t n = 0;
    while (n < rest_.size() &&
           ((rest_[n] >= 'A' && rest_[n] <= 'Z') || (rest_[n] >= 'a' && rest_[n] <= 'z'))) {
      ++n;
    }
    const std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return word;
  }

 private:
  std::string_view rest_;
};

// `month` must be 1 to 12, as it indexes the array; Valid tests it first.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool Valid(const Moment& m) {
  // Four-digit years before and after the change of zone.
  return m.year >= 1000 && m.year <= 9998 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
         m.day <= DaysInMonth(m.year, m.month) && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 &&
         m.minute <= 59 && m.second >= 0 && m.second <= 60 && m.offsetMinutes > -24 * 60 &&
         m.offsetMinutes < 24 * 60;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so that a leap day falls at its end; January and February
  // belong to the year before. 1970-01-01 becomes year 1969, which is era 4, year 369 of the era,
  // day 306 of the year and day 135080 of the era: 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // Takes the leap days out before dividing by 365. Day 135080 of an era gives (135080 - 92 + 3) /
  // 365 = 369, which leaves day 306 of the March year, 1 January.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
}

// Minutes east of UTC: "-05:30" gives -330, and the colon may be left out. A name must match one
// in the table, case aside; an empty word or another name gives nothing, and the caller gives up
// the date.
std::optional<int> ZoneMinutes(Cursor& in) {
  if (in.Peek() == '+' || in.Peek() == '-') {
    const int sign = in.Peek() == '-' ? -1 : 1;
    in.Take(in.Peek());
    std::size_t taken = 0;
    const auto hours = in.Number(2, 2, &taken);
    if (!hours) return std::nullopt;
    in.Take(':');
    const auto minutes = in.Number(2, 2);
    if (!minutes) return std::nullopt;
    return sign * (*hours * 60 + *minutes);
  }
  struct Named {
    std::string_view name;
    int minutes;
  };
  static constexpr std::array<Named, 12> kNamed = {{{"GMT", 0},
                                                    {"UT", 0},
                                                    {"UTC", 0},
                                                    {"Z", 0},
                                                    {"EST", -300},
                                                    {"EDT", -240},
                                                    {"CST", -360},
                                                    {"CDT", -300},
                                                    {"MST", -420},
                                                    {"MDT", -360},
                                                    {"PST", -480},
                                                    {"PDT", -420}}};
  const std::string_view word = in.Word();
  for (const Named& named : kNamed) {
    if (SameLetters(word, named.name)) return named.minutes;
  }
  return std::nullopt;
}

// "[Wed,] 16 Dec 2026 08:30[:00] ZONE"; `complete` tells whether weekday, seconds and a
// four-digit year were all written.
std::optional<Moment> ReadRfc822(std::string_view text, bool& complete) {
  Cursor in(text);
  Moment m;
  in.SkipBlanks();
  bool weekday = false;
  // Only names written as the program reads them let a date pass as written.
  bool exact = true;
  if (!IsDigit(in.Peek())) {
    const std::string_view name = in.Word();
    bool known = false;
    for (std::string_view day : kWeekdays) {
      known = known || SameLetters(name, day);
      exact = exact && !(SameLetters(name, day) && name != day);
    }
    if (!known) return std::nullopt;
    in.Take(',');
    in.SkipBlanks();
    weekday = true;
  }
  const auto day = in.Number(1, 2);
  in.SkipBlanks();
  const std::string_view month = in.Word();
  in.SkipBlanks();
  std::size_t yearDigits = 0;
  const auto year = in.Number(2, 4, &yearDigits);
  in.SkipBlanks();
  const auto hour = in.Number(1, 2);
  // An ISO date falls out here: "2026-12-16" reads as day 20, no month, year 26, and then '-'
  // where the hour should be. A three-digit year is refused as well.
  if (!day || !year || !hour || yearDigits == 3 || !in.Take(':')) return std::nullopt;
  const auto minute = in.Number(2, 2);
  if (!minute) return std::nullopt;
  bool seconds = false;
  if (in.Take(':')) {
    const auto second = in.Number(2, 2);
    if (!second) return std::nullopt;
    m.second = *second;
    seconds = true;
  }
  in.SkipBlanks();
  // Without a zone the moment is unknown: such a date is kept as written.
  const auto zone = ZoneMinutes(in);
  in.SkipBlanks();
  if (!zone || !in.AtEnd()) return std::nullopt;
  // A name that matches no month leaves 0, and Valid then refuses the date.
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (SameLetters(month, kMonths[i])) {
      m.month = static_cast<int>(i) + 1;
      exact = exact && month == kMonths[i];
    }
  }
  m.day = *day;
  // 49 becomes 2049 and 50 becomes 1950.
  m.year = yearDigits == 2 ? (*year < 50 ? 2000 + *year : 1900 + *year) : *year;
  m.hour = *hour;
  m.minute = *minute;
  m.offsetMinutes = *zone;
  complete = weekday && seconds && yearDigits == 4 && exact;
  return m;
}

// "2026-12-16[T08:30[:00[.123]]][Z|+09:00|+0900]"; a date alone is the start of its day.
std::optional<Moment> ReadIso8601(std::string_view text) {
  Cursor in(text);
  Moment m;
  in.SkipBlanks();
  const auto year = in.Number(4, 4);
  if (!year || !in.Take('-')) return std::nullopt;
  const auto month = in.Number(2, 2);
  if (!month || !in.Take('-')) return std::nullopt;
  const auto day = in.Number(2, 2);
  if (!day) return std::nullopt;
  m.year = *year;
  m.month = *month;
  m.day = *day;
  // Holds for a date alone and for a time without an offset; a zone read below replaces it.
  m.offsetMinutes = kJapanOffsetMinutes;
  if (in.Take('T') || in.Take('t') || in.Take(' ')) {
    const auto hour = in.Number(2, 2);
    if (!hour || !in.Take(':')) return std::nullopt;
    const auto minute = in.Number(2, 2);
    if (!minute) return std::nullopt;
    m.hour = *hour;
    m.minute = *minute;
    if (in.Take(':')) {
      const auto second = in.Number(2, 2);
      if (!second) return std::nullopt;
      m.second = *second;
      if (in.Take('.') || in.Take(',')) {
        // The fraction is checked and dropped, as the result shows whole seconds.
        if (!in.Number(1, 9)) return std::nullopt;
      }
    }
    in.SkipBlanks();
    if (!in.AtEnd()) {
      if (in.Take('z') || in.Take('Z')) {
        m.offsetMinutes = 0;
      } else {
        const auto zone = ZoneMinutes(in);
        if (!zone) return std::nullopt;
        m.offsetMinutes = *zone;
      }
    }
  }
  in.SkipBlanks();
  if (!in.AtEnd()) return std::nullopt;
  return m;
}

std::string InJapan(const Moment& m) {
  // A leap second is shown as the last second of its minute.
  const int second = m.second == 60 ? 59 : m.second;
  // Taking the written offset away gives UTC, and adding Japan's gives its clock. 16 Dec 20:00
  // -0500 is 1200 + 300 + 540 = 2040 minutes into the 16th, so 10:00 on the 17th.
  std::int64_t minutes = DaysFromCivil(m.year, m.month, m.day) * 1440 + m.hour * 60 + m.minute -
                         m.offsetMinutes + kJapanOffsetMinutes;
  // Rounds down before 1970 too: -1 gives day -1 and leaves minute 1439, 23:59. Plain division
  // would give day 0 and a negative time.
  std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  minutes -= days * 1440;
  int year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, year, month, day);
  // Day 0 gives 11 % 7 = 4, Thu. The first remainder can be as low as -6, and adding 11 keeps the
  // index from going negative.
  const std::size_t weekday = static_cast<std::size_t>(((days % 7) + 11) % 7);  // 1970-01-01: Thu
  char out[64];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d +0900", kWeekdays[weekday].data(),
                day, kMonths[static_cast<std::size_t>(month - 1)].data(), year,
                static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), second);
  return out;
}

}  // namespace

std::string JapanFeedDate(std::string_view text) {
  bool complete = false;
  std::optional<Moment> moment = ReadRfc822(text, complete);
  // Leaves the bytes of a date that needs no change as they were; one with a lower-case month or
  // without seconds goes on to be rewritten.
  if (moment && complete && moment->offsetMinutes == kJapanOffsetMinutes && Valid(*moment)) {
    return std::string(text);
  }
  // An RFC 822 date with impossible values, such as 31 Feb, is not tried again as ISO; the check
  // below returns it as written.
  if (!moment) moment = ReadIso8601(text);
  if (!moment || !Valid(*moment)) return std::string(text);
  return InJapan(*moment);
}
