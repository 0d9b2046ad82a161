// A small German holiday calendar and rule builders for the recurrence tests.
#pragma once

#include <memory>
#include <string>

#include "planner/recurrence/recurrence_inputs.h"
#include "planner/recurrence/recurrence_rule.h"
#include "tests/planner/calendar/test_calendar.h"

// Weekend Saturday and Sunday; Neujahr, Karfreitag, Ostersonntag, Ostermontag, 1 May, both
// Christmas days, and Heiligabend (listed only, not free).
inline std::unique_ptr<HolidayCalendar> SmallHolidayCalendar() {
  return MakeCalendar({
      MakeHoliday("Neujahr", 'D', 1),
      MakeHoliday("Karfreitag", 'O', -2),
      MakeHoliday("Ostersonntag", 'O', 0),
      MakeHoliday("Ostermontag", 'O', 1),
      MakeHoliday("Maifeiertag", 'D', 121),
      MakeHoliday("Heiligabend", 'D', 358, /*active=*/false),
      MakeHoliday("1. Weihnachtstag", 'D', 359),
      MakeHoliday("2. Weihnachtstag", 'D', 360),
  });
}

inline RecurrenceRule MakeRule(int kind, int p1, int p2 = 0, int p3 = 0, int handling = kKeep, int count = 1) {
  RecurrenceRule rule;
  rule.SetCalendarKind('G');
  rule.SetKind(kind);
  rule.SetParameter1(p1);
  rule.SetParameter2(p2);
  rule.SetParameter3(p3);
  rule.SetHandling(handling);
  rule.SetCount(count);
  return rule;
}

inline RecurrenceRule MakeHolidayRule(const Holiday& holiday, int distance, int handling = kKeep, int count = 1) {
  RecurrenceRule rule = MakeRule(kHolidayRelative, 0, 0, 0, handling, count);
  rule.SetHolidayRelative(holiday.rule, distance);
  return rule;
}

// The dialog's name in English, for the names of test cases.
inline const char* RecurrenceDialogName(RecurrenceDialog dialog) {
  static constexpr const char* kNames[kRecurrenceDialogCount] = {
      "daily", "monthly date", "monthly weekday", "monthly week", "yearly", "weekly", "date and weekday", "holiday"};
  return kNames[static_cast<int>(dialog)];
}
