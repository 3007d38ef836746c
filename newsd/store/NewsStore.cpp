/*
 * Chooses the storage by prefix: a PostgreSQL URI opens the shared database, any other text goes
 * to SQLite.
 */
#include "newsd/store/NewsStore.h"

#include "newsd/store/PostgresNewsStore.h"
#include "newsd/store/SqliteNewsStore.h"

std::unique_ptr<NewsStore> OpenNewsStore(const std::string& db) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresNewsStore>(db);
  }
  return std::make_unique<SqliteNewsStore>(db);
}
