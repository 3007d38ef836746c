/*
 * Chooses the store from the path's prefix: PostgreSQL URLs throw, anything else opens a
 * SqliteNewsStore.
 */
#include "newsd/NewsStore.h"

#include "newsd/SqliteNewsStore.h"

std::unique_ptr<NewsStore> OpenNewsStore(const std::string& db) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    throw std::runtime_error("this build has no PostgreSQL store: " + db);
  }
  return std::make_unique<SqliteNewsStore>(db);
}
