/*
 * Fixes the byte layout of a recurrence rule and the German text that describes it. Setters are
 * checked against literal bytes and the getters against a rule built from those bytes, so the two
 * cannot agree on a shared mistake. A holiday rule stores a copy of the holiday's definition, by
 * which the holiday is later identified in a calendar. The descriptions use that calendar for
 * names and fall back to numbers or to the copied definition without it.
 */
#include "planner/recurrence/recurrence_rule.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "planner/recurrence/recurrence_description.h"
#include "tests/planner/recurrence/recurrence_test_support.h"

namespace {

// Descriptions come in code page 437, while the expected texts in this file are UTF-8. Umlauts and
// the infinity sign would not compare equal without this.
std::string Utf8(const std::string& text) { return cp437::ToUtf8(text); }

TEST(RecurrenceRule, FieldsSitAtTheirOffsetsLittleEndian) {
  RecurrenceRule rule;
  // A new rule is all zero bytes, the same state Clear restores at the end.
  EXPECT_EQ(rule.Bytes(), RecurrenceRuleBytes{});
  rule.SetCalendarKind('E');
  rule.SetCount(-1);
  rule.SetHandling(kWorkingDayBefore);
  rule.SetKind(kMonthlyWeekday);
  rule.SetParameter1(999);
  rule.SetParameter2(-5);
  rule.SetParameter3(6);
  // Byte 0 is the calendar kind, 1 and 2 the count, 3 and 4 the handling, 5 the kind, and from 6
  // on come three parameters of two bytes each. The low byte is first: 999 is 0x03E7 and gives E7
  // 03, and -5 is 0xFFFB and gives FB FF.
  const RecurrenceRuleBytes expected{'E', 0xFF, 0xFF, 0xFF, 0xFF, 6, 0xE7, 0x03, 0xFB, 0xFF, 6, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(rule.Bytes(), expected);
  const RecurrenceRule read(expected);
  EXPECT_EQ(read.CalendarKind(), 'E');
  EXPECT_EQ(read.Count(), -1);
  EXPECT_EQ(read.Handling(), -1);
  EXPECT_EQ(read.Kind(), 6);
  EXPECT_EQ(read.Parameter1(), 999);
  EXPECT_EQ(read.Parameter2(), -5);
  EXPECT_EQ(read.Parameter3(), 6);
  rule.Clear();
  // Clearing also removes the calendar kind, so it has to be set again before the rule is used
  // with a calendar.
  EXPECT_EQ(rule.Bytes(), RecurrenceRuleBytes{});
}

TEST(RecurrenceRule, HolidayRelativeKeepsACopyOfTheHolidayRule) {
  Holiday holiday = MakeHoliday("Test", 'W', 32, true, 1990, 2050, 6);
  // An odd value in the reserved field shows that the copy carries it along unchanged.
  holiday.rule.reserved = 0x1234;
  // Starts from a yearly rule so that old parameters are present and have to be cleared by the
  // call below; count 7 and handling 1 must survive it.
  RecurrenceRule rule = MakeRule(kYearly, 24, 12, 1, kWorkingDayAfter, 7);
  rule.SetHolidayRelative(holiday.rule, -99);
  // Kind 10 lays out the bytes after the kind differently. Byte 6 is cleared, the distance -99
  // (0xFF9D) sits in 7 and 8, 9 and 10 are cleared, and the holiday's kind, value, reserved field
  // and weekday fill 11 to 16. The distance therefore straddles the first two parameters, and
  // writing a parameter into such a rule would damage it.
  const RecurrenceRuleBytes expected{'G', 7, 0, 1, 0, 10, 0, 0x9D, 0xFF, 0, 0, 'W', 32, 0, 0x34, 0x12, 6};
  EXPECT_EQ(rule.Bytes(), expected);
  EXPECT_EQ(rule.HolidayDistance(), -99);
  const HolidayRule copy = rule.CopiedHolidayRule();
  EXPECT_EQ(copy.kind, 'W');
  EXPECT_EQ(copy.value, 32);
  EXPECT_EQ(copy.reserved, 0x1234);
  EXPECT_EQ(copy.weekday, 6);
  // The holiday was active, but the stored bytes have no room for that or for its years, so the
  // copy reads as inactive.
  EXPECT_EQ(copy.active, 0);
}

TEST(RecurrenceRule, TheFirstHolidayWithTheSameRuleIsIdentified) {
  // The second and third entries have the same kind and value, so a search for Easter Sunday stops
  // at index 1, even though that entry is inactive.
  auto calendar = MakeCalendar({MakeHoliday("Karfreitag", 'O', -2), MakeHoliday("Ostern", 'O', 0, false, 2000),
                                MakeHoliday("Ostersonntag", 'O', 0)});
  // Activity and years do not matter, list order does.
  EXPECT_EQ(IdentifiedHoliday(*calendar, MakeHolidayRule(MakeHoliday("", 'O', 0), 3)), 1);
  // Same kind but another value: no match, reported as -1.
  EXPECT_EQ(IdentifiedHoliday(*calendar, MakeHolidayRule(MakeHoliday("", 'O', 1), 3)), -1);
  // Kind and value match the first entry, but the weekday does not, and it is compared as well.
  EXPECT_EQ(IdentifiedHoliday(*calendar, MakeHolidayRule(MakeHoliday("", 'O', -2, true, 0, 0, 1), 3)), -1);
}

struct DescriptionCase {
  const char* name;
  RecurrenceRule rule;
  // False passes no calendar at all, so weekdays appear as Tag with a number instead of a name.
  bool with_calendar;
  const char* expected;  // UTF-8
};

TEST(RecurrenceDescription, EveryKindWithAndWithoutCalendar) {
  // Only the kind is changed, so the yearly parameters stay in the bytes; the text must ignore
  // them.
  RecurrenceRule stale = MakeRule(kYearly, 24, 12, 1);
  stale.SetKind(kNoRecurrence);
  // A negative day or ordinal is written as its size with "letzten", and a count of -1 as the
  // infinity sign, while a count of 0 is printed as it stands. Without a calendar the monthly
  // kinds number weekdays from 1 and the weekly and date kinds from 0, so Friday is Tag5 in one
  // and Tag4 in the other.
  const DescriptionCase cases[] = {
      {"no recurrence, stale parameters", stale, true, "Keine Wiedervorlage"},
      {"daily", MakeRule(kDaily, 3, 0, 0, kKeep, 5), true, "Jeden 3. Tag (exakt)  5 Mal"},
      {"negative interval shown as its size", MakeRule(kDaily, -3, 0, 0, kKeep, 5), true,
       "Jeden 3. Tag (exakt)  5 Mal"},
      {"working days", MakeRule(kDailyWorkingDays, 2, 0, 0, kWorkingDayBefore, 1), true,
       "Jeden 2. Werktag (Wt. vorher)  1 Mal"},
      {"last day of the month", MakeRule(kMonthlyDate, 1, -1, 0, kWorkingDayAfter, -1), true,
       "Jeden 1. Mon. am 1.letzten  (Wt. danach)   ∞"},
      {"fifth working day, count 0", MakeRule(kMonthlyWorkingDay, 1, 5, 0, kSkip, 0), true,
       "Jeden 1. Mon. am 5.Werktag (Ft. überspringen)  0 Mal"},
      {"last working day", MakeRule(kMonthlyWorkingDay, 2, -1, 0, kKeep, 2), true,
       "Jeden 2. Mon. am 1.letzten Werktag (exakt)  2 Mal"},
      {"week of the month", MakeRule(kMonthlyWeek, 2, -1, 4, kKeep, 3), true,
       "Jeden 2. Mon. i. d. 1. letzten Woche Fr. (exakt)  3 Mal"},
      {"week of the month without names", MakeRule(kMonthlyWeek, 2, 3, 4, kKeep, 3), false,
       "Jeden 2. Mon. i. d. 3. Woche Tag5 (exakt)  3 Mal"},
      {"last Friday", MakeRule(kMonthlyWeekday, 1, -1, 4, kKeep, 3), true,
       "Jeden 1. Mon. am 1. letzten Fr. (exakt)  3 Mal"},
      {"second Monday without names", MakeRule(kMonthlyWeekday, 1, 2, 0, kKeep, 3), false,
       "Jeden 1. Mon. am 2. Tag1 (exakt)  3 Mal"},
      {"yearly", MakeRule(kYearly, 24, 12, 1, kKeep, 1), true, "Jedes 1. Jahr am 24. 12. (exakt)  1 Mal"},
      {"weekly", MakeRule(kWeekly, 2, 0, 0, kWorkingDayAfter, -1), true, "Alle 2 Wochen Montag. (Wt. danach)   ∞"},
      {"weekly without names", MakeRule(kWeekly, 1, 0, 0, kKeep, 1), false, "Alle 1 Wochen Tag0 (exakt)  1 Mal"},
      {"date and weekday", MakeRule(kDateAndWeekday, 13, 4, 0, kKeep, 2), true,
       "Wenn Freitag auf den 13. fällt (exakt)  2 Mal"},
      {"date and weekday without names", MakeRule(kDateAndWeekday, 13, 4, 0, kKeep, 2), false,
       "Wenn Tag4 auf den 13. fällt (exakt)  2 Mal"},
      {"unknown handling adds nothing", MakeRule(kDaily, 1, 0, 0, 7, 5), true, "Jeden 1. Tag  5 Mal"},
      {"unknown kind", MakeRule(11, 1, 0, 0, kKeep, 5), true, ""},
  };
  auto calendar = SmallHolidayCalendar();
  for (const DescriptionCase& c : cases) {
    EXPECT_EQ(Utf8(RecurrenceDescription(c.rule, c.with_calendar ? calendar.get() : nullptr)), c.expected) << c.name;
  }
}

TEST(RecurrenceDescription, HolidayRelativeByNameOrByTheCopiedRule) {
  // The calendar's current date decides the common year in which day numbers are dated.
  auto calendar = SmallHolidayCalendar();
  // Day numbers are dated in a common year. Day 100 is 10 April in 2029 (31 + 28 + 31 = 90, plus
  // 10) but would be 9 April in the leap year 2028.
  calendar->SetCurrentDate(1, 6, 2028);  // a leap year: 2029 is taken
  // A holiday found in the calendar gives its name. Otherwise the copied definition is spelled
  // out, in brackets when it has an offset of its own from Easter or Advent, so a rule stays
  // readable after its holiday was deleted. A distance of 0 drops the "Tage vor" or "Tage nach"
  // part.
  const DescriptionCase cases[] = {
      {"named holiday", MakeHolidayRule(MakeHoliday("", 'O', 0), -2), true, "2 Tage vor Ostersonntag (exakt)  1 Mal"},
      {"named, distance 0", MakeHolidayRule(MakeHoliday("", 'D', 359), 0), true, "1. Weihnachtstag (exakt)  1 Mal"},
      {"deleted Easter holiday", MakeHolidayRule(MakeHoliday("", 'O', 0), 1), false,
       "1 Tage nach Ostersonntag (exakt)  1 Mal"},
      {"Advent, not in the calendar", MakeHolidayRule(MakeHoliday("", 'A', 0), 3), true,
       "3 Tage nach 1. Advent (exakt)  1 Mal"},
      {"Easter with its own distance", MakeHolidayRule(MakeHoliday("", 'O', -3), 0), true,
       " (3 Tage vor Ostersonntag) (exakt)  1 Mal"},
      {"Advent with its own distance", MakeHolidayRule(MakeHoliday("", 'A', 5), -1), true,
       "1 Tage vor  (5 Tage nach 1. Advent) (exakt)  1 Mal"},
      {"fixed date", MakeHolidayRule(MakeHoliday("", 'D', 100), 1), true, "1 Tage nach 10. 4. (exakt)  1 Mal"},
      {"fixed date without calendar", MakeHolidayRule(MakeHoliday("", 'D', 100), 1), false,
       "1 Tage nach 100. Tag (exakt)  1 Mal"},
      {"leap day", MakeHolidayRule(MakeHoliday("", 'S', 1), 5), true, "5 Tage nach Schalttag (exakt)  1 Mal"},
      {"first weekday after a date", MakeHolidayRule(MakeHoliday("", 'W', 32, true, 0, 0, 6), 0), true,
       "dem ersten Sonntag ab dem  1. 2. (exakt)  1 Mal"},
      {"first weekday without calendar", MakeHolidayRule(MakeHoliday("", 'W', 32, true, 0, 0, 6), 0), false,
       "dem ersten Tag6 ab dem 32. Tag d. J. (exakt)  1 Mal"},
      {"unknown holiday kind", MakeHolidayRule(MakeHoliday("", 'X', 1), 2), true, "2 Tage nach  (exakt)  1 Mal"},
  };
  for (const DescriptionCase& c : cases) {
    EXPECT_EQ(Utf8(RecurrenceDescription(c.rule, c.with_calendar ? calendar.get() : nullptr)), c.expected) << c.name;
  }
}

TEST(RecurrenceDescription, IsCutTo255Characters) {
  // The prefix "10 Tage nach " takes 13 characters, so with a name of 250 the text reaches 263
  // even before handling and count are added.
  auto calendar = MakeCalendar({MakeHoliday(std::string(250, 'x'), 'O', 0)});
  const std::string text = RecurrenceDescription(MakeHolidayRule(MakeHoliday("", 'O', 0), 10), calendar.get());
  EXPECT_EQ(text.size(), 255u);
  // The cut falls at the end, so the distance and the beginning of the name remain.
  EXPECT_EQ(text.substr(0, 14), "10 Tage nach x");
}

}  // namespace
