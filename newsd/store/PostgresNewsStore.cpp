/*
 * Keeps items, answers and settings in PostgreSQL, over a bounded pool of connections that calls
 * borrow through a Lease. Construction migrates the schema and only then starts a listener thread,
 * which uses a connection of its own outside the pool. Item writes and database notifications both
 * lead to RefreshVersion, which copies the change counter into changes_, so Changes answers from
 * memory without a query.
 */
#include "newsd/store/PostgresNewsStore.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "newsd/store/StoreRows.h"
#include "newsd/store/StoreSchema.h"

namespace {

// ReadItem picks these columns by position, 0 to 5, so a change of order here must be made there
// too.
constexpr const char* kItemColumns = "SELECT id, feed, category, title, link, published FROM items";
// An empty parameter switches its condition off: with $1 empty and $2 "tea", answers to any
// question match if they contain "tea". strpos compares literally, so % and _ are not wildcards.
constexpr const char* kAnswerFilter =
    " FROM answers WHERE ($1 = '' OR question = $1) AND ($2 = '' OR strpos(answer, $2) > 0)";
// Any number both servers agree on: it keeps two servers from taking a schema step at once.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7164120)";

StoredItem ReadItem(const PostgresResult& rows, int row) {
  StoredItem item;
  item.id = rows.Int(row, 0);
  item.feed = StoreRows::FeedFromName(rows.Text(row, 1));
  item.category = rows.Text(row, 2);
  item.title = rows.Text(row, 3);
  item.link = rows.Text(row, 4);
  item.published = rows.Int(row, 5);
  return item;
}

// Expects id, question, answer, received, sender; the id is column 0 but the last field of
// StoredAnswer.
std::vector<StoredAnswer> ReadAnswers(const PostgresResult& rows) {
  std::vector<StoredAnswer> answers;
  for (int row = 0; row < rows.Rows(); ++row) {
    answers.push_back({rows.Text(row, 1), rows.Text(row, 2), rows.Int(row, 3), rows.Text(row, 4),
                       rows.Int(row, 0)});
  }
  return answers;
}

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Waits, without a timeout, while nothing is idle and open_ has reached poolSize_; open_ counts
// idle and lent sessions alike. A method must not take a second Lease while holding one: with a
// pool of one it would wait forever.
PostgresNewsStore::Lease::Lease(const PostgresNewsStore& store) : store_(store) {
  std::unique_lock lock(store.poolMutex_);
  store.poolFreed_.wait(lock,
                        [&] { return !store.idle_.empty() || store.open_ < store.poolSize_; });
  if (!store.idle_.empty()) {
    session_ = std::move(store.idle_.back());
    store.idle_.pop_back();
    return;
  }
  // The slot is claimed before unlocking, so connecting holds up no other thread and the pool
  // still cannot outgrow poolSize_.
  ++store.open_;
  lock.unlock();
  try {
    session_ = std::make_unique<PostgresSession>(store.uri_);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the slot is returned here; otherwise
    // each failed connection would shrink the pool for good.
    lock.lock();
    --store.open_;
    store.poolFreed_.notify_one();
    throw;
  }
}

PostgresNewsStore::Lease::~Lease() {
  std::lock_guard lock(store_.poolMutex_);
  // A broken session is dropped instead of pooled, and the lower count lets a later Lease connect
  // afresh.
  if (session_ && session_->Healthy()) {
    store_.idle_.push_back(std::move(session_));
  } else {
    --store_.open_;
  }
  store_.poolFreed_.notify_one();
}

PostgresNewsStore::PostgresNewsStore(std::string uri, std::size_t poolSize)
    : uri_(std::move(uri)), poolSize_(std::max<std::size_t>(poolSize, 1)) {
  // Runs before the thread starts because the listener needs the schema, and because a throw from
  // here must not leave a running thread behind.
  Migrate();
  listener_ = std::thread([this] { Listen(); });
}

PostgresNewsStore::~PostgresNewsStore() {
  stopping_ = true;
  listener_.join();
}

void PostgresNewsStore::Migrate() {
  Lease session(*this);
  session->Script("BEGIN");
  try {
    // Held until the transaction ends. A second server waits here, then reads the version the
    // first one committed and skips the steps already done, so the lock must come before that
    // read.
    session->Run(kMigrationLock);
    session->Script(StoreSchema::kVersionTable);
    const auto found = session->Run("SELECT coalesce(max(version), 0) FROM schema_version");
    std::int64_t current = found.Int(0, 0);
    for (const SchemaStep& step : StoreSchema::Steps()) {
      // With version 2 stored and steps 1 to 4, only 3 and 4 run. Steps must be listed in
      // ascending order, as a lower one after a higher one would be skipped.
      if (step.version <= current) continue;
      session->Script(step.postgres);
      current = step.version;
    }
    session->Run("DELETE FROM schema_version");
    session->Run("INSERT INTO schema_version (version) VALUES ($1)", {Number(current)});
    session->Script("COMMIT");
  } catch (...) {
    // PQexec reports failure in its result and does not throw, so the first error is the one
    // passed on.
    if (session->Healthy()) PQclear(PQexec(session->Raw(), "ROLLBACK"));
    throw;
  }
  RefreshVersion(*session.operator->());
}

void PostgresNewsStore::RefreshVersion(PostgresSession& session) const {
  const auto row = session.Run("SELECT version, changed_at FROM item_changes");
  const ItemChanges read{row.Int(0, 0), row.Int(0, 1)};
  std::lock_guard lock(changesMutex_);
  // Never backwards: a slower reader must not undo a newer value the listener stored. The date
  // moves only with the counter, so an equal counter carries the same date.
  if (read.version >= changes_.version) changes_ = read;
}

ItemChanges PostgresNewsStore::Changes() const {
  std::lock_guard lock(changesMutex_);
  return changes_;
}

void PostgresNewsStore::Listen() {
  while (!stopping_) {
    try {
      PostgresSession session(uri_);
      // Listening comes before the refresh: a change committed between the two still brings a
      // notification, whereas the reverse order could miss it.
      session.Run("LISTEN newsd_items");
      // Whatever changed while this connection was away.
      RefreshVersion(session);
      while (!stopping_ && session.Healthy()) {
        pollfd ready{PQsocket(session.Raw()), POLLIN, 0};
        // Wakes now and then to see whether the store is closing.
        if (poll(&ready, 1, 200) <= 0) continue;
        // PQnotifies only hands out what this call has read from the socket. On failure the loop
        // is left and a new connection made.
        if (!PQconsumeInput(session.Raw())) break;
        bool changed = false;
        // Drains the queue first, so ten notifications cost one read of the counter.
        while (PGnotify* note = PQnotifies(session.Raw())) {
          changed = true;
          PQfreemem(note);
        }
        if (changed) RefreshVersion(session);
      }
    } catch (const std::exception&) {
      // The database is away; feeds are served as last rendered until it is back.
    }
    // Pauses about a second before reconnecting, in slices of 200 ms so that the destructor's join
    // is not held up for all of it.
    for (int i = 0; i < 5 && !stopping_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
}

std::int64_t PostgresNewsStore::AddItem(Feed feed, const std::string& category,
                                        const std::string& title, const std::string& link,
                                        std::int64_t published) {
  // Checked before the Lease, so refused text takes no connection.
  StoreRows::CheckItem(category, title, link);
  Lease session(*this);
  const auto id = session
                      ->Run(
                          "INSERT INTO items (feed, category, title, link, published)"
                          " VALUES ($1, $2, $3, $4, $5) RETURNING id",
                          {StoreRows::FeedName(feed), category, title, link, Number(published)})
                      .Int(0, 0);
  // Lets this server see its own write at once, without waiting for the notification.
  RefreshVersion(*session.operator->());
  return id;
}

std::vector<StoredItem> PostgresNewsStore::Items(Feed feed) const {
  Lease session(*this);
  const auto rows = session->Run(
      (std::string(kItemColumns) + " WHERE feed = $1 ORDER BY published DESC, id DESC").c_str(),
      {StoreRows::FeedName(feed)});
  std::vector<StoredItem> items;
  for (int row = 0; row < rows.Rows(); ++row) items.push_back(ReadItem(rows, row));
  return items;
}

std::optional<StoredItem> PostgresNewsStore::Item(std::int64_t id) const {
  Lease session(*this);
  const auto rows =
      session->Run((std::string(kItemColumns) + " WHERE id = $1").c_str(), {Number(id)});
  if (rows.Rows() == 0) return std::nullopt;
  return ReadItem(rows, 0);
}

// PostgreSQL counts matched rows even when the new values equal the old, so saving an unchanged
// item still returns true.
bool PostgresNewsStore::UpdateItem(const StoredItem& item) {
  StoreRows::CheckItem(item.category, item.title, item.link);
  Lease session(*this);
  const bool changed = session
                           ->Run(
                               "UPDATE items SET feed = $2, category = $3, title = $4, link = $5,"
                               " published = $6 WHERE id = $1",
                               {Number(item.id), StoreRows::FeedName(item.feed), item.category,
                                item.title, item.link, Number(item.published)})
                           .Changed() > 0;
  RefreshVersion(*session.operator->());
  return changed;
}

bool PostgresNewsStore::DeleteItem(std::int64_t id) {
  Lease session(*this);
  const bool changed = session->Run("DELETE FROM items WHERE id = $1", {Number(id)}).Changed() > 0;
  RefreshVersion(*session.operator->());
  return changed;
}

// With no BEGIN around it, the statement commits by itself before Run returns.
void PostgresNewsStore::AddAnswer(const StoredAnswer& answer) {
  Lease session(*this);
  session->Run("INSERT INTO answers (question, answer, received, sender) VALUES ($1, $2, $3, $4)",
               {answer.question, answer.answer, Number(answer.received), answer.from});
}

std::vector<StoredAnswer> PostgresNewsStore::Answers() const {
  Lease session(*this);
  return ReadAnswers(
      session->Run("SELECT id, question, answer, received, sender FROM answers ORDER BY id"));
}

AnswerPage PostgresNewsStore::FindAnswers(const AnswerQuery& query) const {
  Lease session(*this);
  AnswerPage page;
  page.total = session
                   ->Run((std::string("SELECT count(*)") + kAnswerFilter).c_str(),
                         {query.question, query.text})
                   .Int(0, 0);
  // Limit 50 with offset 100 gives matches 101 to 150, newest first. PostgreSQL rejects negative
  // values here, so they become 0; a limit of 0 gives an empty page beside the full total.
  page.answers = ReadAnswers(
      session->Run((std::string("SELECT id, question, answer, received, sender") + kAnswerFilter +
                    " ORDER BY id DESC LIMIT $3 OFFSET $4")
                       .c_str(),
                   {query.question, query.text, Number(std::max<std::int64_t>(query.limit, 0)),
                    Number(std::max<std::int64_t>(query.offset, 0))}));
  return page;
}

// A value stored as empty text comes back as an empty string, distinct from the nullopt of a
// missing key.
std::optional<std::string> PostgresNewsStore::Setting(const std::string& key) const {
  Lease session(*this);
  const auto rows = session->Run("SELECT value FROM settings WHERE key = $1", {key});
  if (rows.Rows() == 0) return std::nullopt;
  return rows.Text(0, 0);
}

void PostgresNewsStore::SetSetting(const std::string& key, const std::string& value) {
  Lease session(*this);
  // Insert and update are one statement, so two servers setting the same new key do not collide;
  // the later value stays.
  session->Run(
      "INSERT INTO settings (key, value) VALUES ($1, $2)"
      " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      {key, value});
}
