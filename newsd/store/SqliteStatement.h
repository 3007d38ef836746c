#pragma once
// One prepared SQLite statement, finalized however the code using it ends. Failures throw
// StoreUnavailable when the database is locked, full or unreachable (worth trying again later)
// and std::runtime_error otherwise.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  // True while there is a row to read.
  bool Step();
  // Ready to step again with new bindings.
  void Reset();
  std::string Text(int column) const;
  std::int64_t Int(int column) const;

  // Throws for the result code `rc` of an operation on `db`.
  [[noreturn]] static void Fail(sqlite3* db, int rc, const std::string& what);

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};
