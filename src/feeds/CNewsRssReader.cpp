/*
 * Reads posts through the shared RssFetcher, adds each one's category, and remembers whether the
 * last read succeeded.
 */
#include "feeds/CNewsRssReader.h"

namespace {

FeedItem ReadItem(const RssFetcher::ItemElement& item) {
  FeedItem news = item.Post();
  // Post is taken as not filling the category, so it is read from the element here.
  news.category = item.Text("category");
  return news;
}

}  // namespace

bool CNewsRssReader::Fetch(const std::string& url) {
  loaded_ = fetcher_.Fetch(url, ReadItem, items_);
  return loaded_;
}

bool CNewsRssReader::Load(const HttpResponse& response) { return Adopt(Parse(response)); }

RssFetcher::Result CNewsRssReader::Parse(const HttpResponse& response,
                                         const std::atomic<bool>* cancel) const {
  return fetcher_.Parse(response, ReadItem, cancel);
}

bool CNewsRssReader::Adopt(RssFetcher::Result result) {
  // Load arrives here too, so loaded_ follows Fetch, Load and Adopt alike; a Parse alone leaves it
  // unchanged.
  loaded_ = fetcher_.Adopt(std::move(result), items_);
  return loaded_;
}

std::vector<const FeedItem*> CNewsRssReader::Items() const {
  return RssFetcher::References(items_);
}
