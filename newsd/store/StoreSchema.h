#pragma once
// The schema's history as numbered steps, each written once for SQLite and once for PostgreSQL,
// so both back ends reach the same tables by the same path. A database records the last step
// it has taken in schema_version; a step is never edited once released, only new ones added.
#include <vector>

struct SchemaStep {
  int version;
  const char* sqlite;
  const char* postgres;
};

class StoreSchema {
 public:
  static const std::vector<SchemaStep>& Steps();
  // The table every back end creates first to know where it stands.
  static constexpr const char* kVersionTable =
      "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
};
