#pragma once
// What every store back end checks and writes the same way: feed names in the database and the
// texts an item may hold.
#include <string>
#include <string_view>

#include "newsd/store/NewsStore.h"

class StoreRows {
 public:
  static const char* FeedName(Feed feed);
  // Throws std::runtime_error for a name this server never writes.
  static Feed FeedFromName(std::string_view name);
  // Throws std::invalid_argument for an empty title or text a feed cannot carry (see XmlText),
  // saying which field and character.
  static void CheckItem(const std::string& category, const std::string& title,
                        const std::string& link);
};
