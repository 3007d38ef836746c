#include "feeds/ItemCollector.h"

#include <algorithm>

#include "feeds/PostText.h"
#include "feeds/RelativeUrl.h"

namespace {

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view Attribute(std::span<const XmlAttribute> attributes, std::string_view name) {
  for (const XmlAttribute& attribute : attributes) {
    if (attribute.name == name) return attribute.value;
  }
  return {};
}

bool HasAttribute(std::span<const XmlAttribute> attributes, std::string_view name) {
  return std::any_of(attributes.begin(), attributes.end(),
                     [name](const XmlAttribute& attribute) { return attribute.name == name; });
}

constexpr std::size_t kTitle = 0;
constexpr std::size_t kFirstPostField = 9;

}  // namespace

std::size_t ItemCollector::FieldIndex(std::string_view name) {
  const auto* found = std::find(kFields.begin(), kFields.end(), name);
  return static_cast<std::size_t>(found - kFields.begin());
}

void ItemCollector::Begin(std::string_view name, std::span<const XmlAttribute> attributes) {
  const std::string_view local = LocalName(name);
  const std::string_view version = Attribute(attributes, "version");
  if (local == "feed") {
    atom_ = true;
    itemName_ = "entry";
    // Atom 0.3 names its version; 1.0 has only its namespace.
    format_ = version.empty() ? "Atom 1.0" : "Atom " + std::string(version);
  } else if (local == "RDF") {
    format_ = "RSS 1.0";
  } else if (local == "rss") {
    format_ = "RSS " + std::string(version.empty() ? "2.0" : version);
  } else {
    format_ = "XML " + std::string(name);
  }
}

TextShape ItemCollector::ShapeOf(std::size_t field,
                                 std::span<const XmlAttribute> attributes) const {
  const bool post = field >= kFirstPostField;
  if (!atom_) {
    // RSS titles are taken as they always were; its descriptions are HTML.
    return post ? TextShape::kPostMarkup : TextShape::kAsIs;
  }
  if (!post && field != kTitle) return TextShape::kAsIs;
  // Atom says what a text construct holds: text (the default), html, or xhtml, whose markup the
  // XML reader has already taken apart; Atom 0.3 gives a media type.
  const std::string_view type = Attribute(attributes, "type");
  const bool html = type != "xhtml" && type != "application/xhtml+xml" &&
                    type.find("html") != std::string_view::npos;
  if (post) return html ? TextShape::kPostMarkup : TextShape::kPostText;
  return html ? TextShape::kMarkup : TextShape::kText;
}

// An Atom entry's page is its link of relation "alternate" (the relation of a link without one),
// of an HTML type where it has several.
void ItemCollector::TakeLink(int depth, std::span<const XmlAttribute> attributes) {
  if (openItems_.empty() || openItems_.back().depth != depth - 1) return;
  const std::string_view rel = Attribute(attributes, "rel");
  if (!rel.empty() && rel != "alternate" &&
      rel != "http://www.iana.org/assignments/relation/alternate") {
    return;
  }
  if (!HasAttribute(attributes, "href")) return;
  const std::string_view type = Attribute(attributes, "type");
  const int rank = type.empty() || type.find("html") != std::string_view::npos ? 2 : 1;
  Slots& slots = slots_[openItems_.back().index];
  if (rank <= slots.linkRank) return;
  slots.linkRank = rank;
  std::string utf8 = ResolveUrl(bases_.back().url, Attribute(attributes, "href"));
  slots.pageLink = ItemText::Finish(cp932_, utf8, TextShape::kAsIs, limits_.maxTextBytes);
}

bool ItemCollector::StartElement(std::string_view name, std::span<const XmlAttribute> attributes) {
  const int depth = depth_++;
  if (depth_ > limits_.maxDepth) {
    tooDeep_ = true;
    return false;
  }
  if (depth == 0) Begin(name, attributes);
  if (HasAttribute(attributes, "xml:base")) {
    bases_.push_back(Base{depth, ResolveUrl(bases_.back().url, Attribute(attributes, "xml:base"))});
  }
  if (name == itemName_) {
    if (slots_.size() < limits_.maxItems) {
      Slots empty;
      empty.texts.fill(-1);
      // RSS gives relative links no base but an xml:base: its links have always been taken as
      // written.
      if (atom_ || bases_.size() > 1) empty.base = bases_.back().url;
      slots_.push_back(std::move(empty));
      items_.emplace_back();
      openItems_.push_back(Open{depth, slots_.size() - 1});
    }
    return true;
  }
  if (atom_ && name == "link") TakeLink(depth, attributes);
  const std::size_t field = FieldIndex(name);
  if (field == kFields.size()) return true;
  // The element belongs to every open item that has not found one of its name yet; those are
  // always the innermost ones, since an outer item holds all that an inner one holds.
  int text = -1;
  for (auto it = openItems_.rbegin(); it != openItems_.rend(); ++it) {
    int& slot = slots_[it->index].texts[field];
    if (slot >= 0) break;
    if (text < 0) {
      texts_.emplace_back();
      texts_.back().shape = ShapeOf(field, attributes);
      text = static_cast<int>(texts_.size() - 1);
      openTexts_.push_back(Open{depth, texts_.size() - 1});
    }
    slot = text;
    ++texts_[static_cast<std::size_t>(text)].users;
  }
  return true;
}

bool ItemCollector::Text(std::string_view piece) {
  const std::size_t cap = limits_.maxTextBytes * 4;
  for (const Open& open : openTexts_) {
    std::string& text = texts_[open.index].utf8;
    // One byte past the cap shows whether the cut falls inside a character.
    if (text.size() > cap) continue;
    std::string_view rest = piece;
    // White space around an element's text is layout, not content.
    if (text.empty()) {
      while (!rest.empty() && IsLayoutBlank(rest.front())) rest.remove_prefix(1);
    }
    const std::size_t room = cap - text.size();
    text.append(rest.size() > room ? rest.substr(0, room + 1) : rest);
  }
  return true;
}

bool ItemCollector::EndElement() {
  const int depth = --depth_;
  if (!openTexts_.empty() && openTexts_.back().depth == depth) {
    Finish(texts_[openTexts_.back().index]);
    openTexts_.pop_back();
  }
  if (!openItems_.empty() && openItems_.back().depth == depth) {
    const std::size_t item = openItems_.back().index;
    openItems_.pop_back();
    Make(item);
  }
  if (bases_.back().depth == depth) bases_.pop_back();
  return !Settled();
}

bool ItemCollector::Settled() const {
  if (slots_.size() < limits_.maxItems || !openTexts_.empty()) return false;
  return std::all_of(openItems_.begin(), openItems_.end(), [this](const Open& open) {
    const Slots& slots = slots_[open.index];
    return std::all_of(slots.texts.begin(), slots.texts.end(), [](int slot) { return slot >= 0; });
  });
}

void ItemCollector::Finish(Gathered& text) const {
  text.cp932 = ItemText::Finish(cp932_, text.utf8, text.shape, limits_.maxTextBytes);
}

void ItemCollector::Make(std::size_t item) {
  Slots& slots = slots_[item];
  ItemTexts texts;
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    const int text = slots.texts[field];
    if (text >= 0) texts.fields[field] = &texts_[static_cast<std::size_t>(text)].cp932;
  }
  if (slots.linkRank > 0) texts.pageLink = &slots.pageLink;
  texts.base = slots.base;
  items_[item] = std::make_unique<FeedItem>(makeItem_(texts));
  // A text no item still needs is let go: the items hold their own copies.
  for (const int text : slots.texts) {
    if (text >= 0 && --texts_[static_cast<std::size_t>(text)].users == 0) {
      std::string().swap(texts_[static_cast<std::size_t>(text)].cp932);
    }
  }
  std::string().swap(slots.pageLink);
  std::string().swap(slots.base);
}

std::vector<std::unique_ptr<FeedItem>> ItemCollector::TakeItems() {
  while (!openTexts_.empty()) {
    Finish(texts_[openTexts_.back().index]);
    openTexts_.pop_back();
  }
  while (!openItems_.empty()) {
    const std::size_t item = openItems_.back().index;
    openItems_.pop_back();
    Make(item);
  }
  return std::move(items_);
}
