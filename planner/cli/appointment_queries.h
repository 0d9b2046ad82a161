// The reading commands' queries over appointments held in memory (read with
// ReadLiveAppointments, without the indexes), and the lines they print. No files, no screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/appointments/appointment_file.h"
#include "planner/calendar/calendar_system.h"
#include "planner/organisation/organisation.h"

// Which appointments a period query takes.
struct PeriodQuery {
  JulianDay from = 0;
  JulianDay to = 0;
  std::optional<int> department;  // only this department's
  std::optional<int> area;        // only this area's
};

// The appointments of `all` that `query` takes, in the order of the planner's lists (date, time,
// text; appointments without a time after the timed ones of their day).
std::vector<Appointment> AppointmentsInPeriod(const std::vector<Appointment>& all, const PeriodQuery& query);

// The appointments whose text matches the pattern as typed ("#", "^"; text_search.h), in the
// order of the lists; case is ignored unless `match_case`.
std::vector<Appointment> AppointmentsMatching(const std::vector<Appointment>& all, std::string_view typed_pattern,
                                              bool match_case);

// The free periods of `area` for `duration` minutes in the week from `day`, as the free-slot
// search finds them.
std::vector<FreeSlot> FreeSlotsOfArea(const std::vector<Appointment>& all, int area, JulianDay day, int duration,
                                      const WorkingHoursFn& working_hours);

// The number of the first department or area named `name` (code page 437): the name as it
// stands, else the same name in upper case; nullopt when none is.
template <typename Item>
std::optional<int> NumberOfName(const OrganisationList<Item>& list, std::string_view name);

// One appointment as a line (UTF-8, without the line end), like the printed list over several
// days: "Mi., 16.12. 2026, 09:00 - 10:30  Verwaltung / Raum 1  Besprechung"; an appointment
// without a time has no time.
std::string AppointmentLine(const AppointmentRecord& record, const CalendarSystem& calendar,
                            const DepartmentCollection& departments, const AreaCollection& areas);
