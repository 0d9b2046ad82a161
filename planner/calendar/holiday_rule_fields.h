// The holiday rule dialog's values as the user sees and types them, and the checks that turn them
// back into a rule. The dialog only shows and collects these fields; everything it says about
// wrong input comes from here, through the prompter.
#pragma once

#include <string>

#include "planner/calendar/holiday_calendar.h"

// The rule kinds in the order of the dialog's radio buttons.
enum HolidayRuleItem : int { kRuleAdvent = 0, kRuleEaster, kRuleDate, kRuleWeekday, kRuleLeapDay };

struct HolidayRuleFields {
  int item = kRuleDate;    // HolidayRuleItem
  std::string first_year;  // "0" or empty: no limit
  std::string last_year;
  bool active = false;
  std::string distance;  // days from Easter or Advent
  std::string date;      // " 1. 5." for kinds "D" and "W": day and month in RuleYear()
  int weekday = 0;       // for kind "W"
};

// The fields of holiday `index` as the dialog opens them (a new holiday's kind 0 is shown as a
// date).
HolidayRuleFields RuleFieldsOf(const HolidayCalendar& calendar, int index);

// "Alte Einstellung: (nicht aktiv)   Jedes Jahr": the first line of the old setting.
std::string OldSettingText(const HolidayCalendar& calendar, int index);

// Checks the fields and, when all are right, makes them the rule of holiday `index` (the
// calendar is then modified and its year table rebuilt). The first wrong field is reported
// ("1. Jahr ungültig!", "Letztes Jahr ungültig!", "Abstand ungültig!", "Ungültiges Datum!") and
// the rule stays as it was. CurrentDate is never changed.
bool StoreRuleFields(HolidayCalendar& calendar, int index, const HolidayRuleFields& fields);
