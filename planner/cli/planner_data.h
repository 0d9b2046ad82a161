// What the commands read from a data directory: the organisation, the appointments (read-only
// from PLAN.TER, without its indexes), the working hours of PLAN.CFG and the default holiday
// calendar. Reading never writes: the commands that only read may run beside a planner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planner/appointments/appointment.h"
#include "planner/calendar/holiday_calendar.h"
#include "planner/organisation/organisation.h"
#include "planner/settings/working_hours.h"

struct PlannerData {
  DepartmentCollection departments;
  AreaCollection areas;
  std::vector<Appointment> appointments;  // the live ones, in record order
  WorkingHours working_hours = kDefaultWorkingHours;
  std::unique_ptr<HolidayCalendar> calendar;  // G_KAL.GK3
};

// Reads the data of `directory` (with a trailing "/"); the calendar G_KAL.GK3 is taken from
// there, else from the first of `calendar_directories` that has it. The appointments leave out
// what an interrupted import stored of an event (import_journal.h). A directory that is not
// there, or a PLAN.TER that is a directory, is reported. A missing PLAN.TER means no
// appointments, missing organisation files empty lists, a missing or unreadable PLAN.CFG the
// default working hours (silently). Returns "" or what could not be read (UTF-8).
std::string ReadPlannerData(const std::string& directory, const std::vector<std::string>& calendar_directories,
                            PlannerData* data);
