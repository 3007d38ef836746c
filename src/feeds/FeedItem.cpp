#include "feeds/FeedItem.h"

#include <array>
#include <cstdint>
#include <utility>

#include "text/Literals.h"

namespace {

struct Month {
  std::string_view key;
  int number;
  std::string_view display;
};

constexpr std::array<Month, 12> kMonths{{{"Jan", 1, "1"},
                                         {"Feb", 2, "2"},
                                         {"Mar", 3, "3"},
                                         {"Apr", 4, "4"},
                                         {"May", 5, "5"},
                                         {"Jun", 6, "6"},
                                         {"Jul", 7, "7"},
                                         {"Aug", 8, "8"},
                                         {"Sep", 9, "9"},
                                         {"Oct", 10, "10"},
                                         {"Nov", 11, "11"},
                                         {"Dec", 12, "12"}}};

struct Weekday {
  std::string_view key;
  std::string_view display;
};

constexpr std::array<Weekday, 7> kWeekdays{{{"Sun", literals::kWeekdaySun},
                                            {"Mon", literals::kWeekdayMon},
                                            {"Tue", literals::kWeekdayTue},
                                            {"Wed", literals::kWeekdayWed},
                                            {"Thu", literals::kWeekdayThu},
                                            {"Fri", literals::kWeekdayFri},
                                            {"Sat", literals::kWeekdaySat}}};

// Token `index`, or the empty text when the date has fewer tokens: a short date must compare and
// format without reading past its end.
std::string_view TokenAt(const std::vector<std::string>& tokens, std::size_t index) {
  return index < tokens.size() ? std::string_view(tokens[index]) : std::string_view();
}

const Month* FindMonth(std::string_view key) {
  for (const Month& month : kMonths) {
    if (month.key == key) return &month;
  }
  return nullptr;
}

int MonthNumber(std::string_view key) {
  const Month* month = FindMonth(key);
  return month != nullptr ? month->number : 0;
}

std::string_view MonthText(std::string_view key) {
  const Month* month = FindMonth(key);
  return month != nullptr ? month->display : std::string_view();
}

std::string_view WeekdayText(std::string_view key) {
  // The weekday may carry the comma that RFC 822 puts after it.
  std::string_view bare = key;
  if (!bare.empty() && bare.back() == ',') bare.remove_suffix(1);
  if (bare.size() != 3) return {};
  for (const Weekday& day : kWeekdays) {
    if (day.key == bare) return day.display;
  }
  return {};
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal number at the start of `text` as the C library reads one: blanks skipped, an
// optional sign, digits up to the first non-digit; 0 without digits. Saturates instead of
// overflowing, so an absurd year still orders sensibly.
std::int64_t Number(std::string_view text) {
  constexpr std::int64_t kLimit = INT64_MAX / 10 - 10;
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// Sets the character at `pos` to '0', appending it when `pos` is just past the end; a position
// further out is left alone (a short time token compares by what it has).
void ZeroAt(std::string& text, std::size_t pos) {
  if (pos < text.size()) {
    text[pos] = '0';
  } else if (pos == text.size()) {
    text.push_back('0');
  }
}

// HH:MM:SS as the number HH0MM0SS, which orders the times of one day.
std::int64_t TimeNumber(std::string_view token) {
  std::string time(token);
  ZeroAt(time, 2);
  ZeroAt(time, 5);
  return Number(time);
}

// -1, 0 or 1 as `a` is smaller than, equal to or greater than `b`.
int Compare(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t p = text.find_first_of(delimiters, start);
    if (start == text.size() || p == std::string_view::npos) p = text.size();
    pieces.emplace_back(text.substr(start, p - start));
    start = p + 1;
  }
  return pieces;
}

bool IsLaterThan(std::string_view a, std::string_view b) {
  const std::vector<std::string> A = SplitTokens(a, " ");
  const std::vector<std::string> B = SplitTokens(b, " ");
  const std::pair<std::int64_t, std::int64_t> steps[] = {
      {Number(TokenAt(A, 3)), Number(TokenAt(B, 3))},
      {MonthNumber(TokenAt(A, 2)), MonthNumber(TokenAt(B, 2))},
      {Number(TokenAt(A, 1)), Number(TokenAt(B, 1))},
  };
  for (const auto& [left, right] : steps) {
    if (int order = Compare(left, right); order != 0) return order > 0;
  }
  return TimeNumber(TokenAt(A, 4)) > TimeNumber(TokenAt(B, 4));
}

std::string FormatDate(std::string_view text) {
  // An item without a date shows an empty plate rather than the bare separators "//()".
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  const std::vector<std::string> T = SplitTokens(text, " ");
  std::string result;
  result.append(TokenAt(T, 3));
  result.push_back('/');
  result.append(MonthText(TokenAt(T, 2)));
  result.push_back('/');
  result.append(TokenAt(T, 1));
  result.push_back('(');
  result.append(WeekdayText(TokenAt(T, 0)));
  result.push_back(')');
  return result;
}
