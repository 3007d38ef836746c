#pragma once
// Reads a JSON Feed (1.0, 1.1) into the feed's items as a stream of events, never as a tree:
// what a read costs is the texts of the items it keeps, each up to its cap, whatever the document
// holds besides. Each item's title, url, dates and bodies are read as ItemCollector gives an XML
// item's elements, so the readers read both alike.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/Cp932Converter.h"
#include "feeds/ItemCollector.h"

class JsonFeedCollector {
 public:
  // No feed nests deeper than an item's authors or attachments; a document of brackets alone
  // must cost neither the stack nor the heap.
  static constexpr int kMaxDepth = 16;

  enum class End { kRead, kNotJson, kTooDeep, kCancelled };

  JsonFeedCollector(const Cp932Converter& cp932, ItemCollector::MakeItem makeItem,
                    ItemCollector::Limits limits, std::string address = {})
      : cp932_(cp932),
        makeItem_(std::move(makeItem)),
        limits_(limits),
        address_(std::move(address)) {}

  // Reads `document`; stops early once it has the item cap's worth. `cancel`, when set, is
  // looked at between items.
  End Read(std::string_view document, const std::atomic<bool>* cancel = nullptr);
  std::vector<std::unique_ptr<FeedItem>> TakeItems() { return std::move(items_); }
  // "JSON Feed 1.1" and the like, from the document's version.
  const std::string& Format() const { return format_; }

  // Whether the first thing in `body` (after a byte order mark and blanks) opens a JSON object.
  static bool LooksLikeJson(std::string_view body);

  // The events of the parser; public for it, of no use to others.
  class Events;

 private:
  friend class Events;
  void Make(std::vector<std::string>& texts, const std::vector<bool>& present);

  const Cp932Converter& cp932_;
  ItemCollector::MakeItem makeItem_;
  ItemCollector::Limits limits_;
  std::string address_;
  std::string format_;
  std::vector<std::unique_ptr<FeedItem>> items_;
};
