#pragma once
// The store in a PostgreSQL database that several servers share. Worker threads take
// connections from a small pool; one more connection listens for the item triggers'
// notifications, so every server learns of a change made through any of them at once.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "newsd/store/NewsStore.h"
#include "newsd/store/PostgresSession.h"

class PostgresNewsStore : public NewsStore {
 public:
  // Connects, brings the schema up to date (one server at a time) and starts listening.
  // Throws StoreUnavailable when the server cannot be reached.
  explicit PostgresNewsStore(std::string uri, std::size_t poolSize = 8);
  ~PostgresNewsStore() override;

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
  // Always known: the listener keeps it.
  std::optional<ItemChanges> KnownChanges() const override { return Changes(); }

 private:
  // A pooled connection, given back (or dropped when broken) however its user ends.
  class Lease {
   public:
    explicit Lease(const PostgresNewsStore& store);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PostgresSession* operator->() { return session_.get(); }

   private:
    const PostgresNewsStore& store_;
    std::unique_ptr<PostgresSession> session_;
  };

  void Migrate();
  // Reads the counter after a write of our own, so this server's feeds change at once.
  void RefreshVersion(PostgresSession& session) const;
  void Listen();

  const std::string uri_;
  const std::size_t poolSize_;
  mutable std::mutex poolMutex_;
  mutable std::condition_variable poolFreed_;
  mutable std::vector<std::unique_ptr<PostgresSession>> idle_;
  mutable std::size_t open_ = 0;
  mutable std::mutex changesMutex_;
  mutable ItemChanges changes_;
  std::atomic<bool> stopping_{false};
  std::thread listener_;
};
