#pragma once
// Reads the timeline feed of the mascot's account into items without a category, with the
// account's "desk_mobbit: " prefix taken out of every title.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/FeedItem.h"
#include "feeds/RssFetcher.h"

class CTwitterRssReader {
 public:
  // The account's screen name, a colon and a blank, as the service starts every title.
  static constexpr std::string_view kTitlePrefix = "desk_mobbit: ";

  CTwitterRssReader(HttpClient& http, const XmlStreamReader& xml, const Codepage& codepage,
                    std::string url)
      : fetcher_(http, xml, codepage), url_(std::move(url)) {}
  virtual ~CTwitterRssReader() = default;

  // Rebuilds the items from the timeline feed; the previous items end here, whatever the result.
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

// `title` with every occurrence of `prefix` removed, searched left to right over code page 932
// characters so that no match starts in the second byte of a double-byte character. Removal does
// not rescan: text that only forms where a removal joins its two sides stays.
std::string RemoveTitlePrefix(std::string_view title, std::string_view prefix);
