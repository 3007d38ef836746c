/*
 * Turns a request to say something into the FeedItem the mascot presents, or tells in words why it
 * can't. Text is decoded one code point at a time, cleaned, and encoded again. The check and the
 * conversion each clean the request for themselves, so the limits apply to the text that is
 * converted. The conversion doesn't check the limits, so a caller that wants them kept asks for
 * the problem first.
 */
#include "behaviour/SaidNotice.h"

#include <array>
#include <ctime>

#include "services/Codepage.h"
#include "text/Literals.h"

namespace {

// Neither white space nor a control, so Clean keeps it: a malformed byte stays visible and counts
// as a character.
constexpr char32_t kReplacement = 0xFFFD;

struct Category {
  std::string_view utf8;
  std::string_view printType;
};

// The first entry is also the one an empty category gets, so the order matters.
const std::array<Category, 3> kCategories = {{
    {"告知", literals::kPrintTypeNotice},
    {"イベント", literals::kPrintTypeEvent},
    {"発売", literals::kPrintTypeRelease},
}};

// Matches the exact bytes; the pointer leads into the static table, and nullptr means an unknown
// name.
const Category* FindCategory(std::string_view utf8) {
  if (utf8.empty()) return &kCategories[0];
  for (const Category& category : kCategories) {
    if (category.utf8 == utf8) return &category;
  }
  return nullptr;
}

// The next code point of `utf8` from `at`, moving `at` past it; a malformed sequence gives
// kReplacement and moves one byte on.
char32_t NextCodePoint(std::string_view utf8, std::size_t& at) {
  // Needs `at` below the size. The unsigned cast keeps bytes from 0x80 up from turning negative
  // where char is signed.
  const auto lead = static_cast<unsigned char>(utf8[at]);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    // `least` is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80,
    // and is refused further down.
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    ++at;
    return kReplacement;
  }
  // Cut off by the end of the text. The bytes left are then read singly, so a final E3 81 gives
  // two replacements.
  if (at + length > utf8.size()) {
    ++at;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[at + i]);
    // Only the lead byte is skipped, since this one may start a character: C3 41 gives a
    // replacement, then "A".
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    // Each following byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are not characters.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Unicode's White_Space characters.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Tab, the line breaks and 0x85 count here too, so Clean must test for white space first.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// A blank is only noted, and written before the next kept character; that joins runs and drops
// blanks at both ends: " a \n b " gives "a b". Other controls vanish without leaving a blank.
std::string SaidNotice::Clean(std::string_view utf8) {
  std::string out;
  bool blank = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, at);
    if (IsWhiteSpace(code)) {
      blank = !out.empty();
    } else if (!IsControl(code)) {
      if (blank) out.push_back(' ');
      blank = false;
      AppendUtf8(out, code);
    }
  }
  return out;
}

std::size_t SaidNotice::Characters(std::string_view utf8) {
  std::size_t count = 0;
  // The call moves `at` on by at least one byte, so the loop ends even on malformed text.
  for (std::size_t at = 0; at < utf8.size(); ++count) NextCodePoint(utf8, at);
  return count;
}

// Gives the first problem found, or an empty string when there is none. An empty link passes.
std::string SaidNotice::Problem(const SaidRequest& request) {
  const std::string text = Clean(request.text);
  if (text.empty()) return "the text is empty";
  if (Characters(text) > kMaxCharacters) {
    return "the text has more than " + std::to_string(kMaxCharacters) + " characters";
  }
  if (Clean(request.link).size() > kMaxLinkBytes) {
    return "the link is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
  }
  if (FindCategory(request.category) == nullptr) {
    return "the category is not one of 告知, イベント, 発売";
  }
  return {};
}

FeedItem SaidNotice::ToItem(const SaidRequest& request, const Codepage& codepage,
                            std::int64_t secondsSince1970) {
  const Category* category = FindCategory(request.category);
  // An unknown category becomes a plain notice here, where Problem would refuse it.
  return FeedItem{
      codepage.FromUtf8(Clean(request.text)), codepage.FromUtf8(Clean(request.link)),
      RssDate(secondsSince1970),
      std::string(category != nullptr ? category->printType : literals::kPrintTypeNotice)};
}

// Local time without a zone; the day has no leading zero, as in "Thu, 1 Jan 1970 09:00:00".
std::string SaidNotice::RssDate(std::int64_t secondsSince1970) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto seconds = static_cast<std::time_t>(secondsSince1970);
  // Names by hand: the desktop sets the user's locale, whose month names the RSS date lacks.
  // The user-interface thread is the only caller, so localtime's shared result is safe.
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return {};
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", local);
  // tm_wday counts from Sunday and tm_mon from January, both from 0, as the tables do; tm_year
  // counts from 1900, so 100 is 2000.
  return std::string(kDays[static_cast<std::size_t>(local->tm_wday) % 7]) + ", " +
         std::to_string(local->tm_mday) + " " +
         kMonths[static_cast<std::size_t>(local->tm_mon) % 12] + " " +
         std::to_string(local->tm_year + 1900) + " " + clock;
}
