// Small calendars made in memory for the calendar tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/text_literal.h"
#include "planner/calendar/holiday_calendar.h"

// German weekday and month names, weekend Saturday and Sunday active, the given holidays.
inline CalendarFileImage GermanImage(std::vector<Holiday> holidays = {}, char kind = 'G') {
  using namespace text_literals;
  CalendarFileImage image;
  image.header = MakeCalendarHeader(kind, static_cast<int>(holidays.size()), Weekend{});
  image.weekday_names = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  image.month_names = {"Januar", "Februar", "März"_cp,   "April",   "Mai",      "Juni",
                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  image.holidays = std::move(holidays);
  return image;
}

inline Holiday MakeHoliday(std::string name, char kind, int value, bool active = true, int from_year = 0,
                           int to_year = 0, int weekday = 0) {
  HolidayRule rule;
  rule.active = active ? 1 : 0;
  rule.from_year = static_cast<std::int16_t>(from_year);
  rule.to_year = static_cast<std::int16_t>(to_year);
  rule.kind = kind;
  rule.value = static_cast<std::int16_t>(value);
  rule.weekday = static_cast<std::uint8_t>(weekday);
  return {rule, std::move(name)};
}

// A valid calendar of the image; kind "E" gives the substitute variant.
inline std::unique_ptr<HolidayCalendar> MakeCalendar(std::vector<Holiday> holidays = {}, char kind = 'G') {
  CalendarFileImage image = GermanImage(std::move(holidays), kind);
  if (kind == 'E') return std::make_unique<SubstituteHolidayCalendar>(std::move(image), "TEST.GK3");
  return std::make_unique<HolidayCalendar>(std::move(image), "TEST.GK3");
}
