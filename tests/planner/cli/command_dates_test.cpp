/*
 * Checks how ReadCommandDate turns the text of a date into a Julian day, counted from a fixed
 * today. A table pairs each text with its day, or with 0 where the text must be refused. All rows
 * share one calendar, whose current date must stay unchanged after each reading.
 */
#include "planner/cli/command_dates.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"
#include "tests/planner/calendar/test_calendar.h"

namespace {

using namespace text_literals;

constexpr JulianDay kToday = 2461046;  // Monday, 5 January 2026

struct DateCase {
  const char* text;  // code page 437
  JulianDay day;     // 0: no date
};

TEST(CommandDates, ReadsThePlannersFormsIsoDaysFromTodayAndTheirNames) {
  const std::unique_ptr<HolidayCalendar> calendar = MakeCalendar();
  // Kept in a variable of its own because the table stores only a pointer into it; a temporary
  // would be gone before the loop reads it.
  const std::string march = "3 März 2026"_cp;
  // clang-format off
  const DateCase cases[] = {
      {"16.12.2026", kToday + 345}, {"16.12.", kToday + 345},     {"16.12.26", kToday + 345},
      {"2026-12-16", kToday + 345}, {march.c_str(), kToday + 57}, {"+3", kToday + 3},
      {"-5", kToday - 5},           {"+0", kToday},               {"1.1.1582", 2298874},
      {"2399-12-31", 2597641},      {"2026-02-29", 0},            {"2026-1-16", 0},
      {"31.12.1581", 0},            {"+", 0},                     {"+3x", 0},
      {"++3", 0},                   {"+9999999", 0},              {"morgen", kToday + 1},
      {"heute", kToday},            {"Gestern", kToday - 1},      {"übermorgen", 0},
      {"", 0},
  };
  // clang-format on
  for (const DateCase& c : cases) {
    const std::optional<JulianDay> day = ReadCommandDate(c.text, kToday, *calendar);
    EXPECT_EQ(day.value_or(0), c.day) << c.text;
    EXPECT_EQ(calendar->CurrentDate(), kToday) << c.text;
  }
}

}  // namespace
