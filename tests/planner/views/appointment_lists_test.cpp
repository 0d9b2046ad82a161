/*
 * Checks how an appointment list gets from a date to the lines it shows. PeriodOf turns a date and
 * a period kind into a first and a last day, and PeriodText words that period for the title.
 * FillList and FillSearchList read the store into an AppointmentSet, which keeps the filter it was
 * filled with. NextPeriod, BelongsInList and ListLine then go by what the set holds, so their
 * tests build or fill a set first.
 */
#include "planner/views/appointment_lists.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "planner/appointments/text_search.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/planner/store/file_store_fixture.h"

namespace {

class AppointmentLists : public FileStoreTest {
 protected:
  JulianDay Date(int day, int month, int year) const { return calendar_.DateToJulian(day, month, year); }
  // The separator has no blank after the dash because DateText pads a one-digit day with one: " 5.
  // 1. 2026 -11. 1. 2026", but "29.12. 2025 - 4. 1. 2026".
  std::string Text(const ListPeriod& period) const {
    return calendar_.DateText(period.first) + " -" + calendar_.DateText(period.last);
  }

  HolidayCalendar calendar_{GermanImage(), "G_KAL.GK3"};
};

TEST_F(AppointmentLists, PeriodsAndTheirTexts) {
  struct Case {
    JulianDay date;
    int kind;
    const char* period;
    const char* text;
  };
  // The three week cases stand on both sides of a week's edge: Sunday the 11th still belongs to
  // the week of the 5th, Monday the 12th opens the next one. It is already week 2, since 1 January
  // 2026 is a Thursday and its week began on 29 December.
  const Case cases[] = {
      {Date(7, 1, 2026), kPeriodDay, " 7. 1. 2026 - 7. 1. 2026", "Tag ( 7. 1. 2026)"},
      // A Wednesday: Monday to Sunday of its week.
      {Date(7, 1, 2026), kPeriodWeek, " 5. 1. 2026 -11. 1. 2026", "2. Woche"},
      {Date(11, 1, 2026), kPeriodWeek, " 5. 1. 2026 -11. 1. 2026", "2. Woche"},
      {Date(12, 1, 2026), kPeriodWeek, "12. 1. 2026 -18. 1. 2026", "3. Woche"},
      // February of a leap year has 29 days.
      {Date(10, 2, 2024), kPeriodMonth, " 1. 2. 2024 -29. 2. 2024", "Februar"},
      {Date(10, 2, 2026), kPeriodMonth, " 1. 2. 2026 -28. 2. 2026", "Februar"},
  };
  for (const Case& c : cases) {
    const auto period = PeriodOf(calendar_, c.date, c.kind);
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(Text(*period), c.period);
    EXPECT_EQ(PeriodText(calendar_, *period, c.kind), c.text);
  }
  // The whole period does not depend on the date given, here 17. It runs from 0 to the largest
  // 32-bit number, so comparing a date with both ends needs no special case.
  EXPECT_EQ(PeriodOf(calendar_, 17, kPeriodAll), (ListPeriod{0, 2147483647}));
  EXPECT_EQ(PeriodText(calendar_, {0, 2147483647}, kPeriodAll), "Gesamt");
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(AppointmentLists, ADateOutsideTheCalendarIsTodayAndAPeriodPastItsEndIsRefused) {
  const auto today = PeriodOf(calendar_, CalendarSystem::kLastJulianDay + 1, kPeriodDay);
  ASSERT_TRUE(today.has_value());
  EXPECT_EQ(today->first, calendar_.TodayJulian());
  // The week of 31 December 2399 (a Friday) runs into 2400.
  EXPECT_FALSE(PeriodOf(calendar_, CalendarSystem::kLastJulianDay, kPeriodWeek).has_value());
  // One message for two calls: the date past the end was replaced by today silently, and just the
  // refused week is reported.
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"Kalendarium für gewählten Zeitraum ungültig!"});
}

TEST_F(AppointmentLists, StepsGoToTheNeighbouringPeriod) {
  AppointmentSet set;
  set.period_kind = kPeriodWeek;
  set.date_from = Date(5, 1, 2026);
  set.date_to = Date(11, 1, 2026);
  // Forward, the day after 11 January lies in the week of the 12th to the 18th. Back, the day
  // before 5 January lies in a week that began in the old year.
  EXPECT_EQ(Text(*NextPeriod(calendar_, set, true)), "12. 1. 2026 -18. 1. 2026");
  EXPECT_EQ(Text(*NextPeriod(calendar_, set, false)), "29.12. 2025 - 4. 1. 2026");
  // A day list on the calendar's last day steps to today.
  set.period_kind = kPeriodDay;
  // The day after the last one is outside the calendar, and PeriodOf answers such a date with
  // today.
  set.date_from = set.date_to = CalendarSystem::kLastJulianDay;
  EXPECT_EQ(NextPeriod(calendar_, set, true)->first, calendar_.TodayJulian());
  // A list of every date has no period beside it: both steps keep it (its end is the largest date).
  const ListPeriod all = *PeriodOf(calendar_, 0, kPeriodAll);
  set.period_kind = kPeriodAll;
  set.date_from = all.first;
  set.date_to = all.last;
  // A step to the day after the end would overflow here: 2147483647 + 1 does not fit a 32-bit day.
  EXPECT_EQ(NextPeriod(calendar_, set, true), all);
  EXPECT_EQ(NextPeriod(calendar_, set, false), all);
  // A set without an end (a search list) steps to today.
  AppointmentSet search;
  EXPECT_EQ(NextPeriod(calendar_, search, true)->first, calendar_.TodayJulian());
}

TEST_F(AppointmentLists, Titles) {
  EXPECT_EQ(ListTitle("Gesamt", "Gesamt"), "Gesamt - Gesamt");
  EXPECT_EQ(SearchTitle("Meier"), "Gesamt - \"Meier\"");
  EXPECT_EQ(SearchTitle("12345678901234567890"), "Gesamt - \"12345678901234567890\"");
  // Twenty characters still fit whole. These 25 are cut to 17, which with the three dots makes 20
  // again.
  EXPECT_EQ(SearchTitle("1234567890123456789012345"), "Gesamt - \"12345678901234567...\"");
  // The new period text replaces what stands before " - "; the group name behind it is kept.
  EXPECT_EQ(SteppedTitle("3. Woche", "2. Woche - Labor"), "3. Woche - Labor");
}

TEST_F(AppointmentLists, FillingByGroupAndBySearch) {
  // The arguments are area, date, start in minutes, duration, text and department. The three
  // differ so that each filter below drops something else.
  Store(MakeAppointment(1, kMonday, 600, 30, "Meier", 5));
  Store(MakeAppointment(2, kMonday, 480, 30, "Eier", 6));
  Store(MakeAppointment(1, kMonday + 7, 480, 30, "Mayer", 5));
  AppointmentSet set;
  ASSERT_TRUE(FillList(*store_, &set, kGroupDepartment, 5, {kMonday, kMonday + 6}));
  EXPECT_EQ(Texts(set), std::vector<std::string>{"Meier"});
  EXPECT_EQ(GroupOf(set), kGroupDepartment);
  EXPECT_EQ(GroupNumberOf(set), 5);
  // The same set is filled again and again: each filling replaces the lines, the group and the
  // number of the one before.
  ASSERT_TRUE(FillList(*store_, &set, kGroupArea, 1, {0, 2147483647}));
  EXPECT_EQ(Texts(set), (std::vector<std::string>{"Meier", "Mayer"}));
  EXPECT_EQ(GroupOf(set), kGroupArea);
  EXPECT_EQ(GroupNumberOf(set), 1);
  // The order is by start time, not by storing: 480 (8:00) comes before 600 (10:00).
  ASSERT_TRUE(FillList(*store_, &set, kGroupAll, 0, {kMonday, kMonday}));
  EXPECT_EQ(Texts(set), (std::vector<std::string>{"Eier", "Meier"}));
  AppointmentSet found;
  // "Meier" is found too, so the ^ does not tie the match to the start of the text. "Mayer" has no
  // "eier" in it.
  ASSERT_TRUE(FillSearchList(*store_, "^eier", true, &found));
  EXPECT_EQ(Texts(found), (std::vector<std::string>{"Eier", "Meier"}));
  EXPECT_EQ(found.period_kind, kPeriodAll);
  EXPECT_EQ(found.query_kind, QueryKind::kDate);
}

TEST_F(AppointmentLists, AStoredAppointmentBelongsByFilterAndPattern) {
  AppointmentSet set;
  // The store is empty, yet the filling succeeds and leaves its filter in the set: area 1, Monday
  // only. The next three checks vary area and date, the last two just the text.
  ASSERT_TRUE(FillList(*store_, &set, kGroupArea, 1, {kMonday, kMonday}));
  EXPECT_TRUE(BelongsInList(set, "", false, MakeAppointment(1, kMonday, 480, 30, "x")));
  EXPECT_FALSE(BelongsInList(set, "", false, MakeAppointment(2, kMonday, 480, 30, "x")));
  EXPECT_FALSE(BelongsInList(set, "", false, MakeAppointment(1, kMonday + 1, 480, 30, "x")));
  // The # covers more than one letter: in "Mayer" it stands for "ay". "Mai" lacks the "er" and
  // fails although area and date fit.
  const std::string pattern = CompilePattern("m#er", true);
  EXPECT_TRUE(BelongsInList(set, pattern, true, MakeAppointment(1, kMonday, 480, 30, "Mayer")));
  EXPECT_FALSE(BelongsInList(set, pattern, true, MakeAppointment(1, kMonday, 480, 30, "Mai")));
}

TEST_F(AppointmentLists, LinesShowWhatTheListDoesNotFix) {
  DepartmentCollection departments;
  auto department = std::make_unique<Department>();
  department->number = 5;
  department->name = "Verwaltungsabteilung";
  departments.Insert(std::move(department));
  AreaCollection areas;
  auto area = std::make_unique<Area>();
  area->number = 1;
  area->symbol = '#';
  areas.Insert(std::move(area));
  const LineNames names{calendar_, departments, areas};
  Appointment timed = MakeAppointment(1, kMonday, 545, 30, "Besprechung", 5);
  Appointment untimed = MakeAppointment(1, kMonday, -1, 30, "Ganzer Tag", 5);
  untimed.marked = true;
  AppointmentSet set;
  set.query_kind = QueryKind::kDate;
  // The name is cut to ten characters, "Verwaltung", and minute 545 reads 09:05.
  EXPECT_EQ(ListLine(names, set, timed, 0, 80), " 5. 1. 2026, 09:05 # Verwaltung Besprechung");
  // The offset 7 scrolls the text alone, past "Ganzer " to "Tag"; the columns before it stay. A
  // start of -1 leaves the time blank.
  EXPECT_EQ(ListLine(names, set, untimed, 7, 80), cp437::FromUtf8(" 5. 1. 2026,      √# Verwaltung Tag"));
  // The width counts the whole line: date, time and symbol fill exactly 20 cells.
  EXPECT_EQ(ListLine(names, set, timed, 0, 20), " 5. 1. 2026, 09:05 #");
  set.query_kind = QueryKind::kArea;
  EXPECT_EQ(ListLine(names, set, timed, 0, 80), " 5. 1. 2026, 09:05 Verwaltung Besprechung");
  set.query_kind = QueryKind::kDepartment;
  EXPECT_EQ(ListLine(names, set, timed, 0, 80), " 5. 1. 2026, 09:05 # Besprechung");
  // The mark stands in the view's column 19, behind the list's indent.
  EXPECT_EQ(ListLine(names, set, untimed, 0, 80).find('\xFB') + 1, static_cast<std::size_t>(kMarkColumn));
}

TEST_F(AppointmentLists, TheInfoPanelRows) {
  Appointment long_one = MakeAppointment(1, kMonday, 480, 120, "x");
  EXPECT_EQ(InfoDurationRow(&calendar_, long_one), "Dauer:~ 120~ min  Montag~");
  // Without a calendar there is no weekday to name, and the row ends after the minutes.
  EXPECT_EQ(InfoDurationRow(nullptr, long_one), "Dauer:~ 120~ min");
  // Just the 16 characters of the label and the opening tilde are compared, not the recurrence
  // text after them.
  EXPECT_EQ(InfoRecurrenceRow(&calendar_, long_one).substr(0, 16), "Wiedervorlage: ~");
}

}  // namespace
