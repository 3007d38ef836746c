#pragma once
// What the server sends, rendered from the store: the four RSS feeds and the HTML pages (an
// item's own page and the folder's index).
#include <string>

#include "newsd/store/NewsStore.h"
#include "services/Codepage.h"

class NewsPages {
 public:
  static constexpr const char* kScript = "02/widjet/rss.php";
  static constexpr const char* kBlogFeed = "blog.rss";
  static constexpr const char* kTimelineFeed = "timeline.rss";
  static constexpr const char* kItemPages = "item/";
  // The title prefix of timeline entries, as the account's feed writes it.
  static constexpr const char* kTimelinePrefix = "desk_mobbit: ";

  // The feed's RSS document, its links under `folderUrl`; in code page 932 declared as
  // Shift_JIS when `codepage` is given, else in UTF-8.
  static std::string Feed(const NewsStore& store, ::Feed feed, const std::string& folderUrl,
                          const Codepage* codepage);
  static std::string ItemPage(const StoredItem& item);
  static std::string Index(const std::string& folderUrl);
};
