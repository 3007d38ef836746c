#pragma once
// The reading procedure the three feed readers share: fetch a feed through the HTTP service,
// read it as an XML stream (RSS 2.0 / 0.9x, RSS 1.0, Atom 1.0 / 0.3) or a JSON event stream (JSON
// Feed), and turn every item into a FeedItem with the reader's own item reading. The reading
// (Parse) touches nothing of the reader, so it runs wherever the download ran; the user-interface
// thread only takes its result up (Adopt).
#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/Cp932Converter.h"
#include "feeds/FeedItem.h"
#include "feeds/ItemCollector.h"
#include "services/Codepage.h"
#include "services/HttpClient.h"
#include "services/XmlStream.h"

class RssFetcher {
 public:
  // What one feed can cost is bounded here, whatever server it came through. The balloon shows
  // 299 characters of a text; a text keeps far more than that, cut between characters, and no
  // feed has more items than anyone reads. No feed nests deeper than a dozen elements or gives
  // an element more than a handful of attributes, and a thousand items of a score of elements
  // and attributes each stay far below what a document may hold of either, or has a tag or a
  // comment of a megabyte.
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxItems = 1000;
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxAttributes = 64;
  static constexpr std::size_t kMaxElements = 100000;
  static constexpr std::size_t kMaxAllAttributes = 100000;
  static constexpr std::size_t kMaxMarkupUnits = 1024 * 1024;
  // The element names an item reading may ask for.
  static constexpr auto kFields = ItemCollector::kFields;

  // One item element as a reader's item reading sees it.
  class ItemElement {
   public:
    explicit ItemElement(const ItemCollector::ItemTexts& texts) : texts_(texts) {}
    // The text of the first element of that name anywhere inside the item, in document order,
    // in code page 932 with "?" for what it cannot hold, at most kMaxTextBytes. Empty when the
    // item has no such element: one incomplete item must not cost the user the rest of the feed.
    // `name` is one of kFields.
    std::string Text(std::string_view name) const;
    // What every reader shows of an item, whatever the format. The title, or for a post
    // without one its body as text, cut to fit a balloon.
    std::string Title() const;
    // The item's page: Atom's alternate link, else the link element's text (JSON's url),
    // resolved against xml:base or the document's address.
    std::string Link() const;
    // The first date the item gives (pubDate, dc:date, Atom's published or updated, JSON's
    // date_published), in Japan time as JapanFeedDate gives it.
    std::string Date() const;
    // The item as the blog and the timeline take it: title, link and date, no category.
    FeedItem Post() const;

   private:
    const ItemCollector::ItemTexts& texts_;
  };
  using ItemReader = std::function<FeedItem(const ItemElement&)>;

  // What one read brought: the items in document order, or why it failed.
  struct Result {
    bool ok = false;
    std::vector<std::unique_ptr<FeedItem>> items;
    std::string error;
    // The format read, such as "RSS 2.0", "Atom 1.0" or "JSON Feed 1.1"; empty when none was.
    std::string format;
    // The address of the document read: the feed a page named, when the address was a page's.
    std::string address;
  };

  RssFetcher(HttpClient& http, const XmlStreamReader& xml, const Codepage& codepage)
      : http_(http), xml_(xml), cp932_(codepage) {}

  // Empties `items`, then fills it with the items of the document at `url` in document order, the
  // first kMaxItems of them. False when the feed cannot be fetched or is not a well-formed
  // document; `items` then stays empty and LastError() says why. A document without items is a
  // success.
  bool Fetch(const std::string& url, const ItemReader& readItem,
             std::vector<std::unique_ptr<FeedItem>>& items);
  // The same with a response read elsewhere.
  bool Read(const HttpResponse& response, const ItemReader& readItem,
            std::vector<std::unique_ptr<FeedItem>>& items);
  // Reads the items of `response`; safe on any thread, as the services are. Fails as soon as it
  // sees `cancel` true. A response that is an HTML page is read through the first feed its head
  // names, fetched here with the same caps (one hop: that feed must not be a page too), and the
  // page's address leads to that feed from then on (FeedAddress).
  Result Parse(const HttpResponse& response, const ItemReader& readItem,
               const std::atomic<bool>* cancel = nullptr) const;
  // Replaces `items` with what a Parse brought; false when it failed.
  bool Adopt(Result result, std::vector<std::unique_ptr<FeedItem>>& items);

  // The address to fetch for `url`: the feed its page named when a read found one, else `url`.
  std::string FeedAddress(const std::string& url) const;

  // The items as the references the readers hand out, in the same order.
  static std::vector<const FeedItem*> References(
      const std::vector<std::unique_ptr<FeedItem>>& items);

  // Why the last read failed, in one line; empty after a success.
  const std::string& LastError() const { return error_; }
  // The format of the last read, and the address it read.
  const std::string& LastFormat() const { return format_; }
  const std::string& LastAddress() const { return address_; }

 private:
  HttpClient& http_;
  const XmlStreamReader& xml_;
  // Its tables are read once for all the feeds this fetcher reads, on the thread of the first.
  Cp932Converter cp932_;
  Result ParseFeed(const HttpResponse& response, const ItemReader& readItem,
                   const std::atomic<bool>* cancel) const;

  std::string error_;
  std::string format_;
  std::string address_;
  // Page addresses and the feeds they named, for the program's run; reads on other threads add.
  mutable std::mutex discoveredMutex_;
  mutable std::map<std::string, std::string> discovered_;
};
