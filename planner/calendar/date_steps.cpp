/*
 * Turns a navigation step into a target date, and classifies and places the days of a month view.
 * StepDate picks a helper by step size, and each helper hands back its starting date when the
 * target is out of range, so a refused step shows as an unchanged date. Nothing is stored here;
 * every call works from its arguments.
 */
#include "planner/calendar/date_steps.h"

#include <algorithm>

#include "common/contract.h"

namespace {

JulianDay StepDays(const CalendarSystem& calendar, JulianDay date, int days) {
  // A step is taken whole or not at all: a week forward from 30 December 2399 stays there instead
  // of stopping at the 31st.
  return calendar.IsJulianDayValid(date + days) ? date + days : date;
}

JulianDay StepMonth(const CalendarSystem& calendar, JulianDay date, bool forward) {
  int day = 0;
  int month = 0;
  int year = 0;
  calendar.JulianToDate(date, &day, &month, &year);
  const bool moved = forward ? calendar.NextMonth(&month, &year) : calendar.PrevMonth(&month, &year);
  if (!moved) return date;
  // The day is limited by the length of the month just reached, so 31 January steps to 28 or 29
  // February. The original day is not remembered: stepping back then gives 28 or 29 January.
  return calendar.DateToJulian(std::min(day, calendar.DaysInMonth(month, year)), month, year);
}

JulianDay StepYears(const CalendarSystem& calendar, JulianDay date, int years) {
  int day = 0;
  int month = 0;
  int year = 0;
  calendar.JulianToDate(date, &day, &month, &year);
  if (!calendar.AddYears(years, &year)) return date;
  // The day is not clamped: DateToJulian counts 29.2.1993 as the day after 28 February, so one
  // year after 29.2.1992 is 1.3.1993.
  return calendar.DateToJulian(day, month, year);
}

}  // namespace

JulianDay StepDate(const CalendarSystem& calendar, JulianDay date, DateStep step) {
  KORVADEX_ASSERT(calendar.IsJulianDayValid(date));
  switch (step) {
    case DateStep::kPrevDay: return StepDays(calendar, date, -1);
    case DateStep::kNextDay: return StepDays(calendar, date, 1);
    case DateStep::kPrevWeek: return StepDays(calendar, date, -7);
    case DateStep::kNextWeek: return StepDays(calendar, date, 7);
    case DateStep::kPrevMonth: return StepMonth(calendar, date, false);
    case DateStep::kNextMonth: return StepMonth(calendar, date, true);
    case DateStep::kPrevYear: return StepYears(calendar, date, -1);
    case DateStep::kNextYear: return StepYears(calendar, date, 1);
    case DateStep::kPrevDecade: return StepYears(calendar, date, -10);
    case DateStep::kNextDecade: return StepYears(calendar, date, 10);
    case DateStep::kPrevCentury: return StepYears(calendar, date, -100);
    case DateStep::kNextCentury: return StepYears(calendar, date, 100);
    case DateStep::kFirstDay: return calendar.FirstJulianDay();
    case DateStep::kLastDay: return calendar.LastJulianDay();
  }
  return date;
}

MonthDayKind MonthDayKindOf(const HolidayCalendar& calendar, JulianDay date) {
  int day = 0;
  int month = 0;
  int year = 0;
  calendar.JulianToDate(date, &day, &month, &year);
  if (calendar.HasActiveHoliday(calendar.DayOfYear(day, month, year), year)) return MonthDayKind::kHoliday;
  if (calendar.IsWeekendDay(date % 7)) return MonthDayKind::kWeekend;
  return calendar.IsNonWorkingJulianDay(date) ? MonthDayKind::kHoliday : MonthDayKind::kWorking;
}

MonthCell CellOfDay(const CalendarSystem& calendar, int day, int month, int year) {
  // Counts cells from the Monday of the first row. March 1992 starts on a Sunday (6), so the 31st
  // has index 36: column 1, row 5.
  const int index = calendar.DayOfWeek(1, month, year) + day - 1;
  return {index % 7, index / 7};
}
