#include "feeds/CTwitterRssReader.h"

#include "text/ShiftJis.h"

std::string RemoveTitlePrefix(std::string_view title, std::string_view prefix) {
  if (prefix.empty()) return std::string(title);
  std::string out;
  out.reserve(title.size());
  std::size_t pos = 0;
  while (pos < title.size()) {
    if (title.substr(pos, prefix.size()) == prefix) {
      pos += prefix.size();
      continue;
    }
    std::size_t length = shiftjis::CharLength(title, pos);
    out.append(title.substr(pos, length));
    pos += length;
  }
  return out;
}

bool CTwitterRssReader::Fetch() {
  return fetcher_.Fetch(
      url_,
      [](const RssFetcher::ItemElement& item) {
        std::string title = RemoveTitlePrefix(item.Text("title"), kTitlePrefix);
        std::string pubDate = item.Text("pubDate");
        std::string link = item.Text("link");
        return FeedItem{std::move(title), std::move(link), std::move(pubDate), std::string()};
      },
      items_);
}

std::vector<const FeedItem*> CTwitterRssReader::Items() const {
  return RssFetcher::References(items_);
}
