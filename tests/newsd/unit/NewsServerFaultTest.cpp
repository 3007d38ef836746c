// A database that cannot take a write: the server says 503, stores nothing half done and
// carries on once the database is back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "newsd/store/SqliteNewsStore.h"
#include "newsd/unit/ServerFixture.h"
#include "newsd/unit/StoreBackends.h"

namespace {

class LockedDatabase : public ServerFixture, public ::testing::Test {
 protected:
  LockedDatabase() : backend(MakeStoreBackend("sqlite")) {
    Make(std::make_unique<SqliteNewsStore>(backend->Locator(), std::chrono::milliseconds(50)), {});
    Start();
  }
  ~LockedDatabase() override {
    if (other) sqlite3_close(other);
  }
  void Lock() {
    ASSERT_EQ(sqlite3_open(backend->Locator().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Unlock() {
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    other = nullptr;
  }

  std::unique_ptr<StoreBackend> backend;
  sqlite3* other = nullptr;
};

TEST_F(LockedDatabase, AnswersServiceUnavailableAndLosesNoAcceptedAnswer) {
  const std::string post = "mode=write&question=q&answer=a";
  const char* form = "application/x-www-form-urlencoded";
  ASSERT_EQ(client->Post("/mobbit/02/widjet/rss.php", post, form)->status, 200);

  Lock();
  // Readers do not wait for a writer: the feeds are still served.
  for (const char* path : {"/healthz", "/mobbit/02/widjet/rss.php?mode=rss"}) {
    const auto response = client->Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_EQ(response->status, 200) << path;
  }
  const auto refused = client->Post("/mobbit/02/widjet/rss.php", post, form);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "5");
  Unlock();

  EXPECT_EQ(client->Post("/mobbit/02/widjet/rss.php", post, form)->status, 200);
  // Every 200 is one stored answer, and the refused one is not among them.
  EXPECT_EQ(server->Answers().size(), 2u);
}

}  // namespace
