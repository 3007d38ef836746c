/*
 * Reads posts through the shared RssFetcher and strips the account prefix from each title as the
 * item is built, so Fetch and Parse give the same titles.
 */
#include "feeds/CTwitterRssReader.h"

#include "text/ShiftJis.h"

std::string RemoveTitlePrefix(std::string_view title, std::string_view prefix) {
  // An empty prefix would match everywhere and advance by nothing, so the loop would never end.
  if (prefix.empty()) return std::string(title);
  std::string out;
  out.reserve(title.size());
  std::size_t pos = 0;
  while (pos < title.size()) {
    // With prefix "ab", "aabb" copies "a", skips "ab" and copies "b"; the resulting "ab" stays, as
    // `out` is never searched.
    if (title.substr(pos, prefix.size()) == prefix) {
      pos += prefix.size();
      continue;
    }
    // Copying a whole character keeps `pos` off trail bytes.
    std::size_t length = shiftjis::CharLength(title, pos);
    out.append(title.substr(pos, length));
    pos += length;
  }
  return out;
}

namespace {

FeedItem ReadTweetItem(const RssFetcher::ItemElement& item) {
  FeedItem post = item.Post();
  post.title = RemoveTitlePrefix(post.title, CTwitterRssReader::kTitlePrefix);
  return post;
}

}  // namespace

bool CTwitterRssReader::Fetch() { return fetcher_.Fetch(url_, ReadTweetItem, items_); }

bool CTwitterRssReader::Load(const HttpResponse& response) { return Adopt(Parse(response)); }

RssFetcher::Result CTwitterRssReader::Parse(const HttpResponse& response,
                                            const std::atomic<bool>* cancel) const {
  return fetcher_.Parse(response, ReadTweetItem, cancel);
}

bool CTwitterRssReader::Adopt(RssFetcher::Result result) {
  return fetcher_.Adopt(std::move(result), items_);
}

std::vector<const FeedItem*> CTwitterRssReader::Items() const {
  return RssFetcher::References(items_);
}
