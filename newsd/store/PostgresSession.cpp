#include "newsd/store/PostgresSession.h"

#include <stdexcept>

#include "newsd/store/NewsStore.h"

namespace {

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// SQLSTATE classes of a database that is gone, full or busy rather than of a wrong request:
// connection exceptions, insufficient resources, operator intervention, and the transaction
// rollbacks (serialization failure, deadlock) that succeed when tried again.
bool Transient(const std::string& state) {
  const std::string cls = state.substr(0, 2);
  return state.empty() || cls == "08" || cls == "53" || cls == "57" || cls == "40" || cls == "55" ||
         cls == "58";
}

}  // namespace

std::string PostgresResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

std::int64_t PostgresResult::Int(int row, int column) const {
  return std::stoll(Text(row, column));
}

std::int64_t PostgresResult::Changed() const {
  const char* count = PQcmdTuples(result_.get());
  return count && *count ? std::stoll(count) : 0;
}

PostgresSession::PostgresSession(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
  if (!conn_) throw StoreUnavailable("cannot connect to PostgreSQL: out of memory");
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = Trimmed(PQerrorMessage(conn_));
    PQfinish(conn_);
    throw StoreUnavailable("cannot connect to PostgreSQL: " + message);
  }
  // Notices (such as "relation already exists, skipping") are not the operator's business.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

PostgresSession::~PostgresSession() { PQfinish(conn_); }

void PostgresSession::Fail(PGresult* result, const std::string& what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state ? state : "";
  const std::string message =
      "postgresql " + what + ": " +
      Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
  PQclear(result);
  // A broken connection is left for its owner to replace (see Healthy).
  if (Transient(code) || PQstatus(conn_) != CONNECTION_OK) throw StoreUnavailable(message);
  throw std::runtime_error(message);
}

PostgresResult PostgresSession::Run(const char* sql, const std::vector<std::string>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const std::string& param : params) {
    // Text parameters end at a NUL, which would store the text cut short.
    if (param.find('\0') != std::string::npos) {
      throw std::invalid_argument("PostgreSQL cannot store text with a NUL character");
    }
    values.push_back(param.c_str());
  }
  PGresult* result = PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr,
                                  values.data(), nullptr, nullptr, 0);
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "query");
  return PostgresResult(result);
}

void PostgresSession::Script(const std::string& sql) {
  PGresult* result = PQexec(conn_, sql.c_str());
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "script");
  PQclear(result);
}
