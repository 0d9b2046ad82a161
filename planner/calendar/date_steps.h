// How the month views move through a calendar: the steps their keys and navigation line take,
// and what a day of the month is (working day, weekend day, holiday) for its colour. No screen.
#pragma once

#include "planner/calendar/holiday_calendar.h"

enum class DateStep {
  kPrevDay,
  kNextDay,  // one day
  kPrevWeek,
  kNextWeek,  // 7 days
  kPrevMonth,
  kNextMonth,  // the same day, at most the last day of the month
  kPrevYear,
  kNextYear,  // day and month kept (29 February into a common year: 1 March)
  kPrevDecade,
  kNextDecade,  // 10 years
  kPrevCentury,
  kNextCentury,  // 100 years
  kFirstDay,
  kLastDay,  // 1 January 1582, 31 December 2399
};

// The date `step` leads to from `date`, or `date` itself when the step would leave 1582-2399.
// REQUIRES: `date` is valid.
JulianDay StepDate(const CalendarSystem& calendar, JulianDay date, DateStep step);

enum class MonthDayKind { kWorking, kWeekend, kHoliday };

// A day with an active holiday is a holiday; otherwise an active weekend day is a weekend day;
// any other non-working day (the substitute day of a calendar of kind "E") counts as a holiday.
MonthDayKind MonthDayKindOf(const HolidayCalendar& calendar, JulianDay date);

// The column (weekday, Monday 0) and week row (0-5) of day `day` in the month view of
// month.year.
struct MonthCell {
  int column = 0;
  int row = 0;
};
MonthCell CellOfDay(const CalendarSystem& calendar, int day, int month, int year);
