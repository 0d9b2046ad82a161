// Date arithmetic of the planner: every date is a JulianDay, and every conversion, step and
// calendar question goes through a CalendarSystem. All arithmetic is proleptic Gregorian and
// limited to the years 1582-2399.
//
// CalendarSystem is abstract: the names of months and weekdays, the non-working days and the
// holiday rules come from a holiday calendar file (holiday_calendar.h), so every calendar in the
// planner is a HolidayCalendar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "planner/calendar/moon_phases.h"

// The Julian Day Number of a date; 1 January 1992 is 2448623. Weekday = JulianDay % 7, 0 = Monday.
using JulianDay = std::int32_t;

// Weekday numbers.
inline constexpr int kThursday = 3;
inline constexpr int kSaturday = 5;
inline constexpr int kSunday = 6;

struct HolidayRule;

class CalendarSystem {
 public:
  static constexpr int kFirstYear = 1582;
  static constexpr int kLastYear = 2399;
  static constexpr JulianDay kFirstJulianDay = 2298874;  // 1 January 1582
  static constexpr JulianDay kLastJulianDay = 2597641;   // 31 December 2399

  virtual ~CalendarSystem() = default;

  // --- Virtual operations -------------------------------------------------------------------
  // CurrentDate := today's date from the system clock.
  virtual void SetToday();
  // True when creating and loading the calendar succeeded.
  virtual bool IsValid() const = 0;
  // ACM Algorithm 199. No validation: an invalid triple gives a meaningless number.
  virtual JulianDay DateToJulian(int day, int month, int year) const;
  virtual void JulianToDate(JulianDay julian_day, int* day, int* month, int* year) const;
  virtual int FirstYear() const { return kFirstYear; }
  virtual int LastYear() const { return kLastYear; }
  virtual JulianDay FirstJulianDay() const { return kFirstJulianDay; }
  virtual JulianDay LastJulianDay() const { return kLastJulianDay; }
  virtual bool IsYearValid(int year) const { return year >= FirstYear() && year <= LastYear(); }
  // year += delta when the result is a valid year; false (year unchanged) otherwise.
  virtual bool AddYears(int delta, int* year) const;
  virtual int DaysInMonth(int month, int year) const;
  virtual int MonthsInYear(int year) const = 0;
  virtual std::string MonthName(int month) const = 0;
  virtual bool IsLeapYear(int year) const;
  virtual int DayOfWeek(int day, int month, int year) const;
  // 1-19.
  virtual int GoldenNumber(int year) const;
  virtual int DayOfYear(int day, int month, int year) const;
  virtual void DateOfDayOfYear(int day_of_year, int* day, int* month, int year) const;
  // ISO 8601 week number, 1-53.
  virtual int WeekNumber(int day, int month, int year) const;
  virtual int EasterDayOfYear(int year) const;
  virtual int FirstAdventDayOfYear(int year) const;
  virtual bool IsNonWorkingDay(int day_of_year, int day, int month, int year) const = 0;
  // Three new moons from the lunation in progress on the 1st of the month, then the three
  // full moons after them, in local time.
  virtual MoonPhaseTable MoonPhases(int month, int year) const;
  // The day of the year on which `rule` falls in `year`, 0 when it does not fall in that year.
  virtual int HolidayDayOfYear(const HolidayRule& rule, int year) const = 0;
  virtual std::string WeekdayName(int weekday) const = 0;

  // --- Plain operations ---------------------------------------------------------------------
  JulianDay CurrentDate() const { return current_date_; }
  void GetCurrentDate(int* day, int* month, int* year) const { JulianToDate(current_date_, day, month, year); }
  void SetCurrentDate(int day, int month, int year) { current_date_ = DateToJulian(day, month, year); }
  void SetCurrentJulianDay(JulianDay julian_day) { current_date_ = julian_day; }
  JulianDay TodayJulian() const;

  bool IsDayValid(int day, int month, int year) const { return day >= 1 && day <= DaysInMonth(month, year); }
  bool IsMonthValid(int month, int year) const { return month >= 1 && month <= MonthsInYear(year); }
  bool IsDateValid(int day, int month, int year) const {
    return IsYearValid(year) && IsMonthValid(month, year) && IsDayValid(day, month, year);
  }
  bool IsJulianDayValid(JulianDay julian_day) const {
    return julian_day >= FirstJulianDay() && julian_day <= LastJulianDay();
  }

  // Steps inside 1582-2399; false (date unchanged) at the ends of the range.
  bool NextDay(int* day, int* month, int* year) const;
  bool PrevDay(int* day, int* month, int* year) const;
  bool NextMonth(int* month, int* year) const;
  bool PrevMonth(int* month, int* year) const;

  // " 5. 3. 1992": always 11 characters.
  std::string DateText(JulianDay julian_day) const;
  // The weekday name, empty outside the valid range.
  std::string WeekdayNameOf(JulianDay julian_day) const;
  // False outside the valid range, else IsNonWorkingDay of that date.
  bool IsNonWorkingJulianDay(JulianDay julian_day) const;

  // Reads a typed date ("5.3.1992", "5.3.92", "5.3.", "05/03/1992", "5 März 1992"); missing
  // month and year come from CurrentDate. On success CurrentDate holds the date and the result is
  // true; otherwise "Ungültiges Datum!" is shown and CurrentDate is unchanged.
  bool ParseDate(std::string_view text);
  // The first month whose upper-cased name contains the upper-cased first word of `text`, or 0.
  int MonthByName(std::string_view text) const;

 protected:
  CalendarSystem() = default;

 private:
  JulianDay current_date_ = 0;
};
