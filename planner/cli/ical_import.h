// Importing iCalendar events into the appointment file: each event is stored whole or not at
// all, through StoreAppointment and its conflict check, as the appointment dialog stores.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "planner/cli/planner_data.h"
#include "planner/ical/ical_calendar.h"
#include "planner/store/appointment_store.h"

// How an import ended.
enum class ImportOutcome {
  kDone,         // every event was stored or refused
  kInterrupted,  // asked to stop: the event at hand was rolled back, the later ones not tried
  kFailed,       // a write failed: the event at hand was rolled back, the later ones not tried
};

struct ImportReport {
  ImportOutcome outcome = ImportOutcome::kDone;
  int stored = 0;                     // appointments stored
  int taken = 0;                      // events stored whole
  int refused = 0;                    // events not stored
  std::vector<std::string> messages;  // UTF-8, one per refused event and per changed text
};

// Stores the appointments of `events` in `store`; with a `journal_directory`, an event of several
// appointments is stored under the import journal there (import_journal.h). An event's area is
// the one of its X-KORVADEX-BEREICH when that area exists, else `default_area`; its department
// the one of its X-KORVADEX-ABTEILUNG when that department exists and the area came from the
// event too, else the area's department. An event is refused when it has a problem, or when the conflict check
// refuses one of its occurrences (also for an earlier occurrence of the same series) or a store
// fails; the occurrences stored before are then deleted again. A failed store, or `interrupted`
// (asked before each store), ends the import there (`outcome`).
ImportReport StoreEvents(AppointmentStore& store, const std::string& journal_directory,
                         const std::vector<ICalEvent>& events, const PlannerData& data, int default_area,
                         const std::function<bool()>& interrupted);

// Where the import command stores.
struct ImportTarget {
  AppointmentStore& store;
  std::string journal_directory;  // the held data directory of a file set; "" for none
  std::function<bool()> close;    // closes the store after the import; false when that failed
};

// The import command after reading its file: stores `events` (StoreEvents) through `target`,
// prints what was refused or changed on `err` (each line after `prefix`) and the count on
// `out`. Returns 0 when every event was taken, 1 when not, 3 when the store cannot be written or
// closed (the import stops at the first failed write), 128 + the signal after SIGINT, SIGTERM or
// SIGHUP (the event at hand rolled back).
int ImportICalendar(const std::vector<ICalEvent>& events, int default_area, const ImportTarget& target,
                    const PlannerData& data, std::ostream& out, std::ostream& err, const std::string& prefix);
