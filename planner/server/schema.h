// The planner's tables on the server and their version. An empty database gets them at the first
// connection; an older version is upgraded step by step; a newer one is refused, since this
// planner cannot know what it would break.
//
//   korvadex_schema  version: the one row with the schema's version
//   departments      position (list order), number, name (bytea, code page 437)
//   areas            position, number, department, normal_duration, symbol, name (bytea)
//   appointments     id (the record number), department, area, text (bytea, code page 437), day
//                    (JulianDay), start_time (minutes, -1 without a time), duration, recurrence
//                    (bytea, the 17 bytes of the rule), token (bytea, unique: made by the client
//                    that stored the row, so that a store repeated after a lost commit finds it)
//   organisation_versions  list (0 departments, 1 areas), version: counted up by every save, so
//                    that a save over a list someone else saved meanwhile is refused
//
// The exclusion constraint appointments_never_twice keeps two timed appointments of one area on
// one day from overlapping, whatever a client does; the store's own check (under a lock of the
// area) comes first and gives the conflict dialog its answer.
#pragma once

#include <string>

#include "planner/server/server_connection.h"

inline constexpr int kSchemaVersion = 2;

// Makes or upgrades the tables; "" or why not (UTF-8).
std::string PrepareSchema(ServerConnection& connection);
