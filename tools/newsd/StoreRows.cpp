/*
 * Maps feeds to their names in the database and back, and checks an item's texts. FeedFromName
 * compares against FeedName, so both directions share one spelling. CheckItem refuses an empty
 * title, then passes all three texts through IsUtf8.
 */
#include "newsd/StoreRows.h"

#include <cstdint>
#include <stdexcept>
#include <string>

const char* StoreRows::FeedName(Feed feed) {
  switch (feed) {
    case Feed::kNews:
      return "news";
    case Feed::kQuestion:
      return "question";
    case Feed::kBlog:
      return "blog";
    case Feed::kTimeline:
      return "timeline";
  }
  throw std::logic_error("unknown feed");
}

Feed StoreRows::FeedFromName(std::string_view name) {
  // A new feed has to join this list as well as the switch, or its name is refused here.
  for (Feed feed : {Feed::kNews, Feed::kQuestion, Feed::kBlog, Feed::kTimeline}) {
    if (name == FeedName(feed)) return feed;
  }
  throw std::runtime_error("unknown feed in the database: " + std::string(name));
}

void StoreRows::CheckItem(const std::string& category, const std::string& title,
                          const std::string& link) {
  if (title.empty()) throw std::invalid_argument("an item needs a title");
  for (const std::string* text : {&category, &title, &link}) {
    if (!IsUtf8(*text)) throw std::invalid_argument("not UTF-8 text: " + *text);
  }
}

bool StoreRows::IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    // The smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    std::uint32_t min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, min = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E3 81 82 starts as 3
    // and ends as 0x3042.
    std::uint32_t cp = c & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}
