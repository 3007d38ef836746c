#pragma once
// The reading procedure the three feed readers share: fetch a feed through the HTTP service,
// parse it, and turn every item element into a FeedItem with the reader's own item reading.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "feeds/FeedItem.h"
#include "services/Codepage.h"
#include "services/HttpClient.h"
#include "services/XmlDocument.h"

class RssFetcher {
 public:
  // A feed is read whole, on the thread that shows the mascot, from any server on the way: what
  // one feed can cost is bounded here. The balloon shows 299 characters of a text; a text keeps
  // far more than that, cut between characters, and no feed has more items than anyone reads.
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxItems = 1000;
  // The element names an item reading may ask for.
  static constexpr std::array<std::string_view, 4> kFields = {"title", "category", "pubDate",
                                                              "link"};

  // One item element as a reader's item reading sees it.
  class ItemElement {
   public:
    ItemElement(RssFetcher& fetcher, const XmlDocument& document,
                const std::array<XmlNode, kFields.size()>& fields)
        : fetcher_(fetcher), document_(document), fields_(fields) {}
    // The text of the first element of that name anywhere inside the item, in document order,
    // in code page 932 with "?" for what it cannot hold, at most kMaxTextBytes. Empty when the
    // item has no such element: one incomplete item must not cost the user the rest of the feed.
    // `name` is one of kFields.
    std::string Text(std::string_view name) const;

   private:
    RssFetcher& fetcher_;
    const XmlDocument& document_;
    const std::array<XmlNode, kFields.size()>& fields_;
  };
  using ItemReader = std::function<FeedItem(const ItemElement&)>;

  RssFetcher(HttpClient& http, const XmlDocumentFactory& xml, const Codepage& codepage)
      : http_(http), xml_(xml), codepage_(codepage) {}

  // Empties `items`, then fills it with the items of the document at `url` in document order, the
  // first kMaxItems of them. False when the feed cannot be fetched or is not a well-formed
  // document; `items` then stays empty and LastError() says why. A document without items is a
  // success.
  bool Fetch(const std::string& url, const ItemReader& readItem,
             std::vector<std::unique_ptr<FeedItem>>& items);
  // The same with a response read elsewhere (away from the user-interface thread).
  bool Read(const HttpResponse& response, const ItemReader& readItem,
            std::vector<std::unique_ptr<FeedItem>>& items);

  // The items as the references the readers hand out, in the same order.
  static std::vector<const FeedItem*> References(
      const std::vector<std::unique_ptr<FeedItem>>& items);

  // Why the last Fetch failed, in one line; empty after a success.
  const std::string& LastError() const { return error_; }

 private:
  // The code page 932 text of one element, converted once however many items contain it.
  const std::string& TextOf(const XmlDocument& document, XmlNode node);

  HttpClient& http_;
  const XmlDocumentFactory& xml_;
  const Codepage& codepage_;
  std::string error_;
  std::unordered_map<const void*, std::string> texts_;
};
