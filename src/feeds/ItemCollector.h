#pragma once
// Turns the elements and texts of a feed, as the XML stream reports them, into the feed's items.
// The document's first element names its format: RSS 2.0 / 0.9x and RSS 1.0 keep their items in
// "item" elements (inside the channel, or beside it), Atom 1.0 and 0.3 in "entry" elements. Each
// item takes the first element of each field name anywhere inside it, in document order, and an
// Atom entry its page link from its own "link" elements' attributes. Only the texts of those
// elements are kept, each up to its cap, and the read stops as soon as the item cap is reached
// and nothing open can still change an item.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/Cp932Converter.h"
#include "feeds/FeedItem.h"
#include "feeds/ItemText.h"
#include "services/XmlStream.h"

class ItemCollector final : public XmlContentHandler {
 public:
  // The element names an item's texts come from. RSS 1.0 and Atom write the date, and feeds of
  // posts without titles the post, in their own elements.
  static constexpr std::array<std::string_view, 13> kFields = {
      "title",           "category", "pubDate", "link",     "dc:date",
      "published",       "issued",   "updated", "modified", "description",
      "content:encoded", "summary",  "content"};

  // One item as the collector found it: the texts of its fields in code page 932 (nullptr for a
  // field it lacks), its page link where the format gives it by attributes, and the address its
  // relative links resolve against.
  struct ItemTexts {
    std::array<const std::string*, kFields.size()> fields{};
    const std::string* pageLink = nullptr;
    std::string_view base;
  };
  using MakeItem = std::function<FeedItem(const ItemTexts&)>;

  struct Limits {
    std::size_t maxItems;
    // In code page 932; a text is gathered in UTF-8 up to four times this, which always yields
    // at least this much once converted.
    std::size_t maxTextBytes;
    int maxDepth;
  };

  // `address` is the document's own, which relative links resolve against.
  ItemCollector(const Cp932Converter& cp932, MakeItem makeItem, Limits limits,
                std::string address = {})
      : cp932_(cp932), makeItem_(std::move(makeItem)), limits_(limits) {
    bases_.push_back(Base{-1, std::move(address)});
  }

  bool StartElement(std::string_view name, std::span<const XmlAttribute> attributes) override;
  bool EndElement() override;
  bool Text(std::string_view utf8) override;

  // Elements were nested deeper than the limit; the read was stopped there.
  bool TooDeep() const { return tooDeep_; }
  // The items in document order; those still open when the read stopped are made first.
  std::vector<std::unique_ptr<FeedItem>> TakeItems();
  // The format the first element named, such as "RSS 2.0" or "Atom 1.0"; empty before it.
  const std::string& Format() const { return format_; }

  static std::size_t FieldIndex(std::string_view name);

 private:
  struct Gathered {
    std::string utf8;
    std::string cp932;
    TextShape shape = TextShape::kAsIs;
    // How many items not yet made use it.
    int users = 0;
  };
  struct Open {
    int depth;
    std::size_t index;
  };
  struct Slots {
    std::array<int, kFields.size()> texts;
    // The rank of the page link found so far, 0 for none.
    int linkRank = 0;
    std::string pageLink;
    std::string base;
  };
  struct Base {
    int depth;
    std::string url;
  };

  void Begin(std::string_view name, std::span<const XmlAttribute> attributes);
  TextShape ShapeOf(std::size_t field, std::span<const XmlAttribute> attributes) const;
  void TakeLink(int depth, std::span<const XmlAttribute> attributes);
  bool Settled() const;
  void Finish(Gathered& text) const;
  void Make(std::size_t item);

  const Cp932Converter& cp932_;
  MakeItem makeItem_;
  Limits limits_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool atom_ = false;
  std::string format_;
  std::string_view itemName_ = "item";
  std::vector<Slots> slots_;
  std::vector<std::unique_ptr<FeedItem>> items_;
  std::vector<Open> openItems_;
  std::vector<Gathered> texts_;
  std::vector<Open> openTexts_;
  std::vector<Base> bases_;
};
