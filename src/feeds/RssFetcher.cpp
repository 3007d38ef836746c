#include "feeds/RssFetcher.h"

std::string RssFetcher::ItemElement::Text(std::string_view name) const {
  std::vector<XmlNode> found = document_.ElementsByTagName(element_, name);
  if (found.empty()) return "";
  return codepage_.FromUtf8(document_.Text(found.front()));
}

bool RssFetcher::Fetch(const std::string& url, const ItemReader& readItem,
                       std::vector<std::unique_ptr<FeedItem>>& items) {
  // Holders of the previous items were told they end with the next fetch, whatever its result.
  items.clear();
  error_.clear();

  HttpResponse response = http_.Get(url);
  if (!response.ok) {
    error_ = response.error.empty() ? "the feed could not be fetched" : response.error;
    return false;
  }
  std::unique_ptr<XmlDocument> document = xml_.Create();
  if (!document) {
    error_ = "no XML document could be created";
    return false;
  }
  if (!document->Load(response.body)) {
    error_ = "the feed is not a well-formed XML document";
    return false;
  }
  std::vector<XmlNode> elements = document->ElementsByTagName("item");
  items.reserve(elements.size());
  for (XmlNode element : elements) {
    items.push_back(
        std::make_unique<FeedItem>(readItem(ItemElement(*document, element, codepage_))));
  }
  return true;
}

std::vector<const FeedItem*> RssFetcher::References(
    const std::vector<std::unique_ptr<FeedItem>>& items) {
  std::vector<const FeedItem*> references;
  references.reserve(items.size());
  for (const auto& item : items) references.push_back(item.get());
  return references;
}
