#pragma once
// Reads the blog's feed, served by a feed relay, into items without a category.
#include <memory>
#include <string>
#include <vector>

#include "feeds/FeedItem.h"
#include "feeds/RssFetcher.h"

class CBlogRssReader {
 public:
  CBlogRssReader(HttpClient& http, const XmlStreamReader& xml, const Codepage& codepage,
                 std::string url)
      : fetcher_(http, xml, codepage), url_(std::move(url)) {}
  virtual ~CBlogRssReader() = default;

  // Rebuilds the items from the blog feed; the previous items end here, whatever the result.
  bool Fetch();
  // The same with the response of a read of Url() done elsewhere.
  bool Load(const HttpResponse& response);
  // The items of a response, read on any thread without touching this reader's items; the read
  // fails as soon as it sees `cancel` true.
  RssFetcher::Result Parse(const HttpResponse& response,
                           const std::atomic<bool>* cancel = nullptr) const;
  // Takes up what a Parse brought, as Load does; the previous items end here.
  bool Adopt(RssFetcher::Result result);
  const std::string& Url() const { return url_; }
  // The items of the last read in document order; they stay owned by the reader.
  std::vector<const FeedItem*> Items() const;
  // Why the last Fetch failed, in one line.
  const std::string& LastError() const { return fetcher_.LastError(); }
  // The format of the feed the last read read, such as "Atom 1.0".
  const std::string& LastFormat() const { return fetcher_.LastFormat(); }
  const std::string& LastAddress() const { return fetcher_.LastAddress(); }
  // The address a read of `url` fetches: the feed that the page at `url` named, once found.
  std::string FeedAddress(const std::string& url) const { return fetcher_.FeedAddress(url); }

 private:
  RssFetcher fetcher_;
  std::string url_;
  std::vector<std::unique_ptr<FeedItem>> items_;
};
