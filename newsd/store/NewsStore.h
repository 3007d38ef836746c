#pragma once
// Where the server keeps the items of its four feeds, the answers it has received and its
// settings: a SQLite file, or a PostgreSQL database that several servers share. Texts are UTF-8.
// Every implementation is safe to use from the server's worker threads at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class Feed { kNews, kQuestion, kBlog, kTimeline };

struct StoredItem {
  std::int64_t id = 0;
  Feed feed = Feed::kNews;
  // News: "告知", "イベント" or "発売" choose the mascot's printing animation; questions: "質問".
  // Blog and timeline items have none.
  std::string category;
  std::string title;
  // Empty: the item's own page on this server.
  std::string link;
  std::int64_t published = 0;  // seconds since 1970
};

struct StoredAnswer {
  std::string question;
  std::string answer;
  std::int64_t received = 0;  // seconds since 1970
  std::string from;           // the sender's address
  std::int64_t id = 0;        // given by the store; ignored by AddAnswer
};

struct AnswerQuery {
  std::string question;  // the exact question title; empty: any
  std::string text;      // a part of the answer; empty: any
  std::int64_t offset = 0;
  std::int64_t limit = 50;
};

struct AnswerPage {
  std::vector<StoredAnswer> answers;  // newest first
  std::int64_t total = 0;             // matches before offset and limit
};

// The items' change counter, and when it last moved.
struct ItemChanges {
  std::int64_t version = 0;
  // Seconds since 1970, by the database's clock, so every server on it gives the same date. At
  // least one more than the one before: two changes within a second still get two dates, and a
  // client holding the first is not told it has the second.
  std::int64_t changedAt = 0;
};

// The database is locked, full or unreachable: the write did not happen and may be tried again.
// The server answers 503; nothing is reported as stored that was not committed.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NewsStore {
 public:
  virtual ~NewsStore() = default;

  // Throws std::invalid_argument for text that is not UTF-8, holds a character XML 1.0 cannot
  // (see XmlText), or an empty title, and
  // std::runtime_error (StoreUnavailable among them) when the database refuses the row.
  // Returns the new item's id.
  virtual std::int64_t AddItem(Feed feed, const std::string& category, const std::string& title,
                               const std::string& link, std::int64_t published) = 0;
  // The feed's items, newest first (the order feeds are read in); among equal dates the one
  // added last comes first.
  virtual std::vector<StoredItem> Items(Feed feed) const = 0;
  virtual std::optional<StoredItem> Item(std::int64_t id) const = 0;
  // Replaces the item with item.id (its feed included); false when there is none. Checks the
  // texts as AddItem does.
  virtual bool UpdateItem(const StoredItem& item) = 0;
  // False when there is no such item.
  virtual bool DeleteItem(std::int64_t id) = 0;

  // Returns once the answer is committed.
  virtual void AddAnswer(const StoredAnswer& answer) = 0;
  // In the order they arrived.
  virtual std::vector<StoredAnswer> Answers() const = 0;
  virtual AnswerPage FindAnswers(const AnswerQuery& query) const = 0;

  virtual std::optional<std::string> Setting(const std::string& key) const = 0;
  virtual void SetSetting(const std::string& key, const std::string& value) = 0;

  // Raised by every change to the items, by this object or by any other one on the same
  // database; what is rendered from the items is current while this has not changed.
  virtual std::int64_t Version() const { return Changes().version; }
  // The counter with its date, read together.
  virtual ItemChanges Changes() const = 0;
  // What Changes would return, when it is known without waiting on the database; none when
  // only a read would tell. For callers that must not wait (the network thread).
  virtual std::optional<ItemChanges> KnownChanges() const { return std::nullopt; }

 protected:
  NewsStore() = default;
  NewsStore(const NewsStore&) = delete;
  NewsStore& operator=(const NewsStore&) = delete;
};

// ":memory:" (a private database that ends with the object), a SQLite file path, or a
// "postgresql://…" / "postgres://…" connection URI. Creates or upgrades the schema. Throws
// std::runtime_error when the database cannot be opened or is not this server's.
std::unique_ptr<NewsStore> OpenNewsStore(const std::string& db);
