#pragma once
// Reads the news feed or the question feed of the news server, whose URL the caller gives, into
// items that carry a category (the print type of the animation that presents them).
#include <memory>
#include <string>
#include <vector>

#include "feeds/FeedItem.h"
#include "feeds/RssFetcher.h"

class CNewsRssReader {
 public:
  CNewsRssReader(HttpClient& http, const XmlStreamReader& xml, const Codepage& codepage)
      : fetcher_(http, xml, codepage) {}

  // Rebuilds the items from the document at `url`. The previous items end here, whatever the
  // result: references to them must not be used afterwards.
  bool Fetch(const std::string& url);
  // The same with the response of a read done elsewhere.
  bool Load(const HttpResponse& response);
  // The items of a response, read on any thread without touching this reader's items; the read
  // fails as soon as it sees `cancel` true.
  RssFetcher::Result Parse(const HttpResponse& response,
                           const std::atomic<bool>* cancel = nullptr) const;
  // Takes up what a Parse brought, as Load does; the previous items end here.
  bool Adopt(RssFetcher::Result result);
  // The items of the last read in document order; they stay owned by the reader.
  std::vector<const FeedItem*> Items() const;
  // The result of the last Fetch (false before the first).
  bool IsLoaded() const { return loaded_; }
  // Why the last Fetch failed, in one line.
  const std::string& LastError() const { return fetcher_.LastError(); }
  // The format of the feed the last read read, such as "Atom 1.0".
  const std::string& LastFormat() const { return fetcher_.LastFormat(); }
  const std::string& LastAddress() const { return fetcher_.LastAddress(); }
  // The address a read of `url` fetches: the feed that the page at `url` named, once found.
  std::string FeedAddress(const std::string& url) const { return fetcher_.FeedAddress(url); }

 private:
  RssFetcher fetcher_;
  std::vector<std::unique_ptr<FeedItem>> items_;
  bool loaded_ = false;
};
