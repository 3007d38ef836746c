#include "feeds/ItemCollector.h"

#include <algorithm>

#include "text/ShiftJis.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::size_t ItemCollector::FieldIndex(std::string_view name) {
  const auto* found = std::find(kFields.begin(), kFields.end(), name);
  return static_cast<std::size_t>(found - kFields.begin());
}

bool ItemCollector::StartElement(std::string_view name) {
  const int depth = depth_++;
  if (depth_ > limits_.maxDepth) {
    tooDeep_ = true;
    return false;
  }
  if (name == "item") {
    if (slots_.size() < limits_.maxItems) {
      Slots empty;
      empty.fill(-1);
      slots_.push_back(empty);
      items_.emplace_back();
      openItems_.push_back(Open{depth, slots_.size() - 1});
    }
    return true;
  }
  const std::size_t field = FieldIndex(name);
  if (field == kFields.size()) return true;
  // The element belongs to every open item that has not found one of its name yet; those are
  // always the innermost ones, since an outer item holds all that an inner one holds.
  int text = -1;
  for (auto it = openItems_.rbegin(); it != openItems_.rend(); ++it) {
    int& slot = slots_[it->index][field];
    if (slot >= 0) break;
    if (text < 0) {
      texts_.emplace_back();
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
      while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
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
  return !Settled();
}

bool ItemCollector::Settled() const {
  if (slots_.size() < limits_.maxItems || !openTexts_.empty()) return false;
  return std::all_of(openItems_.begin(), openItems_.end(), [this](const Open& open) {
    const Slots& slots = slots_[open.index];
    return std::all_of(slots.begin(), slots.end(), [](int slot) { return slot >= 0; });
  });
}

void ItemCollector::Finish(Gathered& text) const {
  std::string& utf8 = text.utf8;
  const std::size_t cap = limits_.maxTextBytes * 4;
  if (utf8.size() > cap) {
    // Cut before the UTF-8 character that would go past the cap.
    std::size_t end = cap;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
  }
  while (!utf8.empty() && IsBlank(utf8.back())) utf8.pop_back();
  // Only as much is converted as the cap can hold, and one byte more to see where the cut
  // falls.
  std::string cp932;
  cp932_.FromUtf8(utf8, limits_.maxTextBytes + 1, cp932);
  text.cp932 = std::string(shiftjis::CutAtCharacter(cp932, limits_.maxTextBytes));
  std::string().swap(utf8);
}

void ItemCollector::Make(std::size_t item) {
  FieldTexts fields{};
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    const int text = slots_[item][field];
    if (text >= 0) fields[field] = &texts_[static_cast<std::size_t>(text)].cp932;
  }
  items_[item] = std::make_unique<FeedItem>(makeItem_(fields));
  // A text no item still needs is let go: the items hold their own copies.
  for (const int text : slots_[item]) {
    if (text >= 0 && --texts_[static_cast<std::size_t>(text)].users == 0) {
      std::string().swap(texts_[static_cast<std::size_t>(text)].cp932);
    }
  }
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
