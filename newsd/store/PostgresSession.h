#pragma once
// One connection to PostgreSQL and the queries run on it. Failures throw StoreUnavailable when
// the server is unreachable, shutting down, out of room or in a conflict worth retrying, and
// std::runtime_error otherwise (a bad statement, a violated constraint).
#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PostgresResult {
 public:
  explicit PostgresResult(PGresult* result) : result_(result, PQclear) {}
  int Rows() const { return PQntuples(result_.get()); }
  std::string Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  // Rows a command changed.
  std::int64_t Changed() const;

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

class PostgresSession {
 public:
  // Throws StoreUnavailable when the server cannot be reached. The URI is never repeated in
  // messages, since it may hold a password.
  explicit PostgresSession(const std::string& uri);
  ~PostgresSession();
  PostgresSession(const PostgresSession&) = delete;
  PostgresSession& operator=(const PostgresSession&) = delete;

  // One statement with $1… parameters, sent as text.
  PostgresResult Run(const char* sql, const std::vector<std::string>& params = {});
  // Several statements without parameters, as one string.
  void Script(const std::string& sql);
  bool Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }
  PGconn* Raw() { return conn_; }

 private:
  [[noreturn]] void Fail(PGresult* result, const std::string& what);

  PGconn* conn_ = nullptr;
};
