#include "newsd/content/RssDate.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

constexpr std::int64_t kJapanOffsetSeconds = 9 * 3600;
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Civil {
  std::int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// Proleptic Gregorian calendar conversions (days since 1970-01-01), valid far beyond any feed.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int WeekdayOfDays(std::int64_t days) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 11) % 7);
}

int DaysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::vector<std::string_view> SplitBlanks(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) tokens.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

// Digits only, exactly `minDigits`..`maxDigits` of them.
std::optional<int> Number(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
  if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return value;
}

template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<std::int64_t> ZoneOffsetSeconds(std::string_view zone) {
  if (zone == "GMT" || zone == "UT" || zone == "UTC") return 0;
  if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
  auto hours = Number(zone.substr(1, 2), 2, 2);
  auto minutes = Number(zone.substr(3, 2), 2, 2);
  if (!hours || !minutes || *minutes > 59) return std::nullopt;
  const std::int64_t offset = *hours * 3600 + *minutes * 60;
  return zone[0] == '-' ? -offset : offset;
}

}  // namespace

std::string RssDate::Format(std::int64_t unixSeconds) {
  const std::int64_t local = unixSeconds + kJapanOffsetSeconds;
  const std::int64_t days = FloorDiv(local, 86400);
  const std::int64_t secondOfDay = local - days * 86400;
  const Civil date = CivilFromDays(days);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04lld %02d:%02d:%02d +0900",
                kWeekdays[WeekdayOfDays(days)].data(), date.day, kMonths[date.month - 1].data(),
                static_cast<long long>(date.year), static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
  return buffer;
}

std::string RssDate::FormatUtc(std::int64_t unixSeconds) {
  const std::int64_t days = FloorDiv(unixSeconds, 86400);
  const std::int64_t secondOfDay = unixSeconds - days * 86400;
  const Civil date = CivilFromDays(days);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return buffer;
}

std::optional<std::int64_t> RssDate::Parse(std::string_view text) {
  const auto tokens = SplitBlanks(text);
  if (tokens.size() != 5 && tokens.size() != 6) return std::nullopt;
  std::string_view weekdayName = tokens[0];
  if (weekdayName.size() == 4 && weekdayName.back() == ',') weekdayName.remove_suffix(1);
  const auto weekday = IndexOf(kWeekdays, weekdayName);
  const auto day = Number(tokens[1], 1, 2);
  const auto month = IndexOf(kMonths, tokens[2]);
  const auto year = Number(tokens[3], 4, 4);
  if (!weekday || !day || !month || !year) return std::nullopt;
  if (*day < 1 || *day > DaysInMonth(*year, *month + 1)) return std::nullopt;

  const std::string_view time = tokens[4];
  if (time.size() != 5 && time.size() != 8) return std::nullopt;
  if (time[2] != ':' || (time.size() == 8 && time[5] != ':')) return std::nullopt;
  const auto hours = Number(time.substr(0, 2), 2, 2);
  const auto minutes = Number(time.substr(3, 2), 2, 2);
  const auto seconds = time.size() == 8 ? Number(time.substr(6, 2), 2, 2) : std::optional<int>(0);
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 60) {
    return std::nullopt;
  }

  const auto offset =
      tokens.size() == 6 ? ZoneOffsetSeconds(tokens[5]) : std::optional(kJapanOffsetSeconds);
  if (!offset) return std::nullopt;

  const std::int64_t days = DaysFromCivil(*year, *month + 1, *day);
  if (WeekdayOfDays(days) != *weekday) return std::nullopt;
  return days * 86400 + *hours * 3600 + *minutes * 60 + *seconds - *offset;
}
