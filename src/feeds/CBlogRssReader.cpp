/*
 * Binds the shared RssFetcher to this reader's URL and items, taking each post as the fetcher
 * reads it.
 */
#include "feeds/CBlogRssReader.h"

namespace {

FeedItem ReadBlogItem(const RssFetcher::ItemElement& item) { return item.Post(); }

}  // namespace

bool CBlogRssReader::Fetch() { return fetcher_.Fetch(url_, ReadBlogItem, items_); }

// Parse is const and leaves items_ alone; only Adopt replaces them, so a Parse on another thread
// needs its Adopt afterwards.
bool CBlogRssReader::Load(const HttpResponse& response) { return Adopt(Parse(response)); }

RssFetcher::Result CBlogRssReader::Parse(const HttpResponse& response,
                                         const std::atomic<bool>* cancel) const {
  return fetcher_.Parse(response, ReadBlogItem, cancel);
}

bool CBlogRssReader::Adopt(RssFetcher::Result result) {
  return fetcher_.Adopt(std::move(result), items_);
}

std::vector<const FeedItem*> CBlogRssReader::Items() const {
  return RssFetcher::References(items_);
}
