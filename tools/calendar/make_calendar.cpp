// make_calendar SOURCE OUTPUT
//   translates the readable calendar source SOURCE into the calendar file OUTPUT (written beside
//   and renamed over, so a failed run leaves no broken file).
// make_calendar --holidays CALENDAR FIRST_YEAR LAST_YEAR
//   lists the active holidays of the calendar file CALENDAR, one "YYYY-MM-DD<tab>name" line
//   each (UTF-8), for comparisons with other sources.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cp437.h"
#include "planner/calendar/holiday_calendar.h"
#include "platform/os/file.h"
#include "tools/calendar/calendar_source.h"

namespace {

int Translate(const char* source_path, const char* output_path) {
  std::string source;
  if (const int status = os::ReadWholeFile(source_path, &source, 1 << 24); status != os::kOk) {
    std::fprintf(stderr, "make_calendar: cannot read %s (status %d)\n", source_path, status);
    return 1;
  }
  CalendarFileImage image;
  std::string error;
  if (!ParseCalendarSource(source, &image, &error)) {
    std::fprintf(stderr, "%s: %s\n", source_path, error.c_str());
    return 1;
  }
  if (const int status = os::WriteFileReplacing(output_path, EncodeCalendarFile(image)); status != os::kOk) {
    std::fprintf(stderr, "make_calendar: cannot write %s (status %d)\n", output_path, status);
    return 1;
  }
  return 0;
}

int ListHolidays(const char* calendar_path, int first_year, int last_year) {
  const auto calendar = CreateCalendar(calendar_path);
  if (!calendar || !calendar->IsValid()) return 1;
  for (int year = first_year; year <= last_year; ++year) {
    for (int day_of_year = 1; day_of_year <= calendar->DayOfYear(31, 12, year); ++day_of_year) {
      int day = 0;
      int month = 0;
      calendar->DateOfDayOfYear(day_of_year, &day, &month, year);
      for (const int index : calendar->GetDayHolidays(day_of_year, year)) {
        if (index < 0 || !calendar->HolidayActive(index)) continue;
        std::printf("%04d-%02d-%02d\t%s\n", year, month, day, cp437::ToUtf8(calendar->HolidayName(index)).c_str());
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--holidays") {
    return ListHolidays(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (argc == 3) return Translate(argv[1], argv[2]);
  std::fprintf(stderr, "usage: make_calendar SOURCE OUTPUT\n       make_calendar --holidays CALENDAR FIRST LAST\n");
  return 2;
}
