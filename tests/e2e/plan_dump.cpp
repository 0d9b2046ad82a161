// For the end-to-end tests: lists the appointments of PLAN.TER in a directory, one line each in
// date order: the date, the count of its recurrence rule and its text ("16. 1. 2026 0 Runde").
// Usage: plan_dump <directory with PLAN.TER and G_KAL.GK3>
#include <cstdio>
#include <string>

#include "planner/appointments/appointment_file.h"
#include "planner/calendar/holiday_calendar.h"
#include "planner/recurrence/planning.h"
#include "planner/storage/index_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plan_dump <directory>\n");
    return 2;
  }
  const std::string directory = std::string(argv[1]) + "/";
  HolidayCalendar calendar(directory + "G_KAL.GK3");
  if (!calendar.IsValid() || storage::InitPageCache() != 0) return 1;
  std::unique_ptr<AppointmentFile> file = OpenAppointmentFile(directory);
  AppointmentSet set;
  if (file == nullptr || !file->QueryByDate(&set, 0, calendar.LastJulianDay())) return 1;
  for (const auto& appointment : set) {
    std::printf("%s %d %s\n", calendar.DateText(appointment->record.date).c_str(), RuleOf(*appointment).Count(),
                appointment->record.text.c_str());
  }
  file->Close(false);
  return 0;
}
