/*
 * Checks the figures worked out for a date against fixed values: working-day counts, distances,
 * year numbers and the six lines of text that combine them. Most tests share one calendar whose
 * weekend and holidays decide the counts, so a change to its list shifts expected numbers in
 * several places. Tests that compare moon times set the time zone to UTC first, since the printed
 * times depend on it.
 */
#include "planner/calendar/calendar_info.h"

#include <gtest/gtest.h>

#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/time_zone.h"

using namespace text_literals;

namespace {

class CalendarInfoTest : public ::testing::Test {
 protected:
  // The numbers are days of a common year: 359 is 25 December. In a leap year they have to move on
  // by one, or 1992 would lose Thursday 24 December too and count 259 working days, not 260.
  std::unique_ptr<HolidayCalendar> calendar_ = MakeCalendar({
      MakeHoliday("Neujahr", 'D', 1),
      MakeHoliday("1. Weihnachtstag", 'D', 359),
      MakeHoliday("2. Weihnachtstag", 'D', 360),
      MakeHoliday("Heilige Drei K\x94nige", 'D', 6, false),
  });
  JulianDay Jd(int day, int month, int year) const { return calendar_->DateToJulian(day, month, year); }
};

TEST_F(CalendarInfoTest, WorkingDaysOfMonthAndYear) {
  struct Case {
    int day, month, year;
    int of_month, of_year;
  };
  // A Sunday gets 0 as working day of the month but keeps the count so far for the year: 5 January
  // 1992 gives 0 and 2.
  const Case cases[] = {
      {1, 1, 1992, 0, 0},       // Wednesday, Neujahr
      {2, 1, 1992, 1, 1},       // Thursday
      {5, 1, 1992, 0, 2},       // Sunday: up to the Friday before
      {6, 1, 1992, 3, 3},       // an inactive holiday counts as a working day
      {8, 1, 1991, 5, 5},       // Tuesday; 1.1.1991 was a Tuesday
      {3, 2, 1992, 1, 23},      // 22 working days in January 1992
      {31, 12, 1992, 22, 260},  // Thursday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkingDayOfMonth(*calendar_, c.day, c.month, c.year), c.of_month) << c.day << "." << c.month;
    EXPECT_EQ(WorkingDayOfYear(*calendar_, c.day, c.month, c.year), c.of_year) << c.day << "." << c.month;
  }
}

// The dates may come in either order; the earlier day is left out of the count and the later one
// is included. In the second span both ends are Neujahr, so the totals of the three years add up
// exactly.
TEST_F(CalendarInfoTest, DateDistance) {
  DateDistance distance;
  // From Friday 27.12.1991 to Monday 6.1.1992: 30.12., 31.12., 2.1., 3.1. and 6.1.
  ASSERT_TRUE(CalculateDateDistance(*calendar_, Jd(6, 1, 1992), Jd(27, 12, 1991), &distance));
  EXPECT_EQ(distance.days, 10);
  EXPECT_EQ(distance.working_days, 5);
  EXPECT_EQ(distance.weeks, 1);
  ASSERT_TRUE(CalculateDateDistance(*calendar_, Jd(1, 1, 1990), Jd(1, 1, 1993), &distance));
  EXPECT_EQ(distance.working_days, WorkingDayOfYear(*calendar_, 31, 12, 1990) +
                                       WorkingDayOfYear(*calendar_, 31, 12, 1991) +
                                       WorkingDayOfYear(*calendar_, 31, 12, 1992));
  EXPECT_FALSE(CalculateDateDistance(*calendar_, Jd(1, 1, 1992), CalendarSystem::kLastJulianDay + 1, &distance));
}

// The result is the Julian calendar year plus 4713: 1991 + 4713 = 6704.
TEST_F(CalendarInfoTest, JulianPeriodYear) {
  EXPECT_EQ(JulianPeriodYear(2448623), 6704);  // Julian years: 1.1.1992 is 19.12.1991 there
  EXPECT_EQ(JulianPeriodYear(CalendarSystem::kFirstJulianDay), 6294);
  EXPECT_EQ(JulianPeriodYear(CalendarSystem::kLastJulianDay), 7112);
}

TEST_F(CalendarInfoTest, SixLinesOfADate) {
  const TimeZone utc("UTC0");
  const auto lines = CalendarInfoLines(*calendar_, Jd(1, 1, 1992));
  EXPECT_EQ(lines[0], " ~Mittwoch,  1. 1. 1992~ (Neujahr)");
  EXPECT_EQ(lines[1], " ~VM: ~19. 1. 1992, 21:28");
  EXPECT_EQ(lines[2], " ~NM: ~ 4. 1. 1992, 23:10");
  EXPECT_EQ(lines[3], " ~  1.~ Tag d.J.,  ~ 0.~ Wt.d.M.,  ~  0.~ Wt.d.J.");
  EXPECT_EQ(lines[4], "  1.~ Woche  ~Schaltjahr  ~I: ~14  ~GZ: ~17");
  EXPECT_EQ(lines[5], " ~Jul. Tag: ~2448623   ~Jul. Jahr: ~6704");

  const auto later = CalendarInfoLines(*calendar_, Jd(8, 1, 1991));
  EXPECT_EQ(later[0], " ~Dienstag,  8. 1. 1991~ (kein Feiertag)");
  EXPECT_EQ(later[3], " ~  8.~ Tag d.J.,  ~ 5.~ Wt.d.M.,  ~  5.~ Wt.d.J.");
  EXPECT_EQ(later[4], "  2.~ Woche  ~kein Schaltjahr  ~I: ~13  ~GZ: ~16");
}

// A second full moon is appended to the same line; only its length is checked, while the first is
// compared to the minute. A calendar of kind E leaves out the GZ part.
TEST_F(CalendarInfoTest, MonthsWithTwoPhasesOfAKindAndTheSubstituteKind) {
  const TimeZone utc("UTC0");
  // Two full moons in May 2026 (1 May and 31 May).
  const auto lines = CalendarInfoLines(*calendar_, Jd(10, 5, 2026));
  EXPECT_EQ(lines[1].substr(0, 26), " ~VM: ~ 1. 5. 2026, 17:23,") << lines[1];
  EXPECT_EQ(lines[1].size(), std::string(" ~VM: ~ 1. 5. 2026, 17:23, 31. 5. 2026, 08:45").size()) << lines[1];
  const auto substitute = MakeCalendar({}, 'E');
  EXPECT_EQ(CalendarInfoLines(*substitute, Jd(8, 1, 1991))[4], "  2.~ Woche  ~kein Schaltjahr  ~I: ~13");
}

TEST_F(CalendarInfoTest, DatesOutsideTheRange) {
  const auto lines = CalendarInfoLines(*calendar_, CalendarSystem::kFirstJulianDay - 1);
  EXPECT_EQ(lines[2], "Datum außerhalb des Geltungsbereichs!"_cp.str());
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[5], "");
}

}  // namespace
