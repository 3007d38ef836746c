#pragma once
// Turns the elements and texts of a feed, as the XML stream reports them, into the feed's items:
// each item element takes the first element of each field name anywhere inside it, in document
// order. Only the texts of those elements are kept, each up to its cap, and the read stops as
// soon as the item cap is reached and nothing open can still change an item.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/Cp932Converter.h"
#include "feeds/FeedItem.h"
#include "services/XmlStream.h"

class ItemCollector final : public XmlContentHandler {
 public:
  static constexpr std::array<std::string_view, 4> kFields = {"title", "category", "pubDate",
                                                              "link"};
  // The texts of one item's fields in code page 932, nullptr for a field it lacks.
  using FieldTexts = std::array<const std::string*, kFields.size()>;
  using MakeItem = std::function<FeedItem(const FieldTexts&)>;

  struct Limits {
    std::size_t maxItems;
    // In code page 932; a text is gathered in UTF-8 up to four times this, which always yields
    // at least this much once converted.
    std::size_t maxTextBytes;
    int maxDepth;
  };

  ItemCollector(const Cp932Converter& cp932, MakeItem makeItem, Limits limits)
      : cp932_(cp932), makeItem_(std::move(makeItem)), limits_(limits) {}

  bool StartElement(std::string_view name) override;
  bool EndElement() override;
  bool Text(std::string_view utf8) override;

  // Elements were nested deeper than the limit; the read was stopped there.
  bool TooDeep() const { return tooDeep_; }
  // The items in document order; those still open when the read stopped are made first.
  std::vector<std::unique_ptr<FeedItem>> TakeItems();

  static std::size_t FieldIndex(std::string_view name);

 private:
  struct Gathered {
    std::string utf8;
    std::string cp932;
    // How many items not yet made use it.
    int users = 0;
  };
  struct Open {
    int depth;
    std::size_t index;
  };
  using Slots = std::array<int, kFields.size()>;

  bool Settled() const;
  void Finish(Gathered& text) const;
  void Make(std::size_t item);

  const Cp932Converter& cp932_;
  MakeItem makeItem_;
  Limits limits_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::vector<Slots> slots_;
  std::vector<std::unique_ptr<FeedItem>> items_;
  std::vector<Open> openItems_;
  std::vector<Gathered> texts_;
  std::vector<Open> openTexts_;
};
