/*
 * Works out facts about a single date and the distance between two dates, and formats the first as
 * six lines of text. Whether a day is a working day is asked of the calendar day by day, so its
 * weekend and holiday rules decide the counts. The functions keep no state; CalendarInfoLines
 * checks the date and then combines the counting helpers with the calendar's own answers.
 */
#include "planner/calendar/calendar_info.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "common/text.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

// Working days from `first` to `last`, both included.
int CountWorkingDays(const CalendarSystem& calendar, JulianDay first, JulianDay last) {
  // When `first` lies after `last` the loop does not run and the count is 0.
  int count = 0;
  for (JulianDay day = first; day <= last; ++day) {
    if (!calendar.IsNonWorkingJulianDay(day)) ++count;
  }
  return count;
}

// `format` has to take exactly one int. Output beyond 15 characters is cut, not written past the
// buffer.
std::string Formatted(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The phases of one kind that fall in `month`: "dd.mm.yyyy, hh:mm", joined by ", ".
std::string MoonText(const CalendarSystem& calendar, const MoonPhase* phases, int month) {
  // Reads three entries from `phases`, so the caller has to pass the start of a group of three.
  // Entries of another month are skipped; with none left the text is empty.
  std::string text;
  for (int i = 0; i < 3; ++i) {
    const MoonPhase& phase = phases[i];
    if (phase.month != month) continue;
    if (!text.empty()) text += ", ";
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", phase.hour, phase.minute);
    text += calendar.DateText(calendar.DateToJulian(phase.day, phase.month, phase.year)) + ", " + time;
  }
  return text;
}

}  // namespace

// Gives 0 for a non-working day; a working day counts itself, so the first one of a month gives 1.
int WorkingDayOfMonth(const CalendarSystem& calendar, int day, int month, int year) {
  const JulianDay date = calendar.DateToJulian(day, month, year);
  if (calendar.IsNonWorkingJulianDay(date)) return 0;
  return CountWorkingDays(calendar, calendar.DateToJulian(1, month, year), date);
}

// Unlike WorkingDayOfMonth, a non-working day does not give 0 but the number of working days up to
// it.
int WorkingDayOfYear(const CalendarSystem& calendar, int day, int month, int year) {
  return CountWorkingDays(calendar, calendar.DateToJulian(1, 1, year), calendar.DateToJulian(day, month, year));
}

int JulianPeriodYear(JulianDay julian_day) {
  // Years of 365.25 days, counted from 1 and scaled by 100 to stay in whole numbers: day 2451545
  // gives 245154500 / 36525 = 6711, plus 1 = 6712. The 64-bit product cannot overflow for large
  // day numbers.
  return static_cast<int>(static_cast<std::int64_t>(julian_day) * 100 / 36525 + 1);
}

std::array<std::string, 6> CalendarInfoLines(const HolidayCalendar& calendar, JulianDay date) {
  std::array<std::string, 6> lines;
  // An invalid date must not reach the conversions below. The message stands in the third line and
  // the other five stay empty.
  if (!calendar.IsJulianDayValid(date)) {
    lines[2] = "Datum außerhalb des Geltungsbereichs!"_cp;
    return lines;
  }
  int day = 0;
  int month = 0;
  int year = 0;
  calendar.JulianToDate(date, &day, &month, &year);
  const int day_of_year = calendar.DayOfYear(day, month, year);

  // A negative number means that no holiday falls on the day. When several do, the line names the
  // first one.
  const int first_holiday = calendar.GetDayHolidays(day_of_year, year)[0];
  lines[0] = " ~" + calendar.WeekdayNameOf(date) + ", " + calendar.DateText(date) + "~ (" +
             (first_holiday >= 0 ? calendar.HolidayName(first_holiday) : "kein Feiertag") + ")";

  const MoonPhaseTable phases = calendar.MoonPhases(month, year);
  // The table holds two groups of three: this line takes entries 3 to 5, the next one 0 to 2.
  lines[1] = " ~VM: ~" + MoonText(calendar, &phases[3], month);
  lines[2] = " ~NM: ~" + MoonText(calendar, &phases[0], month);

  lines[3] = " ~" + Formatted("%3d", day_of_year) + ".~ Tag d.J.,  ~" +
             Formatted("%2d", WorkingDayOfMonth(calendar, day, month, year)) + ".~ Wt.d.M.,  ~" +
             Formatted("%3d", WorkingDayOfYear(calendar, day, month, year)) + ".~ Wt.d.J.";

  const int period_year = JulianPeriodYear(date);
  lines[4] = " " + Formatted("%2d", calendar.WeekNumber(day, month, year)) + ".~ Woche  ~" +
             (calendar.IsLeapYear(year) ? "" : "kein ") + "Schaltjahr  ~I: ~" +
             Formatted("%2d", (period_year - 4710) % 15);
  if (calendar.Kind() == 'G') lines[4] += "  ~GZ: ~" + std::to_string(calendar.GoldenNumber(year));

  lines[5] = " ~Jul. Tag: ~" + Formatted("%7d", date) + "   ~Jul. Jahr: ~" + Formatted("%4d", period_year);
  return lines;
}

bool CalculateDateDistance(const CalendarSystem& calendar, JulianDay from, JulianDay to, DateDistance* distance) {
  if (!calendar.IsJulianDayValid(from) || !calendar.IsJulianDayValid(to)) return false;
  // The order of the two dates does not matter, so the results are not negative.
  if (from > to) std::swap(from, to);
  distance->days = to - from;
  distance->weeks = (to - from) / 7;
  // The earlier day is left out and the later one counted, in line with `days`. From day 100 to
  // 107 the days 101 to 107 are examined: 7 days, 1 week, and 5 working days with a two-day
  // weekend and no holiday. Equal dates give 0.
  distance->working_days = CountWorkingDays(calendar, from + 1, to);
  return true;
}
