/*
 * Fetches a feed and turns its items into FeedItem objects through the reader's own function.
 * Fetch looks up the address, Read joins Parse and Adopt, and Parse follows one feed link when the
 * answer is an HTML page before ParseFeed picks the JSON or the XML path. Parse returns its
 * outcome in a Result and itself writes no member but discovered_, under its mutex; Adopt sets the
 * error, format and address without a lock, so it belongs on the thread that reads them.
 */
#include "feeds/RssFetcher.h"

#include <stdexcept>

#include "feeds/FeedDate.h"
#include "feeds/FeedDiscovery.h"
#include "feeds/FeedSource.h"
#include "feeds/JsonFeedCollector.h"
#include "feeds/RelativeUrl.h"

namespace {

// Where a title-less post's text is sought, in order of preference.
constexpr std::array<std::string_view, 4> kBodies = {"description", "content:encoded", "summary",
                                                     "content"};
// Where an item's date is sought: RSS 2.0, RSS 1.0, Atom 1.0, Atom 0.3 (whose "issued" is the
// publication), then the dates of the last change.
constexpr std::array<std::string_view, 6> kDates = {"pubDate", "dc:date", "published",
                                                    "issued",  "updated", "modified"};

}  // namespace

std::string RssFetcher::ItemElement::Text(std::string_view name) const {
  const std::size_t field = ItemCollector::FieldIndex(name);
  if (field == kFields.size()) {
    // A name outside kFields is a mistake in the program, so it throws; a field the item merely
    // lacks comes back empty.
    throw std::logic_error("an item reading asked for " + std::string(name));
  }
  return texts_.fields[field] != nullptr ? *texts_.fields[field] : std::string();
}

std::string RssFetcher::ItemElement::Title() const {
  std::string title = Text("title");
  for (std::string_view body : kBodies) {
    if (!title.empty()) break;
    title = Text(body);
  }
  return title;
}

std::string RssFetcher::ItemElement::Link() const {
  if (texts_.pageLink != nullptr) return *texts_.pageLink;
  const std::string link = Text("link");
  std::string resolved = ResolveUrl(texts_.base, link);
  // A link that its base would make longer than any text may be is kept as written.
  if (resolved.size() > kMaxTextBytes) return link;
  return resolved;
}

FeedItem RssFetcher::ItemElement::Post() const {
  std::string title = Title();
  std::string link = Link();
  std::string pubDate = Date();
  return FeedItem{std::move(title), std::move(link), std::move(pubDate), std::string()};
}

std::string RssFetcher::ItemElement::Date() const {
  for (std::string_view name : kDates) {
    const std::string date = Text(name);
    // The order of kDates decides: an item with both published and updated is dated by published,
    // even when updated comes first in the document.
    if (!date.empty()) return JapanFeedDate(date);
  }
  return std::string();
}

bool RssFetcher::Fetch(const std::string& url, const ItemReader& readItem,
                       std::vector<std::unique_ptr<FeedItem>>& items) {
  const std::string address = FeedAddress(url);
  HttpResponse response = http_.Get(address);
  // Parse uses this address as the base for links and as the key under which a discovered feed is
  // kept, so it must not stay empty.
  if (response.url.empty()) response.url = address;
  return Read(response, readItem, items);
}

bool RssFetcher::Read(const HttpResponse& response, const ItemReader& readItem,
                      std::vector<std::unique_ptr<FeedItem>>& items) {
  return Adopt(Parse(response, readItem), items);
}

std::string RssFetcher::FeedAddress(const std::string& url) const {
  // The string is copied out while the lock is held, because a read on another thread may add to
  // the map.
  const std::lock_guard<std::mutex> lock(discoveredMutex_);
  const auto found = discovered_.find(url);
  return found != discovered_.end() ? found->second : url;
}

RssFetcher::Result RssFetcher::Parse(const HttpResponse& response, const ItemReader& readItem,
                                     const std::atomic<bool>* cancel) const {
  if (!response.ok || !LooksLikeHtmlPage(response.body)) {
    return ParseFeed(response, readItem, cancel);
  }
  Result result;
  const std::string feed = FindFeedLink(response.body, response.url);
  if (feed.empty()) {
    result.error = "the address answers an HTML page that names no feed";
    return result;
  }
  HttpRequest request;
  request.url = feed;
  request.cancel = cancel;
  HttpResponse named = http_.Send(request);
  if (named.url.empty()) named.url = feed;
  // Only a second page is stopped here; a failed fetch goes on to ParseFeed for its message.
  if (named.ok && LooksLikeHtmlPage(named.body)) {
    result.error = "the feed the page names is a page too: " + feed;
    return result;
  }
  result = ParseFeed(named, readItem, cancel);
  // The link is remembered only after the feed was read, so a page whose feed failed is searched
  // again next time. The lock is taken after the download and the parsing, so other threads do not
  // wait for those.
  if (result.ok && !response.url.empty()) {
    const std::lock_guard<std::mutex> lock(discoveredMutex_);
    discovered_[response.url] = feed;
  }
  return result;
}

RssFetcher::Result RssFetcher::ParseFeed(const HttpResponse& response, const ItemReader& readItem,
                                         const std::atomic<bool>* cancel) const {
  Result result;
  result.address = response.url;
  if (!response.ok) {
    result.error = response.error.empty() ? "the feed could not be fetched" : response.error;
    return result;
  }
  // ItemElement holds only a reference to `texts`, so the reader must copy what it wants during
  // the call and not keep the element.
  const auto makeItem = [&readItem](const ItemCollector::ItemTexts& texts) {
    return readItem(ItemElement(texts));
  };
  const ItemCollector::Limits limits{kMaxItems, kMaxTextBytes, kMaxDepth};
  if (JsonFeedCollector::LooksLikeJson(response.body)) {
    JsonFeedCollector json(cp932_, makeItem, limits, response.url);
    const JsonFeedCollector::End end = json.Read(response.body, cancel);
    result.format = json.Format();
    if (end == JsonFeedCollector::End::kCancelled) {
      result.error = "the read was cancelled";
    } else if (end == JsonFeedCollector::End::kTooDeep) {
      result.error = "the feed nests its objects and arrays too deep";
    } else if (end == JsonFeedCollector::End::kNotJson) {
      result.error = "the feed is not a well-formed JSON document";
    } else {
      result.ok = true;
      // Items are taken only on success; otherwise result.items stays empty and what was read so
      // far is dropped.
      result.items = json.TakeItems();
    }
    return result;
  }
  FeedSource source(
      response.body, cp932_,
      MarkupGuard::Limits{kMaxAttributes, kMaxElements, kMaxAllAttributes, kMaxMarkupUnits},
      cancel);
  ItemCollector collector(cp932_, makeItem, limits, response.url);
  const XmlStreamEnd end = xml_.Read(source, collector, source.Encoding());
  result.format = collector.Format();
  // The general parse failure is tested last, so when one of the causes before it also applies,
  // the more exact message is given.
  if (source.Cancelled()) {
    result.error = "the read was cancelled";
  } else if (source.Refused()) {
    result.error =
        "the feed has an element with too many attributes, too many elements or attributes in "
        "all, a declaration, or an encoding that cannot be checked";
  } else if (collector.TooDeep()) {
    result.error = "the feed nests its elements too deep";
  } else if (end == XmlStreamEnd::kFailed) {
    result.error = "the feed is not a well-formed XML document, or it declares a document type";
  } else {
    result.ok = true;
    result.items = collector.TakeItems();
  }
  return result;
}

bool RssFetcher::Adopt(Result result, std::vector<std::unique_ptr<FeedItem>>& items) {
  // Holders of the previous items were told they end with the next read, whatever its result.
  items = std::move(result.items);
  error_ = std::move(result.error);
  format_ = std::move(result.format);
  address_ = std::move(result.address);
  // `ok` is a plain bool, so the moves above leave it intact. A failed Parse brings no items, so
  // the caller's list ends up empty.
  return result.ok;
}

std::vector<const FeedItem*> RssFetcher::References(
    const std::vector<std::unique_ptr<FeedItem>>& items) {
  std::vector<const FeedItem*> references;
  references.reserve(items.size());
  // The pointers own nothing and are valid only while `items` keeps its objects; the next Adopt on
  // that list ends them.
  for (const auto& item : items) references.push_back(item.get());
  return references;
}
