/*
 * Chooses the database a store test runs on by name and gives each test one of its own. The SQLite
 * kind is a file in the temporary folder, deleted before and after use; the PostgreSQL kind is
 * made elsewhere, and only when the environment names a server.
 */
#include "newsd/unit/StoreBackends.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

class SqliteBackend : public StoreBackend {
 public:
  SqliteBackend() {
    // Null outside a running test, so a back end has to be created from within one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Names of parameterised tests contain slashes, as in "KeepsSettingsByKey/sqlite", which would
    // otherwise be read as folders.
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("newsd-store-" + std::to_string(::getpid()) + "-" + name + ".sqlite");
    // A run that ended early may have left a file of the same name.
    Remove();
  }
  ~SqliteBackend() override { Remove(); }
  std::unique_ptr<NewsStore> Open() override { return OpenNewsStore(path_.string()); }
  std::string Locator() const override { return path_.string(); }

 private:
  void Remove() {
    // SQLite may keep a journal, or a log and its shared memory, beside the database; an old one
    // must not meet a new file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }
  std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<StoreBackend> MakePostgresBackend(const std::string& uri);

std::unique_ptr<StoreBackend> MakeStoreBackend(const std::string& name) {
  if (name == "sqlite") return std::make_unique<SqliteBackend>();
  if (name == "postgres") {
    const char* uri = std::getenv("MOBBIT_TEST_POSTGRES");
    // An empty variable counts as unset.
    if (!uri || !*uri) return nullptr;
    return MakePostgresBackend(uri);
  }
  return nullptr;
}
