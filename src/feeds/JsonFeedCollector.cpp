/*
 * Picks the items out of a JSON document by tracking nesting depth and the last key seen while the
 * parser calls back. Read runs the parser over Events, which gathers the known members of one item
 * at a time; when that item's object closes, Make shapes and converts them and has makeItem_ build
 * the FeedItem. A callback that returns false stops the parse, so Read asks Events why it ended
 * before judging the parser's error.
 */
#include "feeds/JsonFeedCollector.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <array>
#include <atomic>

#include "feeds/PostText.h"

namespace {

// The members of an item that are read, and the element of an XML item each stands for: the
// text body before the HTML one before the summary, as a title is sought among them.
struct Member {
  std::string_view key;
  // Must be one of ItemCollector::kFields: Make uses its FieldIndex as an array index, and an
  // unknown name gives the index one past the end.
  std::string_view field;
  TextShape shape;
};
constexpr std::array<Member, 7> kMembers = {{
    {"title", "title", TextShape::kText},
    {"url", "link", TextShape::kAsIs},
    {"date_published", "published", TextShape::kAsIs},
    {"date_modified", "updated", TextShape::kAsIs},
    {"content_text", "description", TextShape::kPostText},
    {"content_html", "content:encoded", TextShape::kPostMarkup},
    {"summary", "summary", TextShape::kPostText},
}};

}  // namespace

class JsonFeedCollector::Events
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonFeedCollector::Events> {
 public:
  Events(JsonFeedCollector& to, const std::atomic<bool>* cancel) : to_(to), cancel_(cancel) {}

  bool TooDeep() const { return tooDeep_; }
  bool Cancelled() const { return cancelled_; }
  bool Full() const { return to_.items_.size() >= to_.limits_.maxItems; }

  bool StartObject() {
    if (!Open()) return false;
    // The root object is depth 1 and its items array 2, so an item is an object at depth 3; an
    // object in an item's authors array sits at 5, and its url is not taken for the item's.
    if (depth_ == 3 && inItems_) {
      inItem_ = true;
      texts_.assign(kMembers.size(), std::string());
      present_.assign(kMembers.size(), false);
    }
    key_ = -1;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    if (depth_ == 3 && inItem_) {
      inItem_ = false;
      to_.Make(texts_, present_);
      // Stopping here reaches Read as a termination error, accepted because Full() holds. As this
      // comes before the look at cancel_, a read that has just filled up counts as complete.
      if (Full()) return false;
      if (cancel_ != nullptr && cancel_->load()) {
        cancelled_ = true;
        return false;
      }
    }
    --depth_;
    return true;
  }
  bool StartArray() {
    if (!Open()) return false;
    if (depth_ == 2) inItems_ = itemsKey_;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    if (depth_ == 2) inItems_ = false;
    --depth_;
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    const std::string_view key(text, length);
    if (depth_ == 1) itemsKey_ = key == "items";
    versionKey_ = depth_ == 1 && key == "version";
    key_ = -1;
    if (depth_ == 3 && inItem_) {
      for (std::size_t i = 0; i < kMembers.size(); ++i) {
        if (kMembers[i].key == key) key_ = static_cast<int>(i);
      }
    }
    return true;
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    const std::string_view value(text, length);
    if (versionKey_ && depth_ == 1) {
      const std::string_view prefix = "https://jsonfeed.org/version/";
      to_.format_ = value.starts_with(prefix)
                        ? "JSON Feed " + std::string(value.substr(prefix.size(), 8))
                        : "JSON Feed";
    }
    if (depth_ == 3 && inItem_ && key_ >= 0) {
      const std::size_t member = static_cast<std::size_t>(key_);
      std::string_view rest = value;
      while (!rest.empty() && IsLayoutBlank(rest.front())) rest.remove_prefix(1);
      // The byte beyond Finish's own cap tells it that the text was longer and whether the cut
      // splits a character: with maxTextBytes 10, up to 41 bytes are kept and Finish cuts at 40 or
      // just before.
      const std::size_t cap = to_.limits_.maxTextBytes * 4 + 1;
      // A repeated member replaces the earlier one, whereas an XML item keeps its first.
      texts_[member].assign(rest.substr(0, cap));
      present_[member] = true;
    }
    key_ = -1;
    return true;
  }
  // Numbers, booleans and nulls are read past.
  bool Default() {
    key_ = -1;
    return true;
  }

 private:
  bool Open() {
    if (++depth_ > kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    if (depth_ == 1) itemsKey_ = false;
    return true;
  }

  JsonFeedCollector& to_;
  const std::atomic<bool>* cancel_;
  int depth_ = 0;
  int key_ = -1;
  bool itemsKey_ = false;
  bool versionKey_ = false;
  bool inItems_ = false;
  bool inItem_ = false;
  bool tooDeep_ = false;
  bool cancelled_ = false;
  std::vector<std::string> texts_;
  std::vector<bool> present_;
};

bool JsonFeedCollector::LooksLikeJson(std::string_view body) {
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  while (!body.empty() && IsLayoutBlank(body.front())) body.remove_prefix(1);
  return body.starts_with('{');
}

JsonFeedCollector::End JsonFeedCollector::Read(std::string_view document,
                                               const std::atomic<bool>* cancel) {
  format_ = "JSON";
  if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);
  Events events(*this, cancel);
  rapidjson::MemoryStream stream(document.data(), document.size());
  rapidjson::Reader reader;
  // Iterative parsing keeps nesting off the call stack; stopping when done leaves whatever follows
  // the root value unread.
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag |
                              rapidjson::kParseValidateEncodingFlag |
                              rapidjson::kParseStopWhenDoneFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, events);
  if (events.TooDeep()) return End::kTooDeep;
  if (events.Cancelled()) return End::kCancelled;
  // Other errors, such as a document cut off halfway, drop the items made so far; the two ends
  // above leave them for TakeItems.
  if (result.IsError() && !(result.Code() == rapidjson::kParseErrorTermination && events.Full())) {
    items_.clear();
    return End::kNotJson;
  }
  return End::kRead;
}

void JsonFeedCollector::Make(std::vector<std::string>& texts, const std::vector<bool>& present) {
  // The item points into this array, so it must outlive the makeItem_ call.
  std::array<std::string, kMembers.size()> cp932;
  ItemCollector::ItemTexts item;
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    if (!present[i]) continue;
    cp932[i] = ItemText::Finish(cp932_, texts[i], kMembers[i].shape, limits_.maxTextBytes);
    item.fields[ItemCollector::FieldIndex(kMembers[i].field)] = &cp932[i];
  }
  item.base = address_;
  items_.push_back(std::make_unique<FeedItem>(makeItem_(item)));
}
