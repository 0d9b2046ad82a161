/*
 * Checks date arithmetic over the supported range, 1 January 1582 to 31 December 2399, against
 * fixed dates, by round trips, and against independent calculations made here or by std::chrono.
 * The fixture gives each test a new calendar and wraps the conversions that write through
 * pointers, so that whole dates can be compared as values. ParseDate also moves the calendar's
 * current date, so its test sets that date again before each text.
 */
#include "planner/calendar/calendar_system.h"

#include <chrono>

#include <gtest/gtest.h>

#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/scripted_prompter.h"

using namespace text_literals;

namespace {

struct Date {
  int day, month, year;
  bool operator==(const Date&) const = default;
};

// The caller must pass a date that exists: the result is not checked here, and a bad month would
// convert to an unspecified day.
std::chrono::year_month_day Civil(const Date& date) {
  return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
         std::chrono::day{static_cast<unsigned>(date.day)};
}

// Easter Sunday by the anonymous Gregorian algorithm (Meeus/Jones/Butcher).
Date AnonymousGregorianEaster(int year) {
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  // For 1992: a = 16, b = 19, c = 92, d = 4, e = 3, then f = 1, g = 6, h = 328 % 30 = 28, i = 23,
  // k = 0, l = 56 % 7 = 0 and m = 0. The sum below is 142, and 142 / 31 = 4 with remainder 18
  // gives 19 April.
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  return {(h + l - 7 * m + 114) % 31 + 1, (h + l - 7 * m + 114) / 31, year};
}

// ISO week by the Thursday rule, on the standard library's calendar.
int IsoWeek(const Date& date) {
  using namespace std::chrono;
  const sys_days day{Civil(date)};
  const unsigned iso_weekday = weekday{day}.iso_encoding();  // Monday 1 ... Sunday 7
  // A week belongs to the year that holds its Thursday. Friday 1 January 1993 moves back to 31
  // December 1992, which is 365 days after 1 January 1992, and 365 / 7 + 1 = 53.
  const sys_days thursday = day + days{4 - static_cast<int>(iso_weekday)};
  const sys_days january_first{year_month_day{thursday}.year() / January / 1};
  return static_cast<int>((thursday - january_first).count() / 7 + 1);
}

class CalendarSystemTest : public ::testing::Test {
 protected:
  std::unique_ptr<HolidayCalendar> calendar_ = MakeCalendar();
  // Must stay below calendar_: members are initialised in the order of declaration, and this
  // reference binds to the object that calendar_ owns.
  CalendarSystem& cal_ = *calendar_;

  Date ToDate(JulianDay julian_day) const {
    Date date{};
    cal_.JulianToDate(julian_day, &date.day, &date.month, &date.year);
    return date;
  }
  Date OfDayOfYear(int day_of_year, int year) const {
    // DateOfDayOfYear writes only the day and the month, so the year is filled in beforehand for
    // the comparisons to hold.
    Date date{0, 0, year};
    cal_.DateOfDayOfYear(day_of_year, &date.day, &date.month, year);
    return date;
  }
};

TEST_F(CalendarSystemTest, RangeEndsAndKnownDays) {
  EXPECT_EQ(cal_.DateToJulian(1, 1, 1582), CalendarSystem::kFirstJulianDay);
  EXPECT_EQ(cal_.DateToJulian(31, 12, 2399), CalendarSystem::kLastJulianDay);
  EXPECT_EQ(cal_.DateToJulian(1, 1, 1992), 2448623);
  EXPECT_EQ(ToDate(2298874), (Date{1, 1, 1582}));
  EXPECT_EQ(ToDate(2597641), (Date{31, 12, 2399}));
  // Weekdays count from Monday as 0, and a Julian day modulo 7 gives that number directly: 2298874
  // = 7 * 328410 + 4.
  EXPECT_EQ(2298874 % 7, 4);  // a Friday
  EXPECT_EQ(cal_.WeekdayNameOf(2298874), "Freitag");
  // One day beyond either end gives an empty name, although the modulo would still yield a
  // weekday.
  EXPECT_EQ(cal_.WeekdayNameOf(2298873), "");
  EXPECT_EQ(cal_.WeekdayNameOf(2597642), "");
}

// Every day of the range: the conversions invert each other, agree with the standard library's
// proleptic Gregorian calendar, and so do the day of the year and its inverse.
TEST_F(CalendarSystemTest, JulianRoundTripOverTheWholeRange) {
  // sys_days counts from this day, so the difference turns a Julian day into the library's day
  // count.
  constexpr JulianDay kUnixEpoch = 2440588;  // 1 January 1970
  // The loop covers 298,768 days; ASSERT stops it at the first wrong one instead of reporting
  // every later day too.
  for (JulianDay jd = CalendarSystem::kFirstJulianDay; jd <= CalendarSystem::kLastJulianDay; ++jd) {
    const Date date = ToDate(jd);
    ASSERT_EQ(cal_.DateToJulian(date.day, date.month, date.year), jd);
    ASSERT_EQ(std::chrono::sys_days{Civil(date)}.time_since_epoch().count(), jd - kUnixEpoch) << jd;
    // Taken from two Julian days, with 1 added so that 1 January is day 1. This keeps the expected
    // value independent of DayOfYear.
    const int day_of_year = jd - cal_.DateToJulian(1, 1, date.year) + 1;
    ASSERT_EQ(cal_.DayOfYear(date.day, date.month, date.year), day_of_year) << jd;
    ASSERT_EQ(OfDayOfYear(day_of_year, date.year), date) << jd;
    ASSERT_EQ(cal_.DayOfWeek(date.day, date.month, date.year), jd % 7);
  }
}

TEST_F(CalendarSystemTest, LeapYearsMonthsAndDaysOfTheYear) {
  for (const int year : {1600, 2000, 1996, 2396}) EXPECT_TRUE(cal_.IsLeapYear(year)) << year;
  for (const int year : {1700, 1800, 1900, 2100, 1995}) EXPECT_FALSE(cal_.IsLeapYear(year)) << year;
  EXPECT_EQ(cal_.DaysInMonth(2, 1900), 28);
  EXPECT_EQ(cal_.DaysInMonth(2, 2000), 29);
  EXPECT_EQ(cal_.DaysInMonth(11, 2000), 30);
  EXPECT_EQ(OfDayOfYear(31, 1991), (Date{31, 1, 1991}));
  // 31 + 29 = 60, so day 60 is the leap day itself, while a common year has already reached 1
  // March.
  EXPECT_EQ(OfDayOfYear(60, 1992), (Date{29, 2, 1992}));
  EXPECT_EQ(OfDayOfYear(60, 1991), (Date{1, 3, 1991}));
  EXPECT_EQ(OfDayOfYear(366, 1992), (Date{31, 12, 1992}));
}

// The dates lie around the turn of the year, where the week can belong to the year before or
// after. 28 December is always in the last week of its year and 4 January always in week 1.
TEST_F(CalendarSystemTest, WeekNumbers) {
  struct Case {
    Date date;
    int week;
  };
  // clang-format off
  const Case cases[] = {
      {{1, 1, 1993}, 53},  // Friday in week 53 of 1992
      {{31, 12, 1991}, 1}, // Tuesday in week 1 of 1992
      {{31, 12, 2007}, 1}, {{28, 12, 2015}, 53}, {{1, 1, 2010}, 53}, {{4, 1, 2021}, 1},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(cal_.WeekNumber(c.date.day, c.date.month, c.date.year), c.week) << c.date.year;
}

TEST_F(CalendarSystemTest, WeekNumbersAgreeWithTheThursdayRuleFrom1900To2100) {
  for (JulianDay jd = cal_.DateToJulian(1, 1, 1900); jd <= cal_.DateToJulian(31, 12, 2100); ++jd) {
    const Date date = ToDate(jd);
    ASSERT_EQ(cal_.WeekNumber(date.day, date.month, date.year), IsoWeek(date)) << jd;
  }
}

TEST_F(CalendarSystemTest, GoldenNumberEasterAndAdvent) {
  // The golden number is year % 19 + 1 and runs from 1 to 19: 1992 % 19 = 16 gives 17, and 1994
  // reaches the top value.
  EXPECT_EQ(cal_.GoldenNumber(1992), 17);
  EXPECT_EQ(cal_.GoldenNumber(1994), 19);
  struct Case {
    int year;
    Date easter;
  };
  // The last two years hold the limits: Easter never falls after 25 April or before 22 March.
  const Case cases[] = {
      {1992, {19, 4, 1992}}, {1700, {11, 4, 1700}}, {1981, {19, 4, 1981}},  // full moon 19.4. → 18.4.
      {1954, {18, 4, 1954}},                                                // 18.4. → 17.4., golden number 17
      {2038, {25, 4, 2038}}, {2285, {22, 3, 2285}},
  };
  for (const Case& c : cases) EXPECT_EQ(OfDayOfYear(cal_.EasterDayOfYear(c.year), c.year), c.easter) << c.year;
  EXPECT_EQ(OfDayOfYear(cal_.FirstAdventDayOfYear(1991), 1991), (Date{1, 12, 1991}));
  EXPECT_EQ(OfDayOfYear(cal_.FirstAdventDayOfYear(1994), 1994), (Date{27, 11, 1994}));  // a Sunday itself
  EXPECT_EQ(OfDayOfYear(cal_.FirstAdventDayOfYear(2399), 2399), (Date{28, 11, 2399}));
}

TEST_F(CalendarSystemTest, EasterAgreesWithTheAnonymousGregorianAlgorithm) {
  for (int year = 1583; year <= 2399; ++year) {
    ASSERT_EQ(OfDayOfYear(cal_.EasterDayOfYear(year), year), AnonymousGregorianEaster(year)) << year;
  }
}

// The step functions change the caller's variables in place. At an end of the range they return
// false and must leave the values as they were.
TEST_F(CalendarSystemTest, SteppingStaysInsideTheRange) {
  Date date{28, 2, 1900};
  EXPECT_TRUE(cal_.NextDay(&date.day, &date.month, &date.year));
  EXPECT_EQ(date, (Date{1, 3, 1900}));
  EXPECT_TRUE(cal_.PrevDay(&date.day, &date.month, &date.year));
  EXPECT_EQ(date, (Date{28, 2, 1900}));
  date = {31, 12, 1999};
  EXPECT_TRUE(cal_.NextDay(&date.day, &date.month, &date.year));
  EXPECT_EQ(date, (Date{1, 1, 2000}));
  date = {31, 12, 2399};
  EXPECT_FALSE(cal_.NextDay(&date.day, &date.month, &date.year));
  EXPECT_EQ(date, (Date{31, 12, 2399}));
  date = {1, 1, 1582};
  EXPECT_FALSE(cal_.PrevDay(&date.day, &date.month, &date.year));
  EXPECT_EQ(date, (Date{1, 1, 1582}));
  int month = 1, year = 1583;
  EXPECT_TRUE(cal_.PrevMonth(&month, &year));
  // Month and year packed into one number, so that a single comparison covers both: 12 and 1582
  // give 121582.
  EXPECT_EQ(month * 10000 + year, 121582);
  // An assignment yields the variable itself, so its address can be passed on. The values set for
  // NextMonth below are the ones the next checks start from.
  EXPECT_FALSE(cal_.PrevMonth(&(month = 1), &(year = 1582)));
  EXPECT_FALSE(cal_.NextMonth(&(month = 12), &(year = 2399)));
  EXPECT_EQ(month * 10000 + year, 122399);
  EXPECT_FALSE(cal_.AddYears(1, &year));
  // 2399 - 817 = 1582. This also shows that the refused step before it left the year at 2399.
  EXPECT_TRUE(cal_.AddYears(-817, &year));
  EXPECT_EQ(year, 1582);
}

TEST_F(CalendarSystemTest, DateText) {
  EXPECT_EQ(cal_.DateText(cal_.DateToJulian(5, 3, 1992)), " 5. 3. 1992");
  EXPECT_EQ(cal_.DateText(cal_.DateToJulian(15, 10, 1991)), "15.10. 1991");
}

// Case is ignored, umlauts included, and only the first word counts. The search runs from January
// on and the first hit wins, so "ju" gives 6 and not 7; blank text gives 0 instead of matching
// every name.
TEST_F(CalendarSystemTest, MonthByNameFindsTheWordInsideTheName) {
  struct Case {
    std::string text;
    int month;
  };
  const Case cases[] = {{"MÄR"_cp, 3}, {"ärz"_cp, 3}, {"z", 3},   {"  dez 1992", 12}, {"ju", 6},
                        {"r", 1},      {"", 0},       {"xyz", 0}, {"  ", 0}};
  for (const Case& c : cases) EXPECT_EQ(cal_.MonthByName(c.text), c.month) << c.text;
}

TEST_F(CalendarSystemTest, ParseDate) {
  struct Case {
    std::string text;
    Date expected;  // {0, 0, 0}: refused
  };
  const Date kRefused{0, 0, 0};
  // clang-format off
  const Case cases[] = {
      {"5.3.1992", {5, 3, 1992}},    {"5.3.92", {5, 3, 1992}},     {"5.3.", {5, 3, 1995}},
      {"5.3", {5, 3, 1995}},         {"05/03/1992", {5, 3, 1992}}, {"5 März 1992"_cp, {5, 3, 1992}},
      {"1 dezember 1992", {1, 12, 1992}}, {"1 Dez", {1, 12, 1995}}, {"1.1.81", {1, 1, 1981}},
      {"1.1.79", {1, 1, 2079}},      {"1.1.80", {1, 1, 1980}},     {"31.12.2399", {31, 12, 2399}},
      {"29.2.2000", {29, 2, 2000}},  {"31.2.1992", kRefused},      {"31.2.", kRefused},
      {"29.2.1900", kRefused},       {"5", kRefused},              {"5.", kRefused},
      {"", kRefused},                {"1 xyz 1992", kRefused},     {"1.1.1581", kRefused},
      {"1.1.0", kRefused},           {"1.13.1990", kRefused},      {"1.1.1990.5", kRefused},
      {"-1.1.1990", kRefused},       {"1-1.1.1990", kRefused},     {"1..1990", kRefused},
      {"99999999999.1.1990", kRefused},
  };
  // clang-format on
  ScriptedPrompter prompter;
  for (const Case& c : cases) {
    // An accepted text becomes the current date, and texts without a year take theirs from it.
    // Without this reset "5.3." would depend on the row before.
    cal_.SetCurrentDate(15, 6, 1995);
    // Messages pile up over the rows, so each row compares with the count before it: one more for
    // a refused text, none for an accepted one.
    const std::size_t shown = prompter.shown().size();
    const bool accepted = cal_.ParseDate(c.text);
    Date now{};
    cal_.GetCurrentDate(&now.day, &now.month, &now.year);
    if (c.expected == kRefused) {
      EXPECT_FALSE(accepted) << c.text;
      EXPECT_EQ(now, (Date{15, 6, 1995})) << c.text;
      ASSERT_EQ(prompter.shown().size(), shown + 1) << c.text;
      EXPECT_EQ(prompter.LastUtf8(), "\x03Ungültiges Datum!");
      EXPECT_EQ(prompter.shown().back().flags, kMfError | kMfOkButton);
    } else {
      EXPECT_TRUE(accepted) << c.text;
      EXPECT_EQ(now, c.expected) << c.text;
      EXPECT_EQ(prompter.shown().size(), shown) << c.text;
    }
  }
}

}  // namespace
