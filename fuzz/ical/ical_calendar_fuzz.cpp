// Reads arbitrary bytes as iCalendar text, with the series expanded over a month, and writes the
// appointments read as iCalendar again. Nothing may crash or hang; whatever is read keeps the
// planner's rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "planner/ical/ical_calendar.h"
#include "tests/planner/calendar/test_calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 100000) return 0;
  static const std::unique_ptr<HolidayCalendar> calendar = MakeCalendar();
  constexpr JulianDay kFrom = 2461046;  // 5 January 2026
  const ICalReading reading =
      ReadICalendar(std::string_view(reinterpret_cast<const char*>(data), size), kFrom, kFrom + 31, *calendar);
  std::vector<Appointment> appointments;
  for (const ICalEvent& event : reading.events) {
    for (const AppointmentRecord& record : event.appointments) {
      const bool timed = record.start_time != kNoTime;
      if (!calendar->IsJulianDayValid(record.date) || record.text.size() > kMaxAppointmentText ||
          (timed && (record.start_time % 5 != 0 || record.duration < 5 || record.duration % 5 != 0 ||
                     record.start_time + record.duration > 1440))) {
        std::abort();
      }
      Appointment appointment;
      appointment.record = record;
      appointments.push_back(appointment);
    }
  }
  // Written back while that stays cheap: under the sanitizers libical's objects for the 10^5
  // appointments a small file may give need gigabytes, which is not the reader's fault.
  if (appointments.size() <= 10000)
    WriteICalendar(appointments, DepartmentCollection(), AreaCollection(), *calendar, 0);
  return 0;
}
