/*
 * Converts feeds to and from their stored names and refuses item texts in which XmlText finds a
 * problem.
 */
#include "newsd/store/StoreRows.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "newsd/store/XmlText.h"

// Rows hold these names, so changing one leaves older rows that FeedFromName rejects.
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
  // A new feed must be listed here as well as in FeedName, or its rows cannot be read back.
  for (Feed feed : {Feed::kNews, Feed::kQuestion, Feed::kBlog, Feed::kTimeline}) {
    if (name == FeedName(feed)) return feed;
  }
  throw std::runtime_error("unknown feed in the database: " + std::string(name));
}

void StoreRows::CheckItem(const std::string& category, const std::string& title,
                          const std::string& link) {
  if (title.empty()) throw std::invalid_argument("an item needs a title");
  // Category and link may be empty. A title whose third character is U+FFFE gives "the title holds
  // U+FFFE at character 3, which a feed cannot carry".
  for (const auto& [name, text] :
       {std::pair{"category", &category}, std::pair{"title", &title}, std::pair{"link", &link}}) {
    if (const auto problem = XmlText::Problem(*text)) {
      throw std::invalid_argument(std::string("the ") + name + " holds " + *problem +
                                  ", which a feed cannot carry");
    }
  }
}
