/*
 * Drives the name lists, the weekend dialog and the holiday rule dialog with scripted keys and
 * checks both what is drawn and what the calendar holds afterwards. Keys and Freeze calls are
 * queued first; then Run, or a direct call of a dialog function, works through them in that order.
 * Freeze keeps the picture of its moment, so a message can still be found after later keys have
 * closed it. Moving a key to the other side of Freeze therefore changes what the test sees.
 */
#include "planner/calendar/ui/calendar_editors.h"

#include <gtest/gtest.h>

#include "planner/calendar/ui/calendar_windows.h"
#include "tests/planner/calendar/ui/calendar_screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The values of kind 'D' are days of a common year counted from 1: 121 is 1 May, as 31 + 28 + 31 +
// 30 = 120 days come before it, and 359 is 25 December, 334 + 25.
std::vector<Holiday> ThreeHolidays() {
  return {MakeHoliday("Neujahr", 'D', 1), MakeHoliday("Tag der Arbeit", 'D', 121),
          MakeHoliday("1. Weihnachtstag", 'D', 359)};
}

// The days of `year` on which holiday `index` is recorded.
std::vector<int> DaysOf(const HolidayCalendar& calendar, int index, int year) {
  // `index` is a position in the holiday list, so after an insertion or a deletion the same
  // holiday has to be asked for under another number. The result is empty for a holiday that falls
  // on no day and for a position past the end of the list.
  std::vector<int> days;
  for (int day = 1; day <= (calendar.IsLeapYear(year) ? 366 : 365); ++day) {
    const DayHolidays slots = calendar.GetDayHolidays(day, year);
    // A day can hold several holidays, so all its slots are searched.
    if (std::find(slots.begin(), slots.end(), index) != slots.end()) days.push_back(day);
  }
  return days;
}

TEST(HolidayWindow, ANewHolidayIsBlankFallsOnNoDayAndIsSavedLikeAnyOther) {
  TempDir dir;
  const std::string path = dir.File("NRW.GK3");
  CalendarScreenFixture f;
  // The fixture's own calendar has no file in the temporary directory. It is replaced before the
  // window is made, because the window works on the calendar it is given.
  f.calendar = std::make_unique<HolidayCalendar>(GermanImage(ThreeHolidays()), path);
  ASSERT_TRUE(f.calendar->Save(false));
  // The bytes of the first save, to be compared with the backup that the second save leaves.
  const std::string before = dir.Read("NRW.GK3");
  f.program.desktop()->Insert(std::make_unique<NamesWindow>(f.windows, *f.calendar, NamesKind::kHolidays));
  // The focus starts on "Neujahr", position 0. Down moves it to position 1, which the new holiday
  // takes, pushing the later ones down by one.
  f.screen.PressCode(tui::kKeyDown);
  f.screen.PressCode(tui::kKeyIns);  // before "Tag der Arbeit"
  f.screen.Freeze();
  f.Run();
  // Only the end of the title is compared, since the directory before it differs from run to run.
  // The picture therefore starts one row lower, at row 2.
  EXPECT_TRUE(f.screen.RowContains(1, "/NRW.GK3 (F) ═1═╗")) << f.screen.Dump();
  EXPECT_TRUE(ShowsPicture(f.screen, {0, 2}, R"(
║                                  ║
║  Feiertag:                       ║
║  Neujahr            ▲            ║
║                     ▒   Edit   ▄ ║
║  Tag der Arbeit     ▒  ▀▀▀▀▀▀▀▀▀ ║
║  1. Weihnachtstag   ■    Neu   ▄ ║
║                     ▒  ▀▀▀▀▀▀▀▀▀ ║
║                     ▒  Löschen ▄ ║
║                     ▒  ▀▀▀▀▀▀▀▀▀ ║
║                     ▒   Lage   ▄ ║
║                     ▼  ▀▀▀▀▀▀▀▀▀ ║
╚══════════════════════════════════╝
)"));
  ASSERT_EQ(f.calendar->HolidayCount(), 4);
  // The blank name is one space, not an empty string.
  EXPECT_EQ(f.calendar->HolidayName(1), " ");
  EXPECT_EQ(f.calendar->GetHolidayRule(1), HolidayRule{});
  EXPECT_TRUE(DaysOf(*f.calendar, 1, 1992).empty());
  EXPECT_EQ(DaysOf(*f.calendar, 2, 1993), std::vector<int>{121});  // "Tag der Arbeit" moved on
  EXPECT_TRUE(f.calendar->IsModified());

  ASSERT_TRUE(f.calendar->Save(false));
  EXPECT_EQ(dir.Read("NRW.GK~"), before);
  HolidayCalendar reread(path);
  ASSERT_TRUE(reread.IsValid());
  // The first comparison shows that writing and reading lose nothing, the second that the file
  // holds exactly the encoded bytes.
  EXPECT_EQ(EncodeCalendarFile(reread.Image()), EncodeCalendarFile(f.calendar->Image()));
  EXPECT_EQ(dir.Read("NRW.GK3"), EncodeCalendarFile(f.calendar->Image()));
}

TEST(HolidayWindow, DeletingRenumbersTheFollowingOnesAndTheMonthViewShowsItAtOnce) {
  CalendarScreenFixture f(ThreeHolidays());
  f.SetDate(1, 5, 1993);
  // This query must come before the deletion: without a table already built, one left stale by the
  // deletion would go unnoticed.
  EXPECT_EQ(DaysOf(*f.calendar, 2, 1993), std::vector<int>{359});  // the year table is built
  f.program.desktop()->Insert(std::make_unique<CalendarWindow>(f.windows, *f.calendar));
  auto* names =
      f.program.desktop()->Insert(std::make_unique<NamesWindow>(f.windows, *f.calendar, NamesKind::kHolidays));
  // The month view takes columns 0 to 53, so the list is moved right and down to keep the heading
  // and the first holiday lines in sight for the checks below.
  names->MoveTo({40, 8});
  names->Select();
  f.screen.PressCode(tui::kKeyDown);
  f.screen.PressCode(tui::kKeyDel);  // "Tag der Arbeit", without a question
  f.screen.Freeze();
  f.Run();
  ASSERT_EQ(f.calendar->HolidayCount(), 2);
  EXPECT_EQ(f.calendar->HolidayName(1), "1. Weihnachtstag");
  EXPECT_EQ(DaysOf(*f.calendar, 1, 1993), std::vector<int>{359});
  EXPECT_TRUE(DaysOf(*f.calendar, 2, 1993).empty());
  // An x of -1 means not found anywhere on the screen. That covers the list as well as the month
  // view, which shows May 1993 and would list the holiday there.
  EXPECT_EQ(f.screen.Find("Tag der Arbeit").x, -1) << f.screen.Dump();
  EXPECT_TRUE(f.screen.RowContains(2, "Mai  1993")) << f.screen.Dump();
  // The focus keeps its position, not its holiday: position 1 is now "1. Weihnachtstag".
  EXPECT_EQ(names->FocusedItem(), 1);
}

TEST(NamesWindow, RefusesAnEmptyNameAndKeepsTheOldOne) {
  CalendarScreenFixture f;
  f.program.desktop()->Insert(std::make_unique<NamesWindow>(f.windows, *f.calendar, NamesKind::kWeekdays));
  f.screen.PressCode(tui::kKeyRight);      // like Down: "Dienstag"
  f.screen.PressCode(tui::kKeyEnter);      // edits it
  f.screen.PressCode(tui::kKeyBackspace);  // the whole name is selected: nothing is left
  f.screen.PressCode(tui::kKeyEnter);
  // Taken while the message is open; the next two keys remove both the message and the box.
  f.screen.Freeze();
  f.screen.PressCode(tui::kKeyEnter);  // the message
  f.screen.PressCode(tui::kKeyEsc);    // the box asks again; given up
  f.Run();
  EXPECT_TRUE(f.screen.Find("Kein Name angegeben!").x >= 0) << f.screen.Dump();
  EXPECT_EQ(f.calendar->WeekdayName(1), "Dienstag");
  EXPECT_FALSE(f.calendar->IsModified());

  // After the refusal the box offers the old name again, and a new one is stored.
  f.screen.PressCode(tui::AltLetter('e'));
  // The offered name is selected again, so Backspace empties it, the first Enter is refused and
  // the second closes the message. "Di" then replaces the selected old name instead of being added
  // to it.
  f.screen.PressCode(tui::kKeyBackspace);
  f.screen.PressCode(tui::kKeyEnter);
  f.screen.PressCode(tui::kKeyEnter);
  f.screen.Type("Di");
  f.screen.PressCode(tui::kKeyEnter);
  // A second run goes on with the same desktop and the window still open from the first.
  f.Run();
  EXPECT_EQ(f.calendar->WeekdayName(1), "Di");
  EXPECT_TRUE(f.calendar->IsModified());
}

TEST(NamesWindow, TheMonthsHaveTheirOwnWindowAndOpeningItAgainBringsItToTheFront) {
  CalendarScreenFixture f;
  OpenNamesWindow(f.program, f.windows, *f.calendar, NamesKind::kMonths);
  OpenNamesWindow(f.program, f.windows, *f.calendar, NamesKind::kWeekdays);
  // The third call finds the window of the first one, which keeps its number 1, so two windows
  // remain.
  OpenNamesWindow(f.program, f.windows, *f.calendar, NamesKind::kMonths);
  EXPECT_EQ(f.program.desktop()->Windows().size(), 2u);
  // End goes to the window in front. Nine of the twelve months fit, so the list then begins with
  // the fourth, April; with the weekdays in front the picture would differ.
  f.screen.PressCode(tui::kKeyEnd);
  f.screen.Freeze();
  f.Run();
  EXPECT_TRUE(ShowsPicture(f.screen, {0, 1}, R"(
╔═[■]══════ TEST.GK3 (M) ════════1═╗
║                                  ║
║  Monat:                          ║
║  April              ▲            ║
║  Mai                ▒   Edit   ▄ ║
║  Juni               ▒  ▀▀▀▀▀▀▀▀▀ ║
║  Juli               ▒            ║
║  August             ▒            ║
║  September          ▒            ║
║  Oktober            ▒            ║
║  November           ■            ║
║  Dezember           ▼            ║
╚══════════════════════════════════╝
)"));
}

TEST(WeekendDialog, BothRowsOnSundayWithOnlyTheSecondActiveLeaveSaturdayAWorkingDay) {
  CalendarScreenFixture f;
  // The first list opens on Saturday, so one Down reaches Sunday. Tab then leads to the check box
  // below it, which the space turns off.
  f.screen.PressCode(tui::kKeyDown);  // first row: Sunday
  f.screen.PressCode(tui::kKeyTab);
  f.screen.Type(" ");  // first row inactive
  f.screen.Freeze();
  f.screen.PressCode(tui::kKeyEnter);
  // The call returns only when the dialog closes, so its keys must be queued beforehand.
  EXPECT_TRUE(EditWeekend(f.program, *f.calendar));
  EXPECT_TRUE(ShowsPicture(f.screen, {17, 7}, R"(
╔═[■]═══════ Wochenende festlegen ═══════════╗
║  Samstag              Sonntag              ║
║  Mittwoch        ▲    Mittwoch        ▲    ║
║  Donnerstag      ▒    Donnerstag      ▒    ║
║  Freitag         ▒    Freitag         ▒    ║
║  Samstag         ■    Samstag         ■    ║
║  Sonntag         ▼    Sonntag         ▼    ║
║  [ ] Aktiv            [X] Aktiv            ║
║             OK     ▄    Zurück   ▄         ║
║          ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀         ║
╚════════════════════════════════════════════╝
)"));
  // Weekdays count from Monday as 0, which makes Saturday 5 and Sunday 6.
  const Weekend weekend = f.calendar->GetWeekend();
  EXPECT_EQ(weekend.first_day, 6);
  EXPECT_FALSE(weekend.first_active);
  EXPECT_EQ(weekend.second_day, 6);
  EXPECT_TRUE(weekend.second_active);
  // The inactive first row also names Sunday but does not cancel the active second one. Saturday
  // is named by neither row and so becomes a working day.
  EXPECT_TRUE(f.calendar->IsWeekendDay(6));
  EXPECT_FALSE(f.calendar->IsWeekendDay(5));
  EXPECT_TRUE(f.calendar->IsModified());
}

// The rule dialog of a holiday "Muttertag" on the first Sunday from 8 May, from 1950 on.
struct RuleDialogFixture : CalendarScreenFixture {
  // The value 128 is 8 May, 120 days up to the end of April and 8 more. The last year 0 leaves the
  // end open, and weekday 6 is Sunday.
  RuleDialogFixture() : CalendarScreenFixture({MakeHoliday("Muttertag", 'W', 128, true, 1950, 0, 6)}) {
    SetDate(1, 1, 1993);
  }
  bool Edit() { return EditHolidayRule(program, *calendar, 0); }
};

TEST(HolidayRuleDialog, ShowsTheFieldsOfItsKind) {
  RuleDialogFixture f;
  f.screen.Freeze();
  // Esc leaves the dialog after the picture is taken, and the call reports false because nothing
  // was accepted.
  f.screen.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(f.Edit());
  EXPECT_TRUE(ShowsPicture(f.screen, {10, 5}, R"(
╔═[■]═══════════════════ Muttertag ════════════════════════╗
║                                                          ║
║  ( ) Advent         1. Jahr:       1950     [X] Aktiv    ║
║  ( ) Ostern         Letztes Jahr:  0                     ║
║  ( ) Datum                                  Wochentag:   ║
║  (•) Wochentag      Datum :     8. 5.       Donnerstag▲  ║
║  ( ) Schaltjahr                             Freitag   ▒  ║
║                                             Samstag   ■  ║
║                                             Sonntag   ▼  ║
║ Alte Einstellung: (aktiv)   Jedes Jahr                   ║
║ am 1. Sonntag ab dem  8. 5.                              ║
║                    OK     ▄    Zurück   ▄                ║
║                 ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀                ║
╚══════════════════════════════════════════════════════════╝
)"));
  // Easter shows the distance in place of the date and the weekdays.
  RuleDialogFixture g;
  // Only the radio button changes here. The picture starts at row 8, three rows below the dialog's
  // top edge, where the line for Easter stands.
  g.screen.PressCode(tui::AltLetter('o'));
  g.screen.Freeze();
  g.screen.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(g.Edit());
  EXPECT_TRUE(ShowsPicture(g.screen, {10, 8}, R"(
║  (•) Ostern         Letztes Jahr:  0                     ║
║  ( ) Datum                                               ║
║  ( ) Wochentag      Abstand:        Tag(e)               ║
║  ( ) Schaltjahr                                          ║
║                                                          ║
║                                                          ║
)"));
}

TEST(HolidayRuleDialog, Refuses29FebruaryAndKeepsTheRule) {
  RuleDialogFixture f;
  // A copy from before the dialog, to show that the refused input leaves no field changed.
  const HolidayRule rule = f.calendar->GetHolidayRule(0);
  f.screen.PressCode(tui::AltLetter('t'));
  // The day numbers of a common year have no place for this date: 59 is 28 February and 60 is
  // already 1 March.
  f.screen.Type("29.2.");
  f.screen.PressCode(tui::kKeyEnter);
  f.screen.Freeze();
  // Enter closes the message and Esc then gives up the dialog, which is still open after the
  // refusal.
  f.screen.PressCode(tui::kKeyEnter);
  f.screen.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(f.Edit());
  EXPECT_TRUE(f.screen.Find("Ungültiges Datum!").x >= 0) << f.screen.Dump();
  EXPECT_EQ(f.calendar->GetHolidayRule(0), rule);
  EXPECT_FALSE(f.calendar->IsModified());
}

}  // namespace
