#pragma once
// The store back ends the same tests run against: a SQLite file in a temporary folder, and a
// PostgreSQL database when MOBBIT_TEST_POSTGRES gives its URI (tests/newsd/run starts one).
// Each test gets an empty database; Open may be called again for a second store on it, as a
// second server would have.
#include <memory>
#include <string>

#include "newsd/store/NewsStore.h"

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  virtual std::unique_ptr<NewsStore> Open() = 0;
  // What OpenNewsStore and --db are given for this database.
  virtual std::string Locator() const = 0;
};

// "sqlite" or "postgres"; nullptr when the back end is not available here.
std::unique_ptr<StoreBackend> MakeStoreBackend(const std::string& name);
