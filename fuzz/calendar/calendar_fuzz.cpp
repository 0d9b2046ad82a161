// Feeds arbitrary bytes to the calendar file reader and, when they make a calendar, asks that
// calendar every question a view would: holidays of days and months, non-working days of both
// kinds, descriptions, and writing it back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/prompter.h"
#include "planner/calendar/calendar_file.h"
#include "planner/calendar/holiday_calendar.h"

namespace {

class QuietPrompter final : public Prompter {
 public:
  int MessageBox(std::string_view, int) override { return kCmCancel; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietPrompter prompter;
  static ScopedPrompter installed(&prompter);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CalendarFileImage image;
  if (DecodeCalendarFile(bytes, &image) != CalendarFileStatus::kOk) return 0;
  const std::string encoded = EncodeCalendarFile(image);
  if (bytes.substr(0, encoded.size()) != encoded) std::abort();  // every byte read is kept

  const bool substitute = image.header[kKindOffset] == 'E';
  const auto calendar = substitute ? std::make_unique<SubstituteHolidayCalendar>(std::move(image), "FUZZ.GK3")
                                   : std::make_unique<HolidayCalendar>(std::move(image), "FUZZ.GK3");
  const int years[] = {1582, 1583, 1900, 2000, 2024, 2399};
  for (const int year : years) {
    for (int month = 1; month <= 12; month += 5) {
      calendar->SetCurrentDate(1, month, year);
      calendar->HolidaysOfMonth();
    }
    calendar->IsNonWorkingJulianDay(calendar->DateToJulian(1, 1, year));
    calendar->IsNonWorkingJulianDay(calendar->DateToJulian(31, 12, year));
  }
  for (int index = 0; index < calendar->HolidayCount() && index < 64; ++index) calendar->HolidayDescription(index);
  for (int weekday = -1; weekday <= 7; ++weekday) calendar->WeekdayName(weekday);
  calendar->MonthName(13);
  return 0;
}
