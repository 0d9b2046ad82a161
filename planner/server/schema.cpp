#include "planner/server/schema.h"

#include <vector>

namespace {

// The steps from each version to the next: kUpgrades[v] takes version v to v + 1. Version 0 is
// an empty database.
const std::vector<std::vector<const char*>> kUpgrades = {
    {
        "CREATE EXTENSION IF NOT EXISTS btree_gist",
        "CREATE TABLE korvadex_schema (version integer NOT NULL)",
        "INSERT INTO korvadex_schema VALUES (0)",
        "CREATE TABLE departments (position integer PRIMARY KEY, number smallint NOT NULL, name bytea NOT NULL)",
        "CREATE TABLE areas (position integer PRIMARY KEY, number smallint NOT NULL, department smallint NOT NULL, "
        "normal_duration smallint NOT NULL, symbol smallint NOT NULL, name bytea NOT NULL)",
        "CREATE TABLE appointments (id serial PRIMARY KEY, department smallint NOT NULL, area smallint NOT NULL, "
        "text bytea NOT NULL, day integer NOT NULL, start_time smallint NOT NULL, duration smallint NOT NULL, "
        "recurrence bytea NOT NULL CHECK (length(recurrence) = 17), "
        "CONSTRAINT appointments_never_twice EXCLUDE USING gist "
        "(area WITH =, day WITH =, int4range(start_time, start_time + greatest(duration, 0)) WITH &&) "
        "WHERE (start_time <> -1))",
        "CREATE INDEX appointments_by_day ON appointments (day)",
        "CREATE INDEX appointments_by_department ON appointments (department, day)",
        "CREATE INDEX appointments_by_area ON appointments (area, day)",
    },
    {
        "ALTER TABLE appointments ADD COLUMN token bytea UNIQUE",
        "CREATE TABLE organisation_versions (list smallint PRIMARY KEY, version bigint NOT NULL)",
        "INSERT INTO organisation_versions VALUES (0, 0), (1, 0)",
    },
};

static_assert(kSchemaVersion >= 1);

// The version of the database, 0 when it has no schema yet; -1 when it cannot be read.
int VersionOf(ServerConnection& connection) {
  const auto exists = connection.Run("SELECT (to_regclass('korvadex_schema') IS NOT NULL)::int");
  if (!exists || exists->Count() != 1) return -1;
  if (exists->Number(0, 0) == 0) return 0;
  const auto version = connection.Run("SELECT max(version) FROM korvadex_schema");
  if (!version || version->Count() != 1) return -1;
  return static_cast<int>(version->Number(0, 0));
}

}  // namespace

std::string PrepareSchema(ServerConnection& connection) {
  // One planner at a time makes or upgrades the schema; the others wait and then find it done.
  if (!connection.Run("BEGIN") || !connection.Run("SELECT pg_advisory_xact_lock(8737001)")) {
    return "das Schema kann nicht gelesen werden: " + connection.last_error();
  }
  const int version = VersionOf(connection);
  std::string problem;
  if (version < 0) {
    problem = "das Schema kann nicht gelesen werden: " + connection.last_error();
  } else if (version > kSchemaVersion) {
    problem = "die Datenbank hat das Schema " + std::to_string(version) + ", dieser Korvadex kennt nur bis " +
              std::to_string(kSchemaVersion) + "; bitte einen neueren Korvadex verwenden";
  }
  for (int step = version; problem.empty() && step < kSchemaVersion; ++step) {
    for (const char* statement : kUpgrades[step]) {
      if (!connection.Run(statement)) {
        problem = "das Schema kann nicht angelegt werden: " + connection.last_error();
        break;
      }
    }
    if (problem.empty() && !connection.Run("UPDATE korvadex_schema SET version = $1", {SqlValue::Of(step + 1)})) {
      problem = "das Schema kann nicht angelegt werden: " + connection.last_error();
    }
  }
  if (!problem.empty()) {
    connection.Run("ROLLBACK");
    return problem;
  }
  if (!connection.Run("COMMIT")) return "das Schema kann nicht angelegt werden: " + connection.last_error();
  return "";
}
