#include "feeds/RssFetcher.h"

#include <algorithm>
#include <stdexcept>

#include "text/ShiftJis.h"

namespace {

using Fields = std::array<XmlNode, RssFetcher::kFields.size()>;

std::size_t FieldIndex(std::string_view name) {
  const auto* found = std::find(RssFetcher::kFields.begin(), RssFetcher::kFields.end(), name);
  return static_cast<std::size_t>(found - RssFetcher::kFields.begin());
}

// Each item's first element of every field name, found in one walk of the document. An element
// belongs to every item open around it that has not found one of its name yet; those are always
// the innermost open items, since an outer item holds all that an inner one holds. So items
// nested a thousand deep cost one walk, not one walk each.
std::vector<Fields> FindItems(const XmlDocument& document) {
  struct Open {
    int depth;
    std::size_t index;
  };
  std::vector<Fields> items;
  std::vector<Open> open;
  document.ForEachElement([&](XmlNode element, std::string_view name, int depth) {
    while (!open.empty() && open.back().depth >= depth) open.pop_back();
    if (name == "item") {
      if (items.size() < RssFetcher::kMaxItems) {
        items.emplace_back();
        open.push_back(Open{depth, items.size() - 1});
      }
      return;
    }
    const std::size_t field = FieldIndex(name);
    if (field == RssFetcher::kFields.size()) return;
    for (auto it = open.rbegin(); it != open.rend() && !items[it->index][field]; ++it) {
      items[it->index][field] = element;
    }
  });
  return items;
}

}  // namespace

std::string RssFetcher::ItemElement::Text(std::string_view name) const {
  const std::size_t field = FieldIndex(name);
  if (field == kFields.size()) {
    throw std::logic_error("an item reading asked for " + std::string(name));
  }
  if (!fields_[field]) return "";
  return fetcher_.TextOf(document_, fields_[field]);
}

const std::string& RssFetcher::TextOf(const XmlDocument& document, XmlNode node) {
  auto [it, added] = texts_.try_emplace(node.handle);
  if (added) {
    // A UTF-8 character gives at least one byte of code page 932, if only a "?".
    const std::string utf8 = document.Text(node, kMaxTextBytes * 4);
    it->second = std::string(shiftjis::CutAtCharacter(codepage_.FromUtf8(utf8), kMaxTextBytes));
  }
  return it->second;
}

bool RssFetcher::Fetch(const std::string& url, const ItemReader& readItem,
                       std::vector<std::unique_ptr<FeedItem>>& items) {
  return Read(http_.Get(url), readItem, items);
}

bool RssFetcher::Read(const HttpResponse& response, const ItemReader& readItem,
                      std::vector<std::unique_ptr<FeedItem>>& items) {
  // Holders of the previous items were told they end with the next fetch, whatever its result.
  items.clear();
  error_.clear();
  texts_.clear();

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
    error_ = "the feed is not a well-formed XML document, or it declares a document type";
    return false;
  }
  const std::vector<Fields> found = FindItems(*document);
  items.reserve(found.size());
  for (const Fields& fields : found) {
    items.push_back(std::make_unique<FeedItem>(readItem(ItemElement(*this, *document, fields))));
  }
  texts_.clear();
  return true;
}

std::vector<const FeedItem*> RssFetcher::References(
    const std::vector<std::unique_ptr<FeedItem>>& items) {
  std::vector<const FeedItem*> references;
  references.reserve(items.size());
  for (const auto& item : items) references.push_back(item.get());
  return references;
}
