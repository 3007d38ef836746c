#include "newsd/NewsStore.h"

#include <stdexcept>
#include <string_view>

namespace {

const char* FeedName(Feed feed) {
  switch (feed) {
    case Feed::kNews:
      return "news";
    case Feed::kQuestion:
      return "question";
    case Feed::kBlog:
      return "blog";
    case Feed::kTimeline:
      return "timeline";
  }
  throw std::logic_error("unknown feed");
}

Feed FeedFromName(std::string_view name) {
  for (Feed feed : {Feed::kNews, Feed::kQuestion, Feed::kBlog, Feed::kTimeline}) {
    if (name == FeedName(feed)) return feed;
  }
  throw std::runtime_error("unknown feed in the database: " + std::string(name));
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length;
    std::uint32_t min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, min = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    std::uint32_t cp = c & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// One prepared statement, finalized however the function using it ends.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail("bind");
    }
  }
  void Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail("bind");
  }
  // True while there is a row to read.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("step");
    return false;
  }
  std::string Text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

StoredItem ReadItem(const Statement& row) {
  StoredItem item;
  item.id = row.Int(0);
  item.feed = FeedFromName(row.Text(1));
  item.category = row.Text(2);
  item.title = row.Text(3);
  item.link = row.Text(4);
  item.published = row.Int(5);
  return item;
}

}  // namespace

NewsStore::NewsStore(const std::string& path) {
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  try {
    // The command line and a running server may write the same file; wait for each other.
    sqlite3_busy_timeout(db_, 5000);
    Execute(
        "CREATE TABLE IF NOT EXISTS items ("
        " id INTEGER PRIMARY KEY,"
        " feed TEXT NOT NULL CHECK (feed IN ('news', 'question', 'blog', 'timeline')),"
        " category TEXT NOT NULL,"
        " title TEXT NOT NULL,"
        " link TEXT NOT NULL,"
        " published INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS items_by_feed ON items (feed, published);"
        "CREATE TABLE IF NOT EXISTS answers ("
        " id INTEGER PRIMARY KEY,"
        " question TEXT NOT NULL,"
        " answer TEXT NOT NULL,"
        " received INTEGER NOT NULL,"
        " sender TEXT NOT NULL);");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

NewsStore::~NewsStore() { sqlite3_close(db_); }

void NewsStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + message);
  }
}

std::int64_t NewsStore::AddItem(Feed feed, const std::string& category, const std::string& title,
                                const std::string& link, std::int64_t published) {
  if (title.empty()) throw std::invalid_argument("an item needs a title");
  for (const std::string* text : {&category, &title, &link}) {
    if (!IsUtf8(*text)) throw std::invalid_argument("not UTF-8 text: " + *text);
  }
  std::lock_guard lock(mutex_);
  Statement insert(db_,
                   "INSERT INTO items (feed, category, title, link, published)"
                   " VALUES (?1, ?2, ?3, ?4, ?5)");
  insert.Bind(1, std::string_view(FeedName(feed)));
  insert.Bind(2, category);
  insert.Bind(3, title);
  insert.Bind(4, link);
  insert.Bind(5, published);
  insert.Step();
  return sqlite3_last_insert_rowid(db_);
}

std::vector<StoredItem> NewsStore::Items(Feed feed) const {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT id, feed, category, title, link, published FROM items"
                   " WHERE feed = ?1 ORDER BY published DESC, id DESC");
  select.Bind(1, std::string_view(FeedName(feed)));
  std::vector<StoredItem> items;
  while (select.Step()) items.push_back(ReadItem(select));
  return items;
}

std::optional<StoredItem> NewsStore::Item(std::int64_t id) const {
  std::lock_guard lock(mutex_);
  Statement select(db_,
                   "SELECT id, feed, category, title, link, published FROM items WHERE id = ?1");
  select.Bind(1, id);
  if (!select.Step()) return std::nullopt;
  return ReadItem(select);
}

void NewsStore::AddAnswer(const StoredAnswer& answer) {
  std::lock_guard lock(mutex_);
  Statement insert(db_,
                   "INSERT INTO answers (question, answer, received, sender)"
                   " VALUES (?1, ?2, ?3, ?4)");
  insert.Bind(1, answer.question);
  insert.Bind(2, answer.answer);
  insert.Bind(3, answer.received);
  insert.Bind(4, answer.from);
  insert.Step();
}

std::vector<StoredAnswer> NewsStore::Answers() const {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT question, answer, received, sender FROM answers ORDER BY id");
  std::vector<StoredAnswer> answers;
  while (select.Step()) {
    answers.push_back({select.Text(0), select.Text(1), select.Int(2), select.Text(3)});
  }
  return answers;
}
