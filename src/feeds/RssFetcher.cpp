#include "feeds/RssFetcher.h"

#include <stdexcept>

#include "feeds/FeedSource.h"

std::string RssFetcher::ItemElement::Text(std::string_view name) const {
  const std::size_t field = ItemCollector::FieldIndex(name);
  if (field == kFields.size()) {
    throw std::logic_error("an item reading asked for " + std::string(name));
  }
  return texts_[field] != nullptr ? *texts_[field] : std::string();
}

bool RssFetcher::Fetch(const std::string& url, const ItemReader& readItem,
                       std::vector<std::unique_ptr<FeedItem>>& items) {
  return Read(http_.Get(url), readItem, items);
}

bool RssFetcher::Read(const HttpResponse& response, const ItemReader& readItem,
                      std::vector<std::unique_ptr<FeedItem>>& items) {
  return Adopt(Parse(response, readItem), items);
}

RssFetcher::Result RssFetcher::Parse(const HttpResponse& response, const ItemReader& readItem,
                                     const std::atomic<bool>* cancel) const {
  Result result;
  if (!response.ok) {
    result.error = response.error.empty() ? "the feed could not be fetched" : response.error;
    return result;
  }
  FeedSource source(
      response.body, cp932_,
      MarkupGuard::Limits{kMaxAttributes, kMaxElements, kMaxAllAttributes, kMaxMarkupUnits},
      cancel);
  ItemCollector collector(
      cp932_,
      [&readItem](const ItemCollector::FieldTexts& texts) { return readItem(ItemElement(texts)); },
      ItemCollector::Limits{kMaxItems, kMaxTextBytes, kMaxDepth});
  const XmlStreamEnd end = xml_.Read(source, collector, source.Encoding());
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
  return result.ok;
}

std::vector<const FeedItem*> RssFetcher::References(
    const std::vector<std::unique_ptr<FeedItem>>& items) {
  std::vector<const FeedItem*> references;
  references.reserve(items.size());
  for (const auto& item : items) references.push_back(item.get());
  return references;
}
