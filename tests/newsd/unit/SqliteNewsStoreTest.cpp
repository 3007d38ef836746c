// What only the SQLite file store has to get right: files of the first release, files that are
// not databases, and a database another process holds locked.
#include "newsd/store/SqliteNewsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

#include "newsd/unit/StoreBackends.h"

namespace {

// Works on the file directly, beside the store, to bring about states that a store would not
// create itself.
class SqliteFile : public ::testing::Test {
 protected:
  void SetUp() override { backend = MakeStoreBackend("sqlite"); }

  // A second connection, as another process would have.
  sqlite3* Connect() {
    // The caller closes the connection.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(backend->Locator().c_str(), &db), SQLITE_OK);
    return db;
  }
  void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    // SQLite allocates the message, so it is freed here; freeing null does nothing.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }

  std::unique_ptr<StoreBackend> backend;
};

// Builds the old tables by hand, without one for settings, and expects the store to keep the rows
// and their ids.
TEST_F(SqliteFile, AdoptsAFileOfTheFirstReleaseWithItsRows) {
  sqlite3* old = Connect();
  Exec(old,
       "CREATE TABLE items (id INTEGER PRIMARY KEY, feed TEXT NOT NULL CHECK (feed IN ('news',"
       " 'question', 'blog', 'timeline')), category TEXT NOT NULL, title TEXT NOT NULL,"
       " link TEXT NOT NULL, published INTEGER NOT NULL);"
       "CREATE INDEX items_by_feed ON items (feed, published);"
       "CREATE TABLE answers (id INTEGER PRIMARY KEY, question TEXT NOT NULL, answer TEXT NOT"
       " NULL, received INTEGER NOT NULL, sender TEXT NOT NULL);"
       "INSERT INTO items VALUES (7, 'news', '告知', '古い', '', 100);"
       "INSERT INTO answers VALUES (3, '問', '答', 5, '::1');");
  sqlite3_close(old);

  // The first pass opens the old file, the second the file the first pass left. Writing a setting
  // shows that what the old tables lacked has been added.
  for (int opening = 0; opening < 2; ++opening) {
    const auto store = backend->Open();
    ASSERT_EQ(store->Items(Feed::kNews).size(), 1u);
    EXPECT_EQ(store->Items(Feed::kNews)[0].id, 7);
    EXPECT_EQ(store->Answers().at(0).answer, "答");
    store->SetSetting("k", std::to_string(opening));
  }
}

TEST_F(SqliteFile, RefusesAFileThatIsNotADatabase) {
  std::FILE* file = std::fopen(backend->Locator().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("this is not a database, but it is long enough to look like a header of one\n", file);
  std::fclose(file);
  // Opening itself must fail, not the first query afterwards.
  EXPECT_THROW(backend->Open(), std::runtime_error);
}

TEST_F(SqliteFile, ALockedDatabaseIsUnavailableAndKeepsNothingHalfDone) {
  // Built directly because Open() offers no way to pass the 50 milliseconds.
  SqliteNewsStore store(backend->Locator(), std::chrono::milliseconds(50));
  sqlite3* other = Connect();
  // An exclusive transaction locks out writers on other connections, even though it writes nothing
  // itself.
  Exec(other, "BEGIN EXCLUSIVE");
  EXPECT_THROW(store.AddAnswer({"q", "a", 1, "x"}), StoreUnavailable);
  EXPECT_THROW(store.AddItem(Feed::kNews, "告知", "t", "", 1), StoreUnavailable);
  Exec(other, "COMMIT");
  sqlite3_close(other);

  // The same store works again once the lock is gone, and only this answer is there: the refused
  // writes were neither kept nor repeated later.
  store.AddAnswer({"q", "after", 2, "x"});
  ASSERT_EQ(store.Answers().size(), 1u);
  EXPECT_EQ(store.Answers()[0].answer, "after");
  EXPECT_TRUE(store.Items(Feed::kNews).empty());
}

}  // namespace
