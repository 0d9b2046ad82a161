// What the commands read: the organisation (the lists the store fills), the working hours of
// PLAN.CFG and the default holiday calendar, which stay per user in the data directory, and the
// file set read for the commands that only read. Reading never writes: those commands may run
// beside a planner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planner/calendar/holiday_calendar.h"
#include "planner/organisation/organisation.h"
#include "planner/settings/working_hours.h"
#include "planner/store/appointment_store.h"

struct PlannerData {
  DepartmentCollection departments;  // filled by the store
  AreaCollection areas;
  WorkingHours working_hours = kDefaultWorkingHours;
  std::unique_ptr<HolidayCalendar> calendar;  // G_KAL.GK3
};

// Reads the user's data of `directory` (with a trailing "/"): the working hours, and the calendar
// G_KAL.GK3 from there, else from the first of `calendar_directories` that has it. A directory
// that is not there is reported; a missing or unreadable PLAN.CFG means the default working hours
// (silently). Returns "" or what could not be read (UTF-8).
std::string ReadUserData(const std::string& directory, const std::vector<std::string>& calendar_directories,
                         PlannerData* data);

// The file set of `directory` as a SnapshotStore: the organisation into data's lists, the
// appointments read-only from PLAN.TER without its indexes, leaving out what an interrupted
// import stored of an event (import_journal.h). A PLAN.TER that is a directory is reported; a
// missing PLAN.TER means no appointments, missing organisation files empty lists. Returns "" or
// what could not be read (UTF-8).
std::string ReadFileSnapshot(const std::string& directory, PlannerData* data, std::unique_ptr<AppointmentStore>* store);
