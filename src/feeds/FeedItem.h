#pragma once
// One RSS item as the program keeps it: four code page 932 texts. Owned by the reader that read
// it, valid until that reader's next fetch.
#include <string>
#include <string_view>
#include <vector>

struct FeedItem {
  std::string title;
  std::string link;
  std::string pubDate;
  std::string category;
};

// The pieces of `text` between single-byte delimiters; empty pieces are kept, so doubled blanks
// give empty tokens and the empty text gives one empty piece.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters = " ");
// True when RSS date `a` is later than RSS date `b` (weekday and zone are not compared).
bool IsLaterThan(std::string_view a, std::string_view b);
// The display form of an RSS date, such as 2012/10/7(日), in code page 932; empty for an empty
// or blank date.
std::string FormatDate(std::string_view text);
