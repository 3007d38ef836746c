/*
 * Keeps items, answers and settings in SQLite, with item texts checked by StoreRows and rows read
 * through SqliteStatement. Writers hold mutex_ around db_ and readers hold readLock_ around
 * reader_; in memory these are the same mutex and connection. Item writes end in ForgetChanges,
 * which makes the next Changes call read the counter again. Answers take a longer path: AddAnswer
 * queues them and one waiting thread hands the queue to Commit.
 */
#include "newsd/store/SqliteNewsStore.h"

#include <algorithm>
#include <string_view>

#include "newsd/store/SqliteStatement.h"
#include "newsd/store/StoreRows.h"
#include "newsd/store/StoreSchema.h"

namespace {

constexpr const char* kItemColumns = "SELECT id, feed, category, title, link, published FROM items";
// An empty question or text switches its condition off, so two empty strings match the whole
// table. instr looks for the exact text, so % and _ have no special meaning.
constexpr const char* kAnswerFilter =
    " FROM answers WHERE (?1 = '' OR question = ?1) AND (?2 = '' OR instr(answer, ?2) > 0)";

StoredItem ReadItem(const SqliteStatement& row) {
  StoredItem item;
  item.id = row.Int(0);
  item.feed = StoreRows::FeedFromName(row.Text(1));
  item.category = row.Text(2);
  item.title = row.Text(3);
  item.link = row.Text(4);
  item.published = row.Int(5);
  return item;
}

// Expects the columns id, question, answer, received, sender; the id is first in the row but last
// in StoredAnswer.
StoredAnswer ReadAnswer(const SqliteStatement& row) {
  return {row.Text(1), row.Text(2), row.Int(3), row.Text(4), row.Int(0)};
}

}  // namespace

namespace {

sqlite3* Connect(const std::string& path, std::chrono::milliseconds busyTimeout) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; its message must be copied
    // before the close frees it.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  // The command line and running servers may write the same file; wait for each other.
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  return db;
}

// A second connection to ":memory:" or an empty path would open a separate, empty database, so the
// constructor lets reads share db_.
bool InMemory(const std::string& path) {
  return path.empty() || path == ":memory:" || path.rfind("file::memory:", 0) == 0;
}

}  // namespace

SqliteNewsStore::SqliteNewsStore(const std::string& path, std::chrono::milliseconds busyTimeout)
    : db_(Connect(path, busyTimeout)), readLock_(InMemory(path) ? mutex_ : readerMutex_) {
  try {
    if (!InMemory(path)) {
      // Readers and the writer do not wait for each other, and a commit is one sync of the log.
      Execute("PRAGMA journal_mode = WAL");
    }
    Migrate();
    // Comes after Migrate, since preparing the version query fails while its table does not exist.
    reader_ = InMemory(path) ? db_ : Connect(path, busyTimeout);
    versionQuery_ =
        std::make_unique<SqliteStatement>(reader_, "SELECT version, changed_at FROM item_changes");
  } catch (...) {
    // The destructor does not run when the constructor throws, so the handles are closed here, a
    // shared one once.
    if (reader_ && reader_ != db_) sqlite3_close(reader_);
    sqlite3_close(db_);
    throw;
  }
}

SqliteNewsStore::~SqliteNewsStore() {
  // The statement goes first: sqlite3_close refuses a connection that still has one.
  versionQuery_.reset();
  if (reader_ != db_) sqlite3_close(reader_);
  sqlite3_close(db_);
}

void SqliteNewsStore::Execute(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = error ? error : "";
    sqlite3_free(error);
    SqliteStatement::Fail(db_, rc, message.empty() ? "exec" : "exec (" + message + ")");
  }
}

void SqliteNewsStore::Migrate() {
  // The write lock from the start, so two servers opening a new file do not both take a step.
  Execute("BEGIN IMMEDIATE");
  try {
    Execute(StoreSchema::kVersionTable);
    std::int64_t current = 0;
    {
      // An empty table gives NULL, which Int reads as 0, so a new file takes the steps from the
      // start. The block ends this read before the steps run, as SQLite refuses to drop a table
      // while one is open.
      SqliteStatement select(db_, "SELECT max(version) FROM schema_version");
      if (select.Step()) current = select.Int(0);
    }
    // With 2 recorded and steps 1 to 4, the first two are skipped, 3 and 4 run, and 4 is recorded.
    // Steps must be listed in rising order, as a lower number after a higher one would be skipped.
    for (const SchemaStep& step : StoreSchema::Steps()) {
      if (step.version <= current) continue;
      Execute(step.sqlite);
      current = step.version;
    }
    SqliteStatement clear(db_, "DELETE FROM schema_version");
    clear.Step();
    SqliteStatement record(db_, "INSERT INTO schema_version (version) VALUES (?1)");
    record.Bind(1, current);
    record.Step();
    Execute("COMMIT");
  } catch (...) {
    // Undoes the steps and the recorded version together. The result is not checked, so a failing
    // rollback cannot replace the first error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::int64_t SqliteNewsStore::AddItem(Feed feed, const std::string& category,
                                      const std::string& title, const std::string& link,
                                      std::int64_t published) {
  StoreRows::CheckItem(category, title, link);
  std::lock_guard lock(mutex_);
  SqliteStatement insert(db_,
                         "INSERT INTO items (feed, category, title, link, published)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)");
  insert.Bind(1, std::string_view(StoreRows::FeedName(feed)));
  insert.Bind(2, category);
  insert.Bind(3, title);
  insert.Bind(4, link);
  insert.Bind(5, published);
  insert.Step();
  ForgetChanges();
  // Read while mutex_ is still held: another insert on db_ would change the last row id.
  return sqlite3_last_insert_rowid(db_);
}

std::vector<StoredItem> SqliteNewsStore::Items(Feed feed) const {
  std::lock_guard lock(readLock_);
  SqliteStatement select(
      reader_,
      (std::string(kItemColumns) + " WHERE feed = ?1 ORDER BY published DESC, id DESC").c_str());
  select.Bind(1, std::string_view(StoreRows::FeedName(feed)));
  std::vector<StoredItem> items;
  while (select.Step()) items.push_back(ReadItem(select));
  return items;
}

std::optional<StoredItem> SqliteNewsStore::Item(std::int64_t id) const {
  std::lock_guard lock(readLock_);
  SqliteStatement select(reader_, (std::string(kItemColumns) + " WHERE id = ?1").c_str());
  select.Bind(1, id);
  if (!select.Step()) return std::nullopt;
  return ReadItem(select);
}

bool SqliteNewsStore::UpdateItem(const StoredItem& item) {
  StoreRows::CheckItem(item.category, item.title, item.link);
  std::lock_guard lock(mutex_);
  SqliteStatement update(db_,
                         "UPDATE items SET feed = ?2, category = ?3, title = ?4, link = ?5,"
                         " published = ?6 WHERE id = ?1");
  update.Bind(1, item.id);
  update.Bind(2, std::string_view(StoreRows::FeedName(item.feed)));
  update.Bind(3, item.category);
  update.Bind(4, item.title);
  update.Bind(5, item.link);
  update.Bind(6, item.published);
  update.Step();
  ForgetChanges();
  // Counts matched rows, even when the new values equal the old, so false means that no item has
  // this id.
  return sqlite3_changes(db_) > 0;
}

bool SqliteNewsStore::DeleteItem(std::int64_t id) {
  std::lock_guard lock(mutex_);
  SqliteStatement remove(db_, "DELETE FROM items WHERE id = ?1");
  remove.Bind(1, id);
  remove.Step();
  ForgetChanges();
  return sqlite3_changes(db_) > 0;
}

// Blocks until the answer is committed or has failed. Say A commits alone while B and C arrive:
// both queue and wait, then one of them finds committing_ false and commits both, and the other
// finds its done flag set. The queue points into the callers' stacks, which works because no
// caller leaves before its flag is set.
void SqliteNewsStore::AddAnswer(const StoredAnswer& answer) {
  PendingAnswer mine{&answer};
  std::unique_lock lock(batchMutex_);
  pending_.push_back(&mine);
  while (!mine.done) {
    if (committing_) {
      batchDone_.wait(lock);
      continue;
    }
    // This caller commits every answer waiting now, its own among them.
    committing_ = true;
    std::vector<PendingAnswer*> batch;
    batch.swap(pending_);
    lock.unlock();
    Commit(batch);
    lock.lock();
    committing_ = false;
    batchDone_.notify_all();
  }
  if (mine.error) std::rethrow_exception(mine.error);
}

// Errors are kept in the entries rather than thrown, so that AddAnswer gets to clear committing_;
// left set, it would keep later callers waiting.
void SqliteNewsStore::Commit(const std::vector<PendingAnswer*>& batch) {
  std::exception_ptr error;
  {
    std::lock_guard lock(mutex_);
    try {
      Execute("BEGIN IMMEDIATE");
      try {
        SqliteStatement insert(db_,
                               "INSERT INTO answers (question, answer, received, sender)"
                               " VALUES (?1, ?2, ?3, ?4)");
        for (PendingAnswer* pending : batch) {
          const StoredAnswer& answer = *pending->answer;
          insert.Bind(1, answer.question);
          insert.Bind(2, answer.answer);
          insert.Bind(3, answer.received);
          insert.Bind(4, answer.from);
          insert.Step();
          // Without the reset, SQLite would refuse the next Bind on this reused statement.
          insert.Reset();
        }
        Execute("COMMIT");
      } catch (...) {
        // Nothing of the batch stays: every caller learns that its answer was not stored.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    } catch (...) {
      error = std::current_exception();
    }
  }
  // Once done is set and this lock is free, a caller may return and its entry is gone, so entries
  // must not be touched afterwards.
  std::lock_guard lock(batchMutex_);
  for (PendingAnswer* pending : batch) {
    pending->error = error;
    pending->done = true;
  }
}

std::vector<StoredAnswer> SqliteNewsStore::Answers() const {
  std::lock_guard lock(readLock_);
  SqliteStatement select(reader_,
                         "SELECT id, question, answer, received, sender FROM answers ORDER BY id");
  std::vector<StoredAnswer> answers;
  while (select.Step()) answers.push_back(ReadAnswer(select));
  return answers;
}

AnswerPage SqliteNewsStore::FindAnswers(const AnswerQuery& query) const {
  std::lock_guard lock(readLock_);
  AnswerPage page;
  SqliteStatement count(reader_, (std::string("SELECT count(*)") + kAnswerFilter).c_str());
  count.Bind(1, query.question);
  count.Bind(2, query.text);
  // The total ignores limit and offset, so a page past the end comes back empty with the full
  // count.
  if (count.Step()) page.total = count.Int(0);
  SqliteStatement select(reader_, (std::string("SELECT id, question, answer, received, sender") +
                                   kAnswerFilter + " ORDER BY id DESC LIMIT ?3 OFFSET ?4")
                                      .c_str());
  select.Bind(1, query.question);
  select.Bind(2, query.text);
  // SQLite reads a negative limit as "no limit".
  select.Bind(3, std::max<std::int64_t>(query.limit, 0));
  select.Bind(4, std::max<std::int64_t>(query.offset, 0));
  while (select.Step()) page.answers.push_back(ReadAnswer(select));
  return page;
}

std::optional<std::string> SqliteNewsStore::Setting(const std::string& key) const {
  std::lock_guard lock(readLock_);
  SqliteStatement select(reader_, "SELECT value FROM settings WHERE key = ?1");
  select.Bind(1, key);
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

void SqliteNewsStore::SetSetting(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  SqliteStatement upsert(db_,
                         "INSERT INTO settings (key, value) VALUES (?1, ?2)"
                         " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  upsert.Bind(1, key);
  upsert.Bind(2, value);
  upsert.Step();
}

// Lets go of changesMutex_ before taking readLock_: in memory that is mutex_, which writers hold
// while ForgetChanges takes changesMutex_, so holding both here could deadlock.
ItemChanges SqliteNewsStore::Changes() const {
  if (const auto known = KnownChanges()) return *known;
  const auto readAt = std::chrono::steady_clock::now();
  std::uint64_t writes = 0;
  {
    std::lock_guard lock(changesMutex_);
    writes = ownWrites_;
  }
  ItemChanges changes;
  {
    std::lock_guard lock(readLock_);
    versionQuery_->Reset();
    if (versionQuery_->Step()) changes = {versionQuery_->Int(0), versionQuery_->Int(1)};
    // Ends the read, so the next call sees later commits.
    versionQuery_->Reset();
  }
  std::lock_guard lock(changesMutex_);
  // If ownWrites_ was 7 before the read and is 8 now, an item was written meanwhile and the value
  // may predate it: it is returned but not kept.
  if (ownWrites_ == writes) {
    changes_ = changes;
    changesReadAt_ = readAt;
  }
  return changes;
}

std::optional<ItemChanges> SqliteNewsStore::KnownChanges() const {
  std::lock_guard lock(changesMutex_);
  if (changes_ && std::chrono::steady_clock::now() - changesReadAt_ < kChangesKept) return changes_;
  return std::nullopt;
}

void SqliteNewsStore::ForgetChanges() {
  std::lock_guard lock(changesMutex_);
  ++ownWrites_;
  changes_.reset();
}
