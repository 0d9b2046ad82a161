// The commands' queries through the store, and the lines they print. No screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/calendar/calendar_system.h"
#include "planner/organisation/organisation.h"
#include "planner/store/appointment_store.h"

// Which appointments a period query takes.
struct PeriodQuery {
  JulianDay from = 0;
  JulianDay to = 0;
  std::optional<int> department;  // only this department's
  std::optional<int> area;        // only this area's
};

// The appointments of `store` that `query` takes, in the order of the planner's lists (date,
// time, text; appointments without a time after the timed ones of their day); false when the
// store could not read them all.
bool AppointmentsInPeriod(AppointmentStore& store, const PeriodQuery& query, std::vector<Appointment>* found);

// The appointments whose text matches the pattern as typed ("#", "^"; text_search.h), in the
// order of the lists; case is ignored unless `match_case`. False as above.
bool AppointmentsMatching(AppointmentStore& store, std::string_view typed_pattern, bool match_case,
                          std::vector<Appointment>* found);

// The free periods of `area` for `duration` minutes in the week from `day`, as the free-slot
// search finds them; false as above.
bool FreeSlotsOfArea(AppointmentStore& store, int area, JulianDay day, int duration,
                     const WorkingHoursFn& working_hours, std::vector<FreeSlot>* slots);

// The number of the first department or area named `name` (code page 437): the name as it
// stands, else the same name in upper case; nullopt when none is.
template <typename Item>
std::optional<int> NumberOfName(const OrganisationList<Item>& list, std::string_view name);

// One appointment as a line (UTF-8, without the line end), like the printed list over several
// days: "Mi., 16.12. 2026, 09:00 - 10:30  Verwaltung / Raum 1  Besprechung"; an appointment
// without a time has no time.
std::string AppointmentLine(const AppointmentRecord& record, const CalendarSystem& calendar,
                            const DepartmentCollection& departments, const AreaCollection& areas);
