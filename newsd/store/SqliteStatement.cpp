/*
 * Wraps SQLite's prepare, bind, step, read and finalize calls, turning error codes into exceptions
 * through Fail. Parameters count from 1 and columns from 0; columns may be read only after Step
 * has returned true.
 */
#include "newsd/store/SqliteStatement.h"

#include "newsd/store/NewsStore.h"

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (rc != SQLITE_OK) Fail(db_, rc, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Fail(sqlite3* db, int rc, const std::string& what) {
  const std::string message =
      "sqlite " + what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, is 0x205 and gives 5,
  // SQLITE_BUSY.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
      throw StoreUnavailable(message);
    default:
      throw std::runtime_error(message);
  }
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before Step.
  const int rc =
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) Fail(db_, rc, "bind");
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) Fail(db_, rc, "bind");
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) Fail(db_, rc, "step");
  return false;
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // Resetting alone keeps the old bindings; cleared ones read as NULL until bound again.
  sqlite3_clear_bindings(stmt_);
}

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its length, since fetching may convert the value. NULL becomes an
  // empty string.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
