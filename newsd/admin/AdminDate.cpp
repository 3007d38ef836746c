/*
 * Converts between Unix seconds and Japan wall-clock text. Both formatters go through Split, which
 * shifts into Japan time before cutting out the calendar fields; FromInput checks shape, digits
 * and ranges in that order, then takes the same shift off again.
 */
#include "newsd/admin/AdminDate.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::int64_t kJapanOffset = 9 * 3600;

struct Fields {
  int year, month, day, hour, minute, second;
};

// The shift is added first, so every field below is already local; 0 gives 1970-01-01 09:00:00.
Fields Split(std::int64_t seconds) {
  using namespace std::chrono;
  const std::int64_t local = seconds + kJapanOffset;
  std::int64_t days = local / 86400;
  std::int64_t rest = local % 86400;
  // Division truncates toward zero, so times before 1970 need the day moved back: local -7600
  // becomes day -1 with rest 78800, which is 21:53:20 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const year_month_day date{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(rest / 3600),
          static_cast<int>(rest % 3600 / 60),
          static_cast<int>(rest % 60)};
}

// Accepts ASCII digits only, so signs and blanks fail; `value` may be half-filled on false.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string AdminDate::ToInput(std::int64_t seconds) {
  const Fields f = Split(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute);
  return text;
}

std::string AdminDate::ToText(std::int64_t seconds) {
  const Fields f = Split(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

std::optional<std::int64_t> AdminDate::FromInput(const std::string& text) {
  Fields f{};
  f.second = 0;
  // The size test comes first because it makes the fixed indexes after it valid.
  const bool shape = (text.size() == 16 || text.size() == 19) && text[4] == '-' && text[7] == '-' &&
                     text[10] == 'T' && text[13] == ':' && (text.size() == 16 || text[16] == ':');
  if (!shape || !Digits(text, 0, 4, f.year) || !Digits(text, 5, 2, f.month) ||
      !Digits(text, 8, 2, f.day) || !Digits(text, 11, 2, f.hour) ||
      !Digits(text, 14, 2, f.minute) || (text.size() == 19 && !Digits(text, 17, 2, f.second))) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)},
                            day{static_cast<unsigned>(f.day)}};
  if (!date.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const std::int64_t days = sys_days{date}.time_since_epoch().count();
  return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second - kJapanOffset;
}
