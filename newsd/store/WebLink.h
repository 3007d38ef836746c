#pragma once
// The links an item may lead to: the mascot opens only http and https ones, and a link is
// written into the feed as it is, so the console and the command line take no other.
#include <string_view>

class WebLink {
 public:
  static bool Accepts(std::string_view link);
};
