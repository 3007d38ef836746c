// RSS dates from any feed. IsLaterThan sorts items, so it must be a strict weak ordering on any
// texts (an inconsistent comparator makes std::sort undefined); FormatDate must stay inside its
// input and give an empty plate only for a blank date. JapanFeedDate gives a date as written or
// in the one form the program reads, and a date in that form again as it is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "feeds/FeedDate.h"
#include "feeds/FeedItem.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

bool Equivalent(std::string_view a, std::string_view b) {
  return !IsLaterThan(a, b) && !IsLaterThan(b, a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // Copies of exactly their length, so that AddressSanitizer sees any read past the end.
  const std::string a(input.Text('\n'));
  const std::string b(input.Text('\n'));
  const std::string c(input.Rest());

  FUZZ_CHECK(!IsLaterThan(a, a), "a date later than itself");
  if (IsLaterThan(a, b)) FUZZ_CHECK(!IsLaterThan(b, a), "two dates each later than the other");
  if (IsLaterThan(a, b) && IsLaterThan(b, c)) FUZZ_CHECK(IsLaterThan(a, c), "not transitive");
  if (Equivalent(a, b) && Equivalent(b, c)) {
    FUZZ_CHECK(Equivalent(a, c), "equivalence of dates not transitive");
  }

  for (const std::string* text : {&a, &b, &c}) {
    const std::string shown = FormatDate(*text);
    const bool blank = text->find_first_not_of(" \t\r\n") == std::string::npos;
    FUZZ_CHECK(shown.empty() == blank, "an empty plate for a date, or a plate for none");
    // The date's own tokens, three separators and at most a two-byte weekday.
    FUZZ_CHECK(shown.size() <= text->size() + 6, "a plate longer than its date gives");
  }
  for (const std::string* text : {&a, &b, &c}) {
    const std::string japan = JapanFeedDate(*text);
    if (japan != *text) {
      FUZZ_CHECK(japan.size() == 31 && japan.ends_with(" +0900") && japan[3] == ',',
                 "a converted date not in the program's form");
    }
    FUZZ_CHECK(JapanFeedDate(japan) == japan, "a date in Japan time converted again");
  }
  return 0;
}
