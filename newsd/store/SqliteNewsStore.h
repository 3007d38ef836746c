#pragma once
// The store in one SQLite file (or in memory): the default for a single server and the mascot's
// demo mode. A file is kept in write-ahead-log mode with a second connection for reading, so
// feeds are read while answers are written; answers arriving together are committed together,
// one sync to the disk for the lot. The change counter is read at most once a second: a change
// through this object is seen at once, one through another (another server's, the command line's)
// up to a second later.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "newsd/store/NewsStore.h"
#include "newsd/store/SqliteStatement.h"

class SqliteNewsStore : public NewsStore {
 public:
  // Opens or creates the database and brings its schema up to date. `busyTimeout`: how long a
  // write waits for another process's (the command line's, another server's) before the store
  // reports StoreUnavailable.
  explicit SqliteNewsStore(const std::string& path,
                           std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));
  ~SqliteNewsStore() override;

  std::int64_t AddItem(Feed feed, const std::string& category, const std::string& title,
                       const std::string& link, std::int64_t published) override;
  std::vector<StoredItem> Items(Feed feed) const override;
  std::optional<StoredItem> Item(std::int64_t id) const override;
  bool UpdateItem(const StoredItem& item) override;
  bool DeleteItem(std::int64_t id) override;
  void AddAnswer(const StoredAnswer& answer) override;
  std::vector<StoredAnswer> Answers() const override;
  AnswerPage FindAnswers(const AnswerQuery& query) const override;
  std::optional<std::string> Setting(const std::string& key) const override;
  void SetSetting(const std::string& key, const std::string& value) override;
  ItemChanges Changes() const override;
  std::optional<ItemChanges> KnownChanges() const override;

 private:
  struct PendingAnswer {
    const StoredAnswer* answer = nullptr;
    bool done = false;
    std::exception_ptr error = nullptr;
  };

  void Execute(const char* sql);
  void Migrate();
  void Commit(const std::vector<PendingAnswer*>& batch);
  // After an item write of our own: the counter kept is out of date.
  void ForgetChanges();

  // Writes go through db_, reads through reader_ (the same connection for ":memory:").
  sqlite3* db_ = nullptr;
  sqlite3* reader_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::mutex readerMutex_;
  std::mutex& readLock_;
  // Asked for every feed request; prepared once.
  std::unique_ptr<SqliteStatement> versionQuery_;
  // The counter as last read, kept for kChangesKept. Every feed request asks for it, and a read
  // takes the file's lock: at thousands of requests a second that was the largest cost of a
  // cached feed.
  static constexpr std::chrono::milliseconds kChangesKept{1000};
  mutable std::mutex changesMutex_;
  mutable std::optional<ItemChanges> changes_;
  mutable std::chrono::steady_clock::time_point changesReadAt_;
  // Raised by ForgetChanges, so a read begun before a write of ours does not keep its older
  // value.
  mutable std::uint64_t ownWrites_ = 0;

  std::mutex batchMutex_;
  std::condition_variable batchDone_;
  std::vector<PendingAnswer*> pending_;
  bool committing_ = false;
};
