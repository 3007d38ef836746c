#pragma once
// A notice another program of the user's hands to the mascot (`rssmobbit --say`): the text rules
// it must meet, and the item the mascot presents for it. The request is UTF-8, as it comes over
// the wire; the item is code page 932, as a feed's are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/FeedItem.h"

class Codepage;

struct SaidRequest {
  std::string text;
  std::string link;
  // "告知", "イベント" or "発売" in UTF-8; empty for "告知".
  std::string category;
};

class SaidNotice {
 public:
  static constexpr std::size_t kMaxCharacters = 200;
  // A link longer than any a browser takes is not a link.
  static constexpr std::size_t kMaxLinkBytes = 2048;

  // Why the mascot will not present the request, in one English line; empty when it will.
  static std::string Problem(const SaidRequest& request);
  // The item for an acceptable request: the cleaned text as its title, the link, the date of
  // `secondsSince1970` in local time as its pubDate, the category's print type.
  static FeedItem ToItem(const SaidRequest& request, const Codepage& codepage,
                         std::int64_t secondsSince1970);

  // Control characters removed, each run of white space one blank, none at either end; a byte
  // that is not part of well-formed UTF-8 becomes U+FFFD, which code page 932 shows as its
  // substitute.
  static std::string Clean(std::string_view utf8);
  // Characters (code points) of well-formed UTF-8.
  static std::size_t Characters(std::string_view utf8);
  // An RSS date text such as "Fri, 18 Dec 2026 09:30:00" for the local time of that moment.
  static std::string RssDate(std::int64_t secondsSince1970);
};
