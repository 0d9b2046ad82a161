/*
 * Pins how a recurrence rule turns a start date into its next date, with tables of worked dates
 * and two wider sweeps. The fixture converts between calendar dates and Julian day numbers, and 0
 * stands for no date in both directions. Single steps come first, then moves off free days, the
 * preview text, and series that must go on from the date before a move. After that, long series
 * are compared with an expansion built on std::chrono alone, and random rule bytes check that a
 * result is either 0 or a valid day after the start.
 */
#include "planner/recurrence/recurrence_expansion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "common/cp437.h"
#include "planner/recurrence/recurrence_description.h"
#include "tests/planner/recurrence/recurrence_test_support.h"

namespace {

// Date in the order day, month, year, so a table row {3, 4, 2026} is 3 April 2026. A day of 0
// means no date at all, whatever the other two fields hold.
struct Day {
  int day;
  int month;
  int year;
};

class RecurrenceExpansionTest : public ::testing::Test {
 protected:
  // Day 0 becomes Julian day 0 without asking the calendar. That is the value NextOccurrence
  // returns when there is no further date, so kNone can stand in the expected column like a real
  // date.
  JulianDay Jd(const Day& d) const { return d.day == 0 ? 0 : calendar_->DateToJulian(d.day, d.month, d.year); }
  // The tests compare dates as text, so that a failure prints two readable dates instead of two
  // seven-digit numbers. 0 is caught here because it names no day that could be formatted.
  std::string Text(JulianDay jd) const { return jd == 0 ? "none" : calendar_->DateText(jd); }

  // googletest builds a new fixture for each test, so each one starts with its own calendar.
  std::unique_ptr<HolidayCalendar> calendar_ = SmallHolidayCalendar();
};

struct OccurrenceCase {
  const char* name;
  RecurrenceRule rule;
  Day from;
  Day expected;  // day 0: no occurrence
};

// Weekdays count from Monday as 0 to Sunday as 6, the form MakeRule takes; std::chrono counts from
// Sunday, see ChronoWeekday.
constexpr int kMon = 0, kTue = 1, kWed = 2, kFri = 4, kSun = 6;
constexpr Day kNone{0, 0, 0};

// Each row is one step, and the result must lie after `from`. A positive monthly day goes to a
// later month even if this month's is still ahead: day 15 from 5 January gives 15 February. A
// negative day counts the current month while its date is still ahead: the last day every 2 months
// from 5 January takes January as the first month and gives 28 February. Yearly rules count the
// current year in the same way. Days a month lacks are pulled inside it: 31 becomes 30 April, and
// -36 becomes the 1st.
TEST_F(RecurrenceExpansionTest, NextOccurrenceOfEveryKind) {
  // clang-format off
  const OccurrenceCase cases[] = {
      // Kind 1 and 2.
      {"every 10 days, Sunday kept", MakeRule(kDaily, 10), {1, 1, 2026}, {11, 1, 2026}},
      {"daily, moved back over the weekend", MakeRule(kDaily, 1, 0, 0, kWorkingDayBefore), {9, 1, 2026}, {12, 1, 2026}},
      {"daily, skipping the weekend", MakeRule(kDaily, 1, 0, 0, kSkip), {2, 1, 2026}, {5, 1, 2026}},
      {"daily, skipping New Year", MakeRule(kDaily, 1, 0, 0, kSkip), {31, 12, 2025}, {2, 1, 2026}},
      {"every working day over Easter", MakeRule(kDailyWorkingDays, 1), {2, 4, 2026}, {7, 4, 2026}},
      {"every 3rd working day over Christmas", MakeRule(kDailyWorkingDays, 3), {23, 12, 2026}, {29, 12, 2026}},
      // Kind 3.
      {"day 31 in April", MakeRule(kMonthlyDate, 1, 31), {31, 3, 2026}, {30, 4, 2026}},
      {"day 31 in a common February", MakeRule(kMonthlyDate, 1, 31), {31, 1, 2026}, {28, 2, 2026}},
      {"day 31 in a leap February", MakeRule(kMonthlyDate, 1, 31), {31, 1, 2024}, {29, 2, 2024}},
      {"day 15 always advances the month", MakeRule(kMonthlyDate, 1, 15), {5, 1, 2026}, {15, 2, 2026}},
      {"every 3 months", MakeRule(kMonthlyDate, 3, 10), {10, 1, 2026}, {10, 4, 2026}},
      {"last day, still in this month", MakeRule(kMonthlyDate, 1, -1), {5, 1, 2026}, {31, 1, 2026}},
      {"last day, from the last day", MakeRule(kMonthlyDate, 1, -1), {31, 1, 2026}, {28, 2, 2026}},
      {"last day every 2 months counts this month", MakeRule(kMonthlyDate, 2, -1), {5, 1, 2026}, {28, 2, 2026}},
      {"day -36 is the 1st", MakeRule(kMonthlyDate, 1, -36), {5, 1, 2026}, {1, 2, 2026}},
      {"last day moved back onto the start: next month's",
       MakeRule(kMonthlyDate, 1, -1, 0, kWorkingDayBefore), {30, 1, 2026}, {27, 2, 2026}},
      // Kind 4.
      {"first working day after New Year", MakeRule(kMonthlyWorkingDay, 1, 1), {10, 12, 2025}, {2, 1, 2026}},
      {"last working day before a Saturday", MakeRule(kMonthlyWorkingDay, 1, -1), {10, 12, 2025}, {30, 1, 2026}},
      {"third working day over Easter", MakeRule(kMonthlyWorkingDay, 1, 3), {15, 3, 2026}, {7, 4, 2026}},
      {"25th working day of December: its last", MakeRule(kMonthlyWorkingDay, 1, 25), {10, 11, 2026}, {31, 12, 2026}},
      {"25th working day of a month ending on Sunday", MakeRule(kMonthlyWorkingDay, 1, 25), {10, 12, 2026},
       {29, 1, 2027}},
      {"25th from the end: the first working day", MakeRule(kMonthlyWorkingDay, 1, -25), {10, 12, 2025}, {2, 1, 2026}},
      // Kind 5.
      {"Wednesday of week 1", MakeRule(kMonthlyWeek, 1, 1, kWed), {10, 1, 2026}, {4, 2, 2026}},
      {"last week of a month ending on Wednesday", MakeRule(kMonthlyWeek, 1, -1, kMon), {10, 11, 2025},
       {22, 12, 2025}},
      {"last week of a month ending on Sunday", MakeRule(kMonthlyWeek, 1, -1, kSun), {10, 4, 2026}, {31, 5, 2026}},
      {"Sunday of a week 4 that runs into March", MakeRule(kMonthlyWeek, 1, 4, kSun), {10, 1, 2026}, {22, 2, 2026}},
      // Kind 6.
      {"5th Monday of a month with four", MakeRule(kMonthlyWeekday, 1, 5, kMon), {5, 1, 2026}, {23, 2, 2026}},
      {"5th Monday of a month with five", MakeRule(kMonthlyWeekday, 1, 5, kMon), {5, 2, 2026}, {30, 3, 2026}},
      {"last Monday", MakeRule(kMonthlyWeekday, 1, -1, kMon), {5, 1, 2026}, {23, 2, 2026}},
      {"last Friday", MakeRule(kMonthlyWeekday, 1, -1, kFri), {5, 1, 2026}, {27, 2, 2026}},
      {"second Tuesday", MakeRule(kMonthlyWeekday, 1, 2, kTue), {5, 1, 2026}, {10, 2, 2026}},
      // Kind 7.
      {"29 February into a common year", MakeRule(kYearly, 29, 2, 1), {29, 2, 2024}, {28, 2, 2025}},
      {"29 February, common to common", MakeRule(kYearly, 29, 2, 1), {28, 2, 2025}, {28, 2, 2026}},
      {"29 February, common to leap", MakeRule(kYearly, 29, 2, 1), {28, 2, 2027}, {29, 2, 2028}},
      {"29 February every 2 years stays in February", MakeRule(kYearly, 29, 2, 2), {1, 1, 2024}, {28, 2, 2025}},
      {"24 December later this year", MakeRule(kYearly, 24, 12, 1), {1, 1, 2026}, {24, 12, 2026}},
      {"24 December every 2 years", MakeRule(kYearly, 24, 12, 2), {24, 12, 2026}, {24, 12, 2028}},
      {"moved back before the start: next year's", MakeRule(kYearly, 24, 12, 1, kWorkingDayBefore), {23, 12, 2028},
       {24, 12, 2029}},
      // Kind 8, with every holiday handling on Good Friday.
      {"weekly Friday on Good Friday, kept", MakeRule(kWeekly, 1, kFri), {27, 3, 2026}, {3, 4, 2026}},
      {"weekly Friday on Good Friday, after", MakeRule(kWeekly, 1, kFri, 0, kWorkingDayAfter), {27, 3, 2026},
       {7, 4, 2026}},
      {"weekly Friday on Good Friday, before", MakeRule(kWeekly, 1, kFri, 0, kWorkingDayBefore), {27, 3, 2026},
       {2, 4, 2026}},
      {"weekly Friday on Good Friday, skipped", MakeRule(kWeekly, 1, kFri, 0, kSkip), {27, 3, 2026}, {10, 4, 2026}},
      {"every 2 weeks from a Wednesday", MakeRule(kWeekly, 2, kMon), {7, 1, 2026}, {26, 1, 2026}},
      // Kind 9.
      {"Friday the 13th", MakeRule(kDateAndWeekday, 13, kFri), {1, 1, 2026}, {13, 2, 2026}},
      {"Friday the 13th, next month again", MakeRule(kDateAndWeekday, 13, kFri), {13, 2, 2026}, {13, 3, 2026}},
      // Kind 10.
      {"2 days before Easter", MakeHolidayRule(MakeHoliday("", 'O', 0), -2), {1, 1, 2026}, {3, 4, 2026}},
      {"2 days before Easter, next year", MakeHolidayRule(MakeHoliday("", 'O', 0), -2), {3, 4, 2026}, {26, 3, 2027}},
      {"day after Christmas, kept", MakeHolidayRule(MakeHoliday("", 'D', 359), 1), {1, 1, 2026}, {26, 12, 2026}},
      {"day after Christmas, moved", MakeHolidayRule(MakeHoliday("", 'D', 359), 1, kWorkingDayAfter), {1, 1, 2026},
       {28, 12, 2026}},
      {"year limits of the holiday are ignored", MakeHolidayRule(MakeHoliday("", 'D', 100, true, 2030, 2031), 0),
       {1, 1, 2026}, {10, 4, 2026}},
      // The end of the valid range and rules that give no date.
      {"daily at the last day", MakeRule(kDaily, 1), {31, 12, 2399}, kNone},
      {"monthly in the last month", MakeRule(kMonthlyDate, 1, 31), {15, 12, 2399}, kNone},
      {"working day in the last month", MakeRule(kMonthlyWorkingDay, 1, 1), {15, 12, 2399}, kNone},
      {"weekly at the end", MakeRule(kWeekly, 1, kFri), {30, 12, 2399}, kNone},
      {"yearly in the last year", MakeRule(kYearly, 24, 12, 1), {25, 12, 2399}, kNone},
      {"holiday in the last year", MakeHolidayRule(MakeHoliday("", 'O', 0), 0), {1, 6, 2399}, kNone},
      {"no recurrence", MakeRule(kNoRecurrence, 1), {1, 1, 2026}, kNone},
      {"interval 0 (would never end)", MakeRule(kDaily, 0), {1, 1, 2026}, kNone},
      {"negative interval", MakeRule(kDailyWorkingDays, -2), {1, 1, 2026}, kNone},
      {"weekday 7", MakeRule(kWeekly, 1, 7), {1, 1, 2026}, kNone},
      {"weekday -1", MakeRule(kMonthlyWeekday, 1, 1, -1), {1, 1, 2026}, kNone},
      {"month 13", MakeRule(kYearly, 1, 13, 1), {1, 1, 2026}, kNone},
      // A yearly day above 31 (a file from elsewhere) is lowered until it exists, as for kind 3.
      {"yearly day 40 in April", MakeRule(kYearly, 40, 4, 1), {1, 1, 2026}, {30, 4, 2026}},
      {"yearly day 40 in February, leap year", MakeRule(kYearly, 40, 2, 1), {1, 1, 2028}, {29, 2, 2028}},
      {"yearly day 40 from its own date", MakeRule(kYearly, 40, 4, 1), {30, 4, 2026}, {30, 4, 2027}},
      {"kind 11", MakeRule(11, 1), {1, 1, 2026}, kNone},
  };
  // clang-format on
  for (const OccurrenceCase& c : cases) {
    // Rows are independent, and EXPECT keeps going after a mismatch, so one run lists every wrong
    // row by its name.
    EXPECT_EQ(Text(NextOccurrence(Jd(c.from), c.rule, *calendar_)), Text(Jd(c.expected))) << c.name;
  }
  // 0 is also the result for no date, so stepping a finished series once more leaves it finished.
  EXPECT_EQ(NextOccurrence(0, MakeRule(kDaily, 1), *calendar_), 0) << "invalid start";
}

// Moving looks for the nearest working day in the given direction and must not leave the
// calendar's range. 10 January 2026 is a Saturday, so it goes to Monday the 12th or Friday the
// 9th.
TEST_F(RecurrenceExpansionTest, MoveToWorkingDayStopsAtTheEndOfTheRange) {
  const JulianDay saturday = Jd({10, 1, 2026});
  EXPECT_EQ(MoveToWorkingDay(saturday, kKeep, *calendar_), saturday);
  EXPECT_EQ(Text(MoveToWorkingDay(saturday, kWorkingDayAfter, *calendar_)), Text(Jd({12, 1, 2026})));
  EXPECT_EQ(Text(MoveToWorkingDay(saturday, kWorkingDayBefore, *calendar_)), Text(Jd({9, 1, 2026})));
  // Day 365 of a common year is 31 December, and 2399 is a common year. The last valid day thereby
  // becomes a holiday, although it is a Friday.
  auto last_day_free = MakeCalendar({MakeHoliday("Silvester", 'D', 365)});
  const JulianDay last = CalendarSystem::kLastJulianDay;
  // No later day exists to move to, so the free day itself comes back instead of 0 or a number
  // past the range.
  EXPECT_EQ(MoveToWorkingDay(last, kWorkingDayAfter, *last_day_free), last);
  // Moving back still works at the edge: Thursday 30 December 2399 is a working day.
  EXPECT_EQ(MoveToWorkingDay(last, kWorkingDayBefore, *last_day_free), last - 1);
}

TEST_F(RecurrenceExpansionTest, PreviewListsTenDatesWithWeekdayAndHoliday) {
  // The rule's count is 2, yet ten lines are expected below: the preview shows how the rule runs
  // on and does not stop at the count.
  RecurrenceRule weekly = MakeRule(kWeekly, 1, kFri, 0, kKeep, 2);
  const std::vector<std::string> lines = RecurrencePreviewLines(Jd({27, 3, 2026}), weekly, *calendar_);
  ASSERT_EQ(lines.size(), 10u);
  // The start, Friday 27 March, is not listed itself. Days and months below 10 are padded with a
  // blank so the lines align, and a holiday's name follows the weekday in a second pair of
  // brackets.
  EXPECT_EQ(lines[0], " 3. 4. 2026 (Freitag) (Karfreitag)");
  EXPECT_EQ(lines[1], "10. 4. 2026 (Freitag)");
  // Nine weeks after the first line: 3 April plus 63 days is 5 June.
  EXPECT_EQ(lines[9], " 5. 6. 2026 (Freitag)");
  // Listed-only holidays are named too.
  EXPECT_EQ(RecurrencePreviewLines(Jd({1, 1, 2026}), MakeRule(kYearly, 24, 12, 1), *calendar_)[0],
            "24.12. 2026 (Donnerstag) (Heiligabend)");

  // 10 December 2399 is a Friday, so only the 17th, 24th and 31st are left before the range ends.
  const std::vector<std::string> at_end = RecurrencePreviewLines(Jd({10, 12, 2399}), weekly, *calendar_);
  EXPECT_EQ(at_end[2], "31.12. 2399 (Freitag)");
  // The list keeps its ten lines when the dates run out; the rest hold the error text, so a caller
  // can index all ten.
  for (int i = 3; i < 10; ++i) EXPECT_EQ(at_end[i], "Fehler!");
}

// Weekly on Friday, moved to the working day after: Good Friday 2026 (3 April) goes over Easter
// to Tuesday 7 April; the series goes on with the Friday after Good Friday, not a week later.
TEST_F(RecurrenceExpansionTest, ASeriesContinuesFromTheDateItsRuleGaveNotFromTheMovedOne) {
  // Stepping from the moved Tuesday 7 April would lose a week. A weekly step from a day off the
  // rule's weekday adds its whole weeks before looking for the weekday, as in the table above,
  // where every 2 weeks on Monday from Wednesday 7 January gives 26 January. From 7 April that
  // leads to 17 April instead of the 10th.
  const RecurrenceRule friday = MakeRule(kWeekly, 1, kFri, 0, kWorkingDayAfter);
  // A SeriesDate carries two days: `unmoved`, which the rule gave and the next step starts from,
  // and `date`, which is left after the holiday handling.
  const SeriesDate moved = NextInSeries(SeriesDateOf(Jd({27, 3, 2026}), friday, *calendar_), friday, *calendar_);
  EXPECT_EQ(Text(moved.unmoved), Text(Jd({3, 4, 2026})));
  EXPECT_EQ(Text(moved.date), Text(Jd({7, 4, 2026})));
  EXPECT_EQ(Text(NextInSeries(moved, friday, *calendar_).date), Text(Jd({10, 4, 2026})));
  // A copy stored on that Tuesday (as in a file) finds its Good Friday again.
  const SeriesDate stored = SeriesDateOf(Jd({7, 4, 2026}), friday, *calendar_);
  // Only the moved day is known here, so SeriesDateOf has to work back to a rule date whose move
  // ends on that day.
  EXPECT_EQ(Text(stored.unmoved), Text(Jd({3, 4, 2026})));
  EXPECT_EQ(Text(NextInSeries(stored, friday, *calendar_).date), Text(Jd({10, 4, 2026})));

  // `stored` is a date as saved, after any move, and `next` is the following date, again after its
  // move. For the first Friday of the month, 7 April stands for 3 April; the next one, 1 May 2026,
  // is a holiday, so Monday 4 May is expected.
  struct Case {
    const char* name;
    RecurrenceRule rule;
    Day stored;
    Day next;
  };
  // clang-format off
  const Case cases[] = {
      // Monthly on the 3rd, moved back: 3 April 2026 (Good Friday) went to Thursday 2 April; 3 May
      // is a Sunday and 1 May a holiday.
      {"monthly, moved back", MakeRule(kMonthlyDate, 1, 3, 0, kWorkingDayBefore), {2, 4, 2026}, {30, 4, 2026}},
      {"monthly weekday, moved on", MakeRule(kMonthlyWeekday, 1, 1, kFri, kWorkingDayAfter), {7, 4, 2026},
       {4, 5, 2026}},
      {"yearly on Christmas Day", MakeRule(kYearly, 25, 12, 1, kWorkingDayAfter), {28, 12, 2026}, {27, 12, 2027}},
      // The 3rd falling on a Friday: 3 April 2026 went to Tuesday 7 April; next in July 2026.
      {"day 3 on a Friday", MakeRule(kDateAndWeekday, 3, kFri, 0, kWorkingDayAfter), {7, 4, 2026}, {3, 7, 2026}},
      // Good Friday 2027 goes over Easter to Tuesday too.
      {"two days before Easter", MakeHolidayRule(MakeHoliday("", 'O', 0), -2, kWorkingDayAfter), {7, 4, 2026},
       {30, 3, 2027}},
      // A stored date that is a date of the rule itself continues from itself.
      {"unmoved Friday", MakeRule(kWeekly, 1, kFri, 0, kWorkingDayAfter), {10, 4, 2026}, {17, 4, 2026}},
      // Every 7 days counts from the date before; which day was moved cannot be told.
      {"every 7 days from the moved date", MakeRule(kDaily, 7, 0, 0, kWorkingDayAfter), {7, 4, 2026},
       {14, 4, 2026}},
      {"skipped dates are never moved", MakeRule(kWeekly, 1, kFri, 0, kSkip), {27, 3, 2026}, {10, 4, 2026}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Recovers the unmoved date and then steps once; a wrong recovery shows up as a wrong next
    // date.
    EXPECT_EQ(Text(NextInSeries(SeriesDateOf(Jd(c.stored), c.rule, *calendar_), c.rule, *calendar_).date),
              Text(Jd(c.next)))
        << c.name;
  }
}

// --- Comparison with an independent computation ---------------------------------------------
//
// iCalendar-style rules (FREQ, INTERVAL, BYMONTHDAY, BYDAY, BYMONTH) expanded with the standard
// library's calendar types, against NextOccurrence with holiday handling 0 over ten years.

namespace chr = std::chrono;

// Shift between the two day counts: std::chrono's sys_days has day 0 here, while the planner uses
// Julian day numbers.
constexpr JulianDay kUnixEpochJulianDay = 2440588;  // 1 January 1970

// 2 January 1970 has a count of 1 in sys_days and so becomes 2440589.
JulianDay FromSys(chr::sys_days day) {
  return static_cast<JulianDay>(day.time_since_epoch().count()) + kUnixEpochJulianDay;
}
// chr::weekday takes 0 for Sunday, so the Monday-first number moves up by one and wraps: Monday 0
// becomes 1, and Sunday 6 becomes 7 % 7 = 0.
chr::weekday ChronoWeekday(int monday_first) { return chr::weekday{static_cast<unsigned>((monday_first + 1) % 7)}; }

// The tests fill this by position, so the order of the members matters. In the fields with a
// default, 0 means not set, except for the weekday, where it is Monday.
struct ICalRule {
  enum Freq { kDailyFreq, kWeeklyFreq, kMonthlyFreq, kYearlyFreq } freq;
  int interval;
  int by_month_day = 0;    // MONTHLY/YEARLY BYMONTHDAY; negative from the end
  int by_day_ordinal = 0;  // MONTHLY BYDAY=<ordinal><weekday>
  int by_day_weekday = 0;  // Monday first
  int by_month = 0;        // YEARLY BYMONTH
};

// The day of `ym` the rule names.
chr::sys_days DayInMonth(const ICalRule& rule, chr::year_month ym) {
  // A weekday ordinal wins over a day of the month. The callers use 1 to 4, which every month has;
  // a fifth weekday may be missing.
  if (rule.by_day_ordinal > 0) {
    return chr::sys_days{ym / ChronoWeekday(rule.by_day_weekday)[static_cast<unsigned>(rule.by_day_ordinal)]};
  }
  if (rule.by_day_ordinal < 0) {
    const chr::sys_days last{ym / ChronoWeekday(rule.by_day_weekday)[chr::last]};
    // -1 is the last such weekday itself and takes off nothing; -2 takes off 7 * (2 - 1) = 7 days.
    return last - chr::days{7 * (-rule.by_day_ordinal - 1)};
  }
  // The callers stay at 28 or below for monthly rules, so the day exists in every month.
  if (rule.by_month_day > 0) return chr::sys_days{ym / chr::day{static_cast<unsigned>(rule.by_month_day)}};
  // Counts back from the last day: -1 takes off 0 days, and -5 takes off 4, which gives 27
  // January.
  return chr::sys_days{ym / chr::last} - chr::days{-rule.by_month_day - 1};
}

// The occurrences after `start` (itself the first) up to `end`.
std::vector<JulianDay> ICalExpand(const ICalRule& rule, chr::sys_days start, chr::sys_days end) {
  std::vector<JulianDay> dates;
  // Every date is worked out from the start plus k intervals, not from the date before it, so an
  // error in one step cannot carry into the next.
  const chr::year_month_day first{start};
  // k begins at 1 because `start` counts as the first occurrence and is not returned. The only way
  // out is a day past `end`, so the interval must be positive.
  for (int k = 1;; ++k) {
    chr::sys_days day;
    switch (rule.freq) {
      case ICalRule::kDailyFreq: day = start + chr::days{k * rule.interval}; break;
      case ICalRule::kWeeklyFreq: day = start + chr::days{7 * k * rule.interval}; break;
      case ICalRule::kMonthlyFreq:
        // Adding months to a year_month carries into the year: January 2026 plus 14 months is
        // March 2027.
        day = DayInMonth(rule, chr::year_month{first.year(), first.month()} + chr::months{k * rule.interval});
        break;
      case ICalRule::kYearlyFreq:
        day = chr::sys_days{(first.year() + chr::years{k * rule.interval}) /
                            chr::month{static_cast<unsigned>(rule.by_month)} /
                            chr::day{static_cast<unsigned>(rule.by_month_day)}};
        break;
    }
    // `end` itself still belongs to the result, as in PlannerExpand.
    if (day > end) return dates;
    dates.push_back(FromSys(day));
  }
}

std::vector<JulianDay> PlannerExpand(const RecurrenceRule& rule, JulianDay start, JulianDay end,
                                     const CalendarSystem& calendar) {
  std::vector<JulianDay> dates;
  // Each result is the start of the next step, so unlike ICalExpand an error here would carry on
  // through the series. Test for 0 first: it is below `end` and would otherwise be taken as a
  // date.
  for (JulianDay day = NextOccurrence(start, rule, calendar); day != 0 && day <= end;
       day = NextOccurrence(day, rule, calendar)) {
    dates.push_back(day);
  }
  return dates;
}

// Both sides start on a date that is itself an occurrence. Otherwise the planner's rule of
// counting the current month or year while its date is still ahead would shift its series against
// the other one.
TEST_F(RecurrenceExpansionTest, AgreesWithAnIndependentICalendarExpansionOverTenYears) {
  const chr::sys_days begin{chr::year{2026} / chr::January / 1};
  const chr::sys_days end{chr::year{2035} / chr::December / 31};
  int series = 0;
  auto compare = [&](const RecurrenceRule& rule, const ICalRule& ical, chr::sys_days start) {
    ++series;
    const std::vector<JulianDay> expected = ICalExpand(ical, start, end);
    // Keeps a series from passing with almost nothing to compare. The shortest ones are yearly
    // with interval 3: 2029, 2032 and 2035 make three dates. ASSERT leaves only the lambda, so the
    // other series still run.
    ASSERT_GT(expected.size(), 2u);
    ASSERT_EQ(PlannerExpand(rule, FromSys(start), FromSys(end), *calendar_), expected)
        << cp437::ToUtf8(RecurrenceDescription(rule, calendar_.get())) << " from " << Text(FromSys(start));
  };
  for (int interval : {1, 2, 7, 30, 100}) {
    for (int offset : {0, 3}) {
      compare(MakeRule(kDaily, interval), {ICalRule::kDailyFreq, interval}, begin + chr::days{offset});
    }
  }
  for (int interval : {1, 2, 5}) {
    // Days 29 to 31 are left out because the planner lowers them to the last day of a shorter
    // month, which DayInMonth does not do.
    for (int day : {1, 13, 28, -1, -5, -28}) {
      ICalRule ical{ICalRule::kMonthlyFreq, interval, day};
      // The start is the January date of the same rule, for -5 the 27th.
      compare(MakeRule(kMonthlyDate, interval, day), ical, DayInMonth(ical, chr::year{2026} / chr::January));
    }
  }
  for (int interval : {1, 3}) {
    // Ordinal 5 is left out: in a month with only four such weekdays the planner takes the last
    // one, and the plain calendar types do not.
    for (int ordinal : {1, 2, 3, 4, -1, -2, -4}) {
      for (int weekday = 0; weekday < 7; ++weekday) {
        ICalRule ical{ICalRule::kMonthlyFreq, interval, 0, ordinal, weekday};
        compare(MakeRule(kMonthlyWeekday, interval, ordinal, weekday), ical,
                DayInMonth(ical, chr::year{2026} / chr::January));
      }
    }
  }
  for (int interval : {1, 2, 3}) {
    // 29 February is missing on purpose, since the planner gives 28 February in common years and
    // ICalExpand has no such step.
    for (auto [day, month] : {std::pair{1, 1}, {24, 12}, {31, 12}, {15, 6}, {28, 2}, {31, 3}}) {
      // The two zeros skip the weekday fields to reach the month. Note that MakeRule takes a
      // yearly interval as its last parameter, behind day and month.
      ICalRule ical{ICalRule::kYearlyFreq, interval, day, 0, 0, month};
      compare(MakeRule(kYearly, day, month, interval), ical,
              chr::sys_days{chr::year{2026} / chr::month{static_cast<unsigned>(month)} /
                            chr::day{static_cast<unsigned>(day)}});
    }
  }
  for (int interval : {1, 2, 4}) {
    for (int weekday = 0; weekday < 7; ++weekday) {
      // Subtracting chrono weekdays gives 0 to 6 days and never a negative number. 1 January 2026
      // is a Thursday, so Monday is 4 days on, 5 January.
      const chr::sys_days start =
          begin + (ChronoWeekday(weekday) - chr::weekday{begin});  // the first such weekday of 2026
      compare(MakeRule(kWeekly, interval, weekday), {ICalRule::kWeeklyFreq, interval}, start);
    }
  }
  // Daily 5 * 2, monthly day 3 * 6, monthly weekday 2 * 7 * 7, yearly 3 * 6 and weekly 3 * 7.
  // Changing a list above means changing its number here; a loop that silently stopped running
  // would show.
  EXPECT_EQ(series, 10 + 18 + 98 + 18 + 21);
}

// --- Arbitrary rule bytes -----------------------------------------------------------------------

TEST_F(RecurrenceExpansionTest, ArbitraryRulesEndWithADateAfterTheStartOrNone) {
  // The fixed seed repeats the same rules on each run, so a failure can be reproduced.
  std::mt19937 random(20261216);
  // Mostly values at or next to a limit, such as -36, 31 and 999, along with both ends of a 16-bit
  // parameter.
  const int values[] = {-32768, -999, -36, -5, -4, -1, 0, 1, 2, 4, 5, 6, 7, 12, 13, 29, 31, 36, 99, 999, 32767};
  auto pick = [&] { return values[random() % std::size(values)]; };
  // Besides ordinary days this holds both ends of the range, 0, and the first day past the end,
  // which is no valid start.
  const JulianDay starts[] = {0, CalendarSystem::kFirstJulianDay, Jd({28, 2, 2026}), Jd({31, 12, 2399}),
                              CalendarSystem::kLastJulianDay + 1};
  for (int i = 0; i < 3000; ++i) {
    RecurrenceRuleBytes bytes;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    RecurrenceRule rule(bytes);
    // 0 to 11, so that no recurrence and the unknown kind 11 come up too.
    rule.SetKind(static_cast<int>(random() % 12));
    rule.SetHandling(static_cast<int>(random() % 5) - 1);
    // A holiday rule keeps its random bytes, because the parameters share storage with the copied
    // holiday: SetParameter3 writes bytes 10 and 11, and byte 11 holds the holiday's kind.
    if (rule.Kind() != kHolidayRelative) {
      rule.SetParameter1(pick());
      rule.SetParameter2(pick());
      rule.SetParameter3(pick());
    }
    const JulianDay from = random() % 2 ? starts[random() % std::size(starts)]
                                        : Jd({1, 1, 2026}) + static_cast<JulianDay>(random() % 4000);
    const JulianDay next = NextOccurrence(from, rule, *calendar_);
    // No date is a fair answer to a senseless rule. What must hold is that a date lies after the
    // start, or a caller looping over the series would never finish.
    if (next != 0) {
      EXPECT_GT(next, from);
      EXPECT_TRUE(calendar_->IsJulianDayValid(next));
    }
    // The length limit has to hold for arbitrary parameters too, with weekday and holiday names
    // from a calendar or without one.
    EXPECT_LE(RecurrenceDescription(rule, random() % 2 ? calendar_.get() : nullptr).size(), 255u);
  }
}

}  // namespace
