#pragma once
// The server's SQLite database: the items of its four feeds and the answers it has received.
// Texts are UTF-8. Safe to use from the server's worker threads at once.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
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
};

class NewsStore {
 public:
  // Opens or creates the database; ":memory:" gives a private one that ends with the object.
  // Throws std::runtime_error when the file cannot be opened or is not this server's database.
  explicit NewsStore(const std::string& path);
  ~NewsStore();
  NewsStore(const NewsStore&) = delete;
  NewsStore& operator=(const NewsStore&) = delete;

  // Throws std::invalid_argument for text that is not UTF-8 or an empty title, and
  // std::runtime_error when the database refuses the row. Returns the new item's id.
  std::int64_t AddItem(Feed feed, const std::string& category, const std::string& title,
                       const std::string& link, std::int64_t published);
  // The feed's items, newest first (the order feeds are read in); among equal dates the one
  // added last comes first.
  std::vector<StoredItem> Items(Feed feed) const;
  std::optional<StoredItem> Item(std::int64_t id) const;

  void AddAnswer(const StoredAnswer& answer);
  // In the order they arrived.
  std::vector<StoredAnswer> Answers() const;

 private:
  void Execute(const char* sql);

  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
};
