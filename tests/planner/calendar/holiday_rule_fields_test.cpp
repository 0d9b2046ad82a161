/*
 * Checks the way from a stored holiday rule to the text fields of its form and back. RuleFieldsOf
 * turns a rule into text; StoreRuleFields checks the texts and either stores a new rule or shows a
 * message and changes nothing. Dates without a year are read and shown in a common year, whatever
 * the calendar's current date is.
 */
#include "planner/calendar/holiday_rule_fields.h"

#include <gtest/gtest.h>

#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/scripted_prompter.h"

namespace {

TEST(HolidayRuleFields, ANewHolidayOpensAsADateAndFallsOnNoDayUntilItsRuleIsSet) {
  auto calendar = MakeCalendar({MakeHoliday("Neujahr", 'D', 1)});
  calendar->SetCurrentDate(1, 1, 1992);  // a leap year: dates are shown in 1993
  calendar->InsertHoliday(1, Holiday{HolidayRule{}, " "});
  // Neujahr holds slot 0 of this day, so a new holiday that wrongly fell on 1 January would appear
  // in slot 1.
  EXPECT_EQ(calendar->GetDayHolidays(1, 1992)[1], -1);
  const HolidayRuleFields fields = RuleFieldsOf(*calendar, 1);
  EXPECT_EQ(fields.item, kRuleDate);
  EXPECT_EQ(fields.first_year, "0");
  EXPECT_EQ(fields.date, "");  // kind 0 names no day
  EXPECT_EQ(OldSettingText(*calendar, 1), "Alte Einstellung: (nicht aktiv)   Jedes Jahr");
  EXPECT_EQ(RuleFieldsOf(*calendar, 0).date, " 1. 1.");
}

// Each row: the fields typed, and the rule stored or the message shown.
TEST(StoreRuleFields, ChecksEveryFieldAndKeepsTheRuleOnAnyError) {
  // Dates are stored as day numbers of a common year: 24 December is 334 + 24 = 358 and 8 May is
  // 120 + 8 = 128. An empty year field sets no limit, a distance may go up to 299, and a refused
  // row keeps kind 0 and value 0 of the new rule.
  struct Case {
    int item;
    const char* first_year;
    const char* last_year;
    const char* distance;
    const char* date;
    const char* message;  // nullptr: stored
    char kind;
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {kRuleDate, "", "1999", "", "24.12.", nullptr, 'D', 358},
      {kRuleDate, "0", "0", "", "x 3 / 10 y", nullptr, 'D', 276},  // any separator, anything around
      {kRuleDate, "", "", "", "29.2.", "Ungültiges Datum!", 0, 0},  // parsed in a common year
      {kRuleDate, "", "", "", "24", "Ungültiges Datum!", 0, 0},
      {kRuleWeekday, "", "", "", "8.5.", nullptr, 'W', 128},
      {kRuleEaster, "", "", "-2", "", nullptr, 'O', -2},
      {kRuleAdvent, "", "", "299", "", nullptr, 'A', 299},
      {kRuleAdvent, "", "", "300", "", "Abstand ungültig!", 0, 0},
      {kRuleEaster, "", "", "", "", "Abstand ungültig!", 0, 0},
      {kRuleLeapDay, "", "", "", "", nullptr, 'S', 1},
      {kRuleDate, "1581", "", "", "1.1.", "1. Jahr ungültig!", 0, 0},
      {kRuleDate, "abc", "", "", "1.1.", "1. Jahr ungültig!", 0, 0},
      {kRuleDate, "", "2400", "", "1.1.", "Letztes Jahr ungültig!", 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto calendar = MakeCalendar({Holiday{HolidayRule{}, " "}});
    calendar->SetCurrentDate(5, 3, 1992);
    ScriptedPrompter prompter;
    HolidayRuleFields fields{c.item, c.first_year, c.last_year, true, c.distance, c.date, kSunday};
    const bool stored = StoreRuleFields(*calendar, 0, fields);
    EXPECT_EQ(stored, c.message == nullptr) << c.date << c.distance;
    // The date typed for the rule must not become the calendar's current date, whether it was
    // stored or refused.
    EXPECT_EQ(calendar->DateText(calendar->CurrentDate()), " 5. 3. 1992");
    const HolidayRule rule = calendar->GetHolidayRule(0);
    EXPECT_EQ(rule.kind, c.kind) << c.date;
    EXPECT_EQ(rule.value, c.value) << c.date;
    if (c.message != nullptr) {
      EXPECT_EQ(prompter.LastUtf8(), std::string("\x03") + c.message);
      EXPECT_FALSE(calendar->IsModified());
    } else {
      EXPECT_TRUE(calendar->IsModified());
      EXPECT_EQ(rule.active, 1);
    }
  }
}

TEST(StoreRuleFields, AChangedRuleCountsAtOnceAlsoForTheYearLastAsked) {
  auto calendar = MakeCalendar({MakeHoliday("Fest", 'D', 100)});
  calendar->SetCurrentDate(1, 1, 1991);
  // Asked first, so that a table for 1991 exists before the rule changes.
  EXPECT_EQ(calendar->GetDayHolidays(100, 1991)[0], 0);
  ScriptedPrompter prompter;
  HolidayRuleFields fields = RuleFieldsOf(*calendar, 0);
  fields.date = "1.5.";
  fields.last_year = "1999";
  ASSERT_TRUE(StoreRuleFields(*calendar, 0, fields));
  EXPECT_EQ(calendar->GetDayHolidays(100, 1991)[0], -1);
  // 1 May is day 121 in 1991 but day 122 in the leap year 2000.
  EXPECT_EQ(calendar->GetDayHolidays(121, 1991)[0], 0);
  EXPECT_EQ(calendar->GetDayHolidays(122, 2000)[0], -1);  // after the last year
  // A Wednesday, so only the holiday can make it non-working.
  EXPECT_TRUE(calendar->IsNonWorkingJulianDay(calendar->DateToJulian(1, 5, 1991)));
}

}  // namespace
