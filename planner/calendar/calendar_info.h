// Calculations behind the calendar information and date calculation windows: working days of a
// month and a year, the year of the Julian period, the six information lines of a date and the
// distance between two dates. No window is involved.
#pragma once

#include <array>
#include <string>

#include "planner/calendar/holiday_calendar.h"

// The ordinal of d.m.y among the working days of its month; 0 when it is not a working day.
int WorkingDayOfMonth(const CalendarSystem& calendar, int day, int month, int year);

// The working days from 1 January up to and including d.m.y (up to the last working day before
// it when d.m.y is not one).
int WorkingDayOfYear(const CalendarSystem& calendar, int day, int month, int year);

// (julian_day · 100) div 36525 + 1.
int JulianPeriodYear(JulianDay julian_day);

// The six lines of the information window for `date`; a "~" switches between the normal and
// the highlighted colour. For a date outside 1582-2399 every line is empty except the third,
// which says "Datum außerhalb des Geltungsbereichs!".
std::array<std::string, 6> CalendarInfoLines(const HolidayCalendar& calendar, JulianDay date);

// The values of the date calculation window for the dates `from` and `to` (either order).
struct DateDistance {
  int days = 0;          // b - a
  int working_days = 0;  // working days after a, up to and including b
  int weeks = 0;         // (b - a) div 7
};
// False (and *distance untouched) when a date lies outside 1582-2399.
bool CalculateDateDistance(const CalendarSystem& calendar, JulianDay from, JulianDay to, DateDistance* distance);
