#pragma once
// The reading procedure the three feed readers share: fetch a feed through the HTTP service,
// parse it, and turn every item element into a FeedItem with the reader's own item reading.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/FeedItem.h"
#include "feeds/HttpClient.h"
#include "feeds/XmlDocument.h"
#include "text/Codepage.h"

class RssFetcher {
 public:
  // One item element as a reader's item reading sees it.
  class ItemElement {
   public:
    ItemElement(const XmlDocument& document, XmlNode element, const Codepage& codepage)
        : document_(document), element_(element), codepage_(codepage) {}
    // The text of the first element of that name anywhere inside the item, in document order,
    // in code page 932 with "?" for what it cannot hold. Empty when the item has no such element:
    // one incomplete item must not cost the user the rest of the feed.
    std::string Text(std::string_view name) const;

   private:
    const XmlDocument& document_;
    XmlNode element_;
    const Codepage& codepage_;
  };
  using ItemReader = std::function<FeedItem(const ItemElement&)>;

  RssFetcher(HttpClient& http, const XmlDocumentFactory& xml, const Codepage& codepage)
      : http_(http), xml_(xml), codepage_(codepage) {}

  // Empties `items`, then fills it with the items of the document at `url` in document order.
  // False when the feed cannot be fetched or is not a well-formed document; `items` then stays
  // empty and LastError() says why. A document without items is a success.
  bool Fetch(const std::string& url, const ItemReader& readItem,
             std::vector<std::unique_ptr<FeedItem>>& items);

  // The items as the references the readers hand out, in the same order.
  static std::vector<const FeedItem*> References(
      const std::vector<std::unique_ptr<FeedItem>>& items);

  // Why the last Fetch failed, in one line; empty after a success.
  const std::string& LastError() const { return error_; }

 private:
  HttpClient& http_;
  const XmlDocumentFactory& xml_;
  const Codepage& codepage_;
  std::string error_;
};
