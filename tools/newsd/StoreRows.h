#pragma once
// What every store back end checks and writes the same way: feed names in the database and the
// texts an item may hold.
#include <string_view>

#include "newsd/NewsStore.h"

class StoreRows {
 public:
  static const char* FeedName(Feed feed);
  // Throws std::runtime_error for a name this server never writes.
  static Feed FeedFromName(std::string_view name);
  // Throws std::invalid_argument for an empty title or text that is not UTF-8.
  static void CheckItem(const std::string& category, const std::string& title,
                        const std::string& link);
  static bool IsUtf8(std::string_view text);
};
