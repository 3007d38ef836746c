// Each test on PostgreSQL gets a database of its own, made on the server the runner started and
// dropped afterwards.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>

#include "newsd/unit/StoreBackends.h"

namespace {

// Runs one statement on a connection of its own. A failed connection gives no successful result
// either, so it ends in the same exception.
void Admin(const std::string& uri, const std::string& sql) {
  PGconn* conn = PQconnectdb(uri.c_str());
  PGresult* result = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied now because the text belongs to the connection and is gone after PQfinish.
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

// "postgresql://…/name?query" with another name.
std::string WithDatabase(const std::string& uri, const std::string& name) {
  // The search starts after "://", so the slash found is the one that ends the host part.
  const std::size_t slash = uri.find('/', uri.find("://") + 3);
  const std::size_t query = uri.find('?');
  const std::string rest = query == std::string::npos ? "" : uri.substr(query);
  return uri.substr(0, slash) + "/" + name + rest;
}

class PostgresBackend : public StoreBackend {
 public:
  explicit PostgresBackend(std::string uri) : admin_(std::move(uri)) {
    // Process id and counter together keep names apart, both between test programs running at once
    // and between tests in one program.
    static std::atomic<int> count{0};
    name_ = "newsd_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    Admin(admin_, "CREATE DATABASE " + name_);
  }
  // An exception must not leave a destructor, so a failed drop is reported as a test failure
  // instead.
  ~PostgresBackend() override {
    try {
      // FORCE ends connections that are still open, which would otherwise block the drop.
      Admin(admin_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  std::unique_ptr<NewsStore> Open() override { return OpenNewsStore(Locator()); }
  std::string Locator() const override { return WithDatabase(admin_, name_); }

 private:
  std::string admin_;
  std::string name_;
};

}  // namespace

std::unique_ptr<StoreBackend> MakePostgresBackend(const std::string& uri) {
  return std::make_unique<PostgresBackend>(uri);
}
