/*
 * Checks how keys, clicks and typed dates move a calendar's current date and how its windows show
 * it. The steps are first tested as plain calculations, from a key or a column to a step and from
 * there to a date. The window tests then queue input, run the program and compare the frozen
 * picture, the colours and the date. The windows of a calendar share its current date, and a
 * broadcast tells them of a change. Positions are screen cells counted from 0, with the menu line
 * in row 0 and the desktop below it.
 */
#include "planner/calendar/ui/month_view.h"

#include <gtest/gtest.h>

#include "planner/calendar/ui/calendar_commands.h"
#include "planner/calendar/ui/calendar_windows.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/commands/commands.h"
#include "tests/planner/calendar/ui/calendar_screen_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace {

// The steps of the keys, from the dates that matter.
TEST(StepDate, KeysMoveWithinTheValidRange) {
  const auto calendar = MakeCalendar();
  const auto date = [&](int d, int m, int y) { return calendar->DateToJulian(d, m, y); };
  // Steps of a year and of a month treat a missing day differently. A year on from 29 February
  // 1992 runs over to 1 March 1993, while a month back from 31 March 1992 stops at 29 February,
  // the last day of the shorter month.
  struct Case {
    JulianDay from;
    std::uint16_t key;
    // A step that would leave the range is dropped whole and not cut to the limit: a week on from
    // 28 December 2399 does not end on the 31st.
    JulianDay to;
  };
  // clang-format off
  const Case cases[] = {
      {date(29, 2, 1992), tui::kKeyPgDn, date(1, 3, 1993)},       // 29 February into a common year
      {date(29, 2, 1992), tui::kKeyCtrlRight, date(29, 3, 1992)},
      {date(31, 3, 1992), tui::kKeyCtrlLeft, date(29, 2, 1992)},  // the last day of a shorter month
      {date(31, 1, 1991), tui::kKeyCtrlRight, date(28, 2, 1991)},
      {date(5, 3, 1992), tui::kKeyDown, date(12, 3, 1992)},
      {date(5, 3, 1992), tui::kKeyCtrlPgUp, date(5, 3, 1982)},
      {date(5, 3, 1992), tui::kKeyEnd, date(5, 3, 2092)},
      {date(5, 3, 1992), tui::kKeyCtrlHome, date(1, 1, 1582)},
      {date(5, 3, 1992), tui::kKeyCtrlEnd, date(31, 12, 2399)},
      // Refused at the ends of the range: the date stays.
      {date(1, 1, 1582), tui::kKeyLeft, date(1, 1, 1582)},
      {date(3, 1, 1582), tui::kKeyUp, date(3, 1, 1582)},
      {date(28, 12, 2399), tui::kKeyDown, date(28, 12, 2399)},
      {date(5, 3, 2350), tui::kKeyEnd, date(5, 3, 2350)},
      {date(5, 3, 1590), tui::kKeyCtrlPgUp, date(5, 3, 1590)},
      {date(15, 12, 2399), tui::kKeyCtrlRight, date(15, 12, 2399)},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::optional<DateStep> step = StepOfKey(c.key);
    // Must stop the test here, since the next statement reads the value of the optional.
    ASSERT_TRUE(step.has_value()) << c.key;
    // Compared as text so that a failure prints dates instead of day numbers.
    EXPECT_EQ(calendar->DateText(StepDate(*calendar, c.from, *step)), calendar->DateText(c.to))
        << calendar->DateText(c.from) << " key " << c.key;
  }
  EXPECT_FALSE(StepOfKey(tui::kKeyEnter).has_value());
}

TEST(NavigationLine, EachPartTakesItsStep) {
  const auto calendar = MakeCalendar();
  // The 15th exists in each month, so no step of this test is altered by a short month.
  const JulianDay from = calendar->DateToJulian(15, 6, 1992);
  // One entry for each column of "- Jh Jz J MM J Jz Jh +", with nullptr for the gaps. Two-letter
  // parts have the same entry twice, except MM, whose first letter goes a month back and whose
  // second goes a month on.
  const char* expected[] = {" 1. 1. 1582", nullptr,       "15. 6. 1892", "15. 6. 1892", nullptr,       "15. 6. 1982",
                            "15. 6. 1982", nullptr,       "15. 6. 1991", nullptr,       "15. 5. 1992", "15. 7. 1992",
                            nullptr,       "15. 6. 1993", nullptr,       "15. 6. 2002", "15. 6. 2002", nullptr,
                            "15. 6. 2092", "15. 6. 2092", nullptr,       "31.12. 2399"};
  for (int column = 0; column < NavigationLine::kWidth; ++column) {
    const std::optional<DateStep> step = NavigationLine::StepAt(column);
    ASSERT_EQ(step.has_value(), expected[column] != nullptr) << column;
    if (step) {
      EXPECT_EQ(calendar->DateText(StepDate(*calendar, from, *step)), expected[column]) << column;
    }
  }
}

// A window that records the calendar broadcasts it hears.
class ListeningWindow : public PlannerWindow {
 public:
  // Starts at column 60, right of the month view's 54 columns, so it does not catch the clicks
  // meant for that view.
  explicit ListeningWindow(WindowList& list) : PlannerWindow(list, {60, 0, 78, 4}, "Horcher") {}
  void HandleEvent(tui::Event& event) override {
    // The base class sees the event first. The count afterwards does not consume it, so the other
    // windows can still react.
    PlannerWindow::HandleEvent(event);
    if (event.what == tui::kEvBroadcast && event.message.command == cm::kCalendarChanged) ++changes;
  }
  int changes = 0;
};

TEST(CalendarWindow, ShowsTheMonthWithItsHolidaysInItsColours) {
  // The value of kind 'O' is the distance from Easter Sunday, 19 April in 1992, so 1 gives the
  // 20th. Day value 121 stays 1 May in this leap year too, although the 121st day of 1992 is 30
  // April; April therefore does not list it.
  CalendarScreenFixture f({MakeHoliday("Ostermontag", 'O', 1), MakeHoliday("Tag der Arbeit", 'D', 121),
                           MakeHoliday("Ostersonntag", 'O', 0, false)});
  // The steps lead from 29 February over 29 March and 29 April to the 30th, which is then drawn in
  // the colour of the current date.
  f.SetDate(29, 2, 1992);
  f.program.desktop()->Insert(std::make_unique<CalendarWindow>(f.windows, *f.calendar));
  f.screen.PressCode(tui::kKeyCtrlRight);  // 29 March
  f.screen.PressCode(tui::kKeyCtrlRight);  // 29 April
  f.screen.PressCode(tui::kKeyRight);      // 30 April
  f.screen.Freeze();
  f.Run();
  EXPECT_TRUE(ShowsPicture(f.screen, {0, 1}, R"(
╔═[■]═══════════════ TEST.GK3 (K) ═════════════════1═╗
║     April  1992       19. 4.: Ostersonntag         ▲
║ Mo Di Mi Do Fr Sa So  20. 4.: Ostermontag          ■
║        1  2  3  4  5                               ▒
║──────────────────────                              ▒
║  6  7  8  9 10 11 12                               ▒
║──────────────────────                              ▒
║ 13 14 15 16 17 18 19                               ▒
║──────────────────────                              ▒
║ 20 21 22 23 24 25 26                               ▒
║──────────────────────                              ▒
║ 27 28 29 30                                        ▒
║──────────────────────                              ▒
║                                                    ▒
║──────────────────────                              ▒
║- Jh Jz J MM J Jz Jh +                              ▒
║                                                    ▼
╚═══════════════════════◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝
)"));
  // Working days, weekend days, the holiday (an inactive one is only listed) and CurrentDate.
  const std::map<char, std::uint8_t> legend = {{'o', f.Colour(73)}, {'w', f.Colour(76)}, {'h', f.Colour(69)},
                                               {'c', f.Colour(75)}, {'n', f.Colour(72)}, {'m', f.Colour(70)}};
  // Starts one cell inside the frame, at the heading, and covers the weekday names and the first
  // week, where 1 April is a Wednesday.
  EXPECT_TRUE(ShowsColours(f.screen, {1, 2}, R"(
    mmmmmmmmmmmmm
mmmmmmmmmmmmmmmmmmmmmm
        o  o  o  w  w
)",
                           legend));
  // Row 10 is the fourth week, since the weeks start at row 4 and take two rows each. Its Monday,
  // the 20th, has the holiday colour, and two rows below the 30th has that of the current date.
  EXPECT_TRUE(ShowsColours(f.screen, {1, 10}, R"(
 hh oo oo oo oo ww ww
mmmmmmmmmmmmmmmmmmmmmm
 oo oo oo cc
)",
                           legend));
  // The navigation line. The leading line break does the work of the one that opens the raw
  // strings above.
  EXPECT_TRUE(ShowsColours(f.screen, {1, 16}, "\nnnnnnnnnnnnnnnnnnnnnnn", legend));
}

TEST(CalendarWindow, EveryChangeReachesEveryWindowAndClosingTheCalendarClosesThem) {
  CalendarScreenFixture f;
  f.SetDate(15, 6, 1992);
  auto* listener = f.program.desktop()->Insert(std::make_unique<ListeningWindow>(f.windows));
  f.program.desktop()->Insert(std::make_unique<CalendarInfoWindow>(f.windows, *f.calendar));
  // Selected because the arrow keys must reach the month view and not one of the other two
  // windows.
  f.program.desktop()->Insert(std::make_unique<CalendarWindow>(f.windows, *f.calendar))->Select();
  f.screen.PressCode(tui::kKeyRight);                  // 16 June
  // A day is three columns wide and a week two rows high. Across, that is 1 for the frame, 1 for
  // the blank before the digits and 3 * 2 for two days, column 8; down, menu line, frame, two
  // heading rows and one week give row 6.
  f.screen.Click({1 + 1 + 3 * 2, 1 + 1 + 2 + 2 * 1});  // Wednesday of the second week: 10 June
  f.screen.Click({1 + 21, 1 + 15});                    // "+" on the navigation line
  f.Run();
  EXPECT_EQ(f.Date(), "31.12. 2399");
  // One change each for the key, the clicked day and the "+".
  EXPECT_EQ(listener->changes, 3);
  // Column 4 in row 4 is the Tuesday of the first week. It is blank because December 2399 begins
  // on a Wednesday.
  f.screen.Click({1 + 3, 1 + 3});      // a week row without days changes nothing
  f.screen.PressCode(tui::kKeyRight);  // refused at the end of the range
  f.screen.Freeze();
  f.Run();
  EXPECT_EQ(listener->changes, 3);
  EXPECT_TRUE(f.screen.RowContains(2, "Dezember  2399"));
  EXPECT_TRUE(f.screen.RowContains(12, "27 28 29 30 31"));
  // The closing calendar's windows answer, and nothing else does.
  int closed = 0;
  // One window answers at a time and must be destroyed before the next question. Otherwise it
  // would answer again and the loop would not end.
  while (void* window =
             tui::View::Message(f.program.desktop(), tui::kEvBroadcast, cm::kCalendarClosing, f.calendar.get())) {
    static_cast<tui::View*>(window)->Destroy();
    ++closed;
  }
  EXPECT_EQ(closed, 2);
  // The listening window belongs to no calendar, does not answer and stays.
  EXPECT_EQ(f.program.desktop()->Windows().size(), 1u);
}

TEST(CalendarWindow, ADigitOpensTheDateBoxAndATypedDateMovesTheView) {
  CalendarScreenFixture f;
  f.SetDate(15, 6, 1992);
  f.program.desktop()->Insert(std::make_unique<CalendarWindow>(f.windows, *f.calendar))->Select();
  // The digit both opens the box and becomes its first character. Freeze follows at once, so the
  // picture shows just the 3, and the rest of the date is typed into the open box.
  f.screen.Type("3");
  f.screen.Freeze();
  f.screen.Type(".4.1993");
  f.screen.PressCode(tui::kKeyEnter);
  f.Run();
  EXPECT_TRUE(ShowsPicture(f.screen, {10, 8}, R"(
╔═[■]═════════════════ Datum eingeben ═════════════════════╗
║                                                          ║
║  Neues Datum  3                                          ║
)"));
  // DateText pads day and month to two places, hence the leading blank.
  EXPECT_EQ(f.Date(), " 3. 4. 1993");
}

TEST(AskNewDate, AWrongDateIsRefusedAndChangesNothing) {
  CalendarScreenFixture f;
  f.SetDate(15, 6, 1992);
  // February 1993 has 28 days.
  f.screen.Type("31.2.1993");
  f.screen.PressCode(tui::kKeyEnter);
  f.screen.Freeze();
  f.screen.PressCode(tui::kKeyEnter);
  EXPECT_FALSE(AskNewDate(f.program, *f.calendar));
  EXPECT_TRUE(f.screen.Find("Ungültiges Datum!").x >= 0) << f.screen.Dump();
  EXPECT_EQ(f.Date(), "15. 6. 1992");
  // Giving up the box returns false just like a wrong date.
  f.screen.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(AskNewDate(f.program, *f.calendar));
}

TEST(PromptDate, GivesTheDateChosenInTheMonthViewOrNothing) {
  CalendarScreenFixture f;
  f.SetDate(15, 6, 1992);
  // A year back in the view inside the dialog, from 15 June 1992 to 15 June 1991; Enter then
  // accepts it.
  f.screen.PressCode(tui::kKeyPgUp);
  f.screen.Freeze();
  f.screen.PressCode(tui::kKeyEnter);
  EXPECT_EQ(f.calendar->DateText(PromptDate(f.program, f.calendar.get(), "Planen bis wann?")), "15. 6. 1991");
  EXPECT_TRUE(ShowsPicture(f.screen, {23, 2}, R"(
╔═[■]══ Planen bis wann? ═══════╗
║          Juni  1991           ║
║     Mo Di Mi Do Fr Sa So      ║
║                     1  2      ║
║    ──────────────────────     ║
║      3  4  5  6  7  8  9      ║
║    ──────────────────────     ║
║     10 11 12 13 14 15 16      ║
║    ──────────────────────     ║
║     17 18 19 20 21 22 23      ║
║    ──────────────────────     ║
║     24 25 26 27 28 29 30      ║
║    ──────────────────────     ║
║                               ║
║    ──────────────────────     ║
║    - Jh Jz J MM J Jz Jh +     ║
║                               ║
║      Ok     ▄    Zurück   ▄   ║
║   ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀   ║
╚═══════════════════════════════╝
)"));
  // Cancel gives 0, but the date moved in the view stays.
  f.screen.PressCode(tui::kKeyRight);
  f.screen.PressCode(tui::kKeyEsc);
  // 0 can stand for "no date" because it lies outside the calendar's range.
  EXPECT_EQ(PromptDate(f.program, f.calendar.get(), "Datum"), 0);
  EXPECT_EQ(f.Date(), "16. 6. 1991");
  // Takes the place of the fixture's prompter, which would open a message box and wait for a key.
  ScriptedPrompter prompter;
  EXPECT_EQ(PromptDate(f.program, nullptr, "Datum"), 0);
  EXPECT_EQ(prompter.LastUtf8(), "\x03Kein Kalender geladen!");
}

}  // namespace

namespace {

TEST(CalendarInfoWindow, ShowsTheSixLinesOrThatTheDateIsOutOfRange) {
  CalendarScreenFixture f;
  f.SetDate(5, 1, 1992);  // a Sunday: working day 0 of the month
  f.program.desktop()->Insert(std::make_unique<CalendarInfoWindow>(f.windows, *f.calendar));
  f.screen.Freeze();
  f.Run();
  const tui::Point at = f.screen.Find("Sonntag");
  // The rows checked next are counted from this one, so the test cannot go on without it.
  ASSERT_GE(at.x, 0) << f.screen.Dump();
  // No holidays are set, so 1 to 3 January, Wednesday to Friday, are the three working days of the
  // year so far. The count for the month shows 0 on a day that is not a working day itself.
  EXPECT_TRUE(f.screen.RowContains(at.y + 3, "  5. Tag d.J.,   0. Wt.d.M.,    3. Wt.d.J.")) << f.screen.Dump();
  EXPECT_TRUE(f.screen.RowContains(at.y + 5, " Jul. Tag: 2448627   Jul. Jahr: 6704")) << f.screen.Dump();
}

TEST(CalendarInfoWindow, OutsideTheRangeItSaysSo) {
  CalendarScreenFixture f;
  // Sets the day number directly, as no day, month and year inside the range would give 0.
  f.calendar->SetCurrentJulianDay(0);
  f.program.desktop()->Insert(std::make_unique<CalendarInfoWindow>(f.windows, *f.calendar));
  f.screen.Freeze();
  f.Run();
  EXPECT_TRUE(ShowsPicture(f.screen, {0, 1}, R"(
╔═[■]═══════════ TEST.GK3 (I) ═════════════1═╗
║                                            ║
║                                            ║
║   Datum außerhalb des Geltungsbereichs!    ║
║                                            ║
║                                            ║
║                                            ║
╚════════════════════════════════════════════╝
)"));
}

TEST(DateCalculationWindow, CountsFromTheTakenDateAndShowsHashesBefore) {
  CalendarScreenFixture f;
  // The window stores the taken date through this pointer; 0 means that none has been taken yet.
  JulianDay from = 0;
  f.SetDate(27, 12, 1991);
  f.program.desktop()->Insert(std::make_unique<DateCalculationWindow>(f.windows, *f.calendar, &from));
  f.screen.PressCode(tui::kKeyEnter);  // "Datum übernehmen"
  // Ten days on from Friday, 27 December, is Monday, 6 January. Only one end is counted, which
  // gives 6 working days where both ends would give 7, and 10 / 7 leaves one whole week.
  for (int i = 0; i < 10; ++i) f.screen.PressCode(tui::kKeyRight);
  f.screen.Freeze();
  f.Run();
  // The start stays as taken while the arrow keys move the calendar's current date, shown as
  // "bis".
  EXPECT_EQ(f.calendar->DateText(from), "27.12. 1991");
  EXPECT_TRUE(ShowsPicture(f.screen, {0, 1}, R"(
╔═[■]══════ TEST.GK3 (B) ═════════1═╗
║ Vom:      27.12. 1991             ║
║ bis:       6. 1. 1992             ║
║           - Jh Jz J MM J Jz Jh +  ║
║ Tage           10                 ║
║ Werktage        6                 ║
║ Wochen          1                 ║
║                                   ║
║        Datum übernehmen   ▄       ║
║       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀       ║
╚═══════════════════════════════════╝
)"));
  // Before a "Vom" date is taken, the values are a row of hashes.
  CalendarScreenFixture g;
  JulianDay none = 0;
  g.program.desktop()->Insert(std::make_unique<DateCalculationWindow>(g.windows, *g.calendar, &none));
  g.screen.Freeze();
  g.Run();
  // Row 5 is the line of the days: the frame is in row 1, followed by the two dates and the
  // navigation line.
  EXPECT_TRUE(g.screen.RowContains(5, "║ Tage      ######################"));
}

}  // namespace

namespace {

// Each new calendar window stands one cell right of and below the one before it, on the first
// step no calendar window takes, and starts again at the corner where the desktop ends.
TEST(CalendarWindows, NewCalendarWindowsOpenInCascade) {
  CalendarScreenFixture f;
  CalendarList calendars{[](bool) {}, [](HolidayCalendar*) {}};
  // The list now owns the calendar, and the fixture's pointer is empty. The list is destroyed
  // before the fixture with its desktop, so the windows have to be closed within the test.
  calendars.AddCalendar(std::move(f.calendar));
  CalendarScreens screens{f.program, calendars, f.windows};
  const auto open = [&] {
    EXPECT_TRUE(CalendarScreenCommand(screens, cm::kShowCalendar));
    // A newly opened window is the current one, so this is its position.
    return f.program.desktop()->Current()->Origin();
  };
  std::vector<tui::Point> origins;
  // The height sets the limit: 23 - 18 = 5 allows the offsets 0 to 5. The seventh window returns
  // to the corner even though the first still stands there.
  for (int i = 0; i < 7; ++i) origins.push_back(open());
  // 80 x 23 leaves room for six steps of a window of 54 x 18.
  EXPECT_EQ(origins, (std::vector<tui::Point>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 0}}));
  f.windows.Windows()[2]->Destroy();
  // Destroy alone is not enough: the window goes during the run, and only then is its step free
  // for the next one.
  f.Run();  // frees it
  EXPECT_EQ(open(), (tui::Point{2, 2}));
  // The windows go before their calendar.
  for (tui::Window* window : f.program.desktop()->Windows()) window->Destroy();
}

// After the terminal shrinks, every window is clipped to what is left of the desktop and draws
// nothing outside its frame. (Below 80 × 25 the program shows a note instead; see Program.)
TEST(CalendarWindows, DrawNothingOutsideTheirFramesAfterAResize) {
  CalendarScreenFixture f;
  f.SetDate(15, 6, 1992);
  f.screen.Resize({100, 40});
  f.Run();  // laid out on the larger screen, where the information window fits
  f.program.desktop()->Insert(std::make_unique<CalendarWindow>(f.windows, *f.calendar));
  auto* info = f.program.desktop()->Insert(std::make_unique<CalendarInfoWindow>(f.windows, *f.calendar));
  // The window is 46 columns wide and 8 rows high. On the small screen 80 - 50 = 30 columns and 23
  // - 20 = 3 rows of it remain.
  info->MoveTo({50, 20});
  f.screen.Resize({80, 25});  // the smallest screen the program works on
  f.screen.Freeze();
  f.Run();
  // The information window is cut at the desktop's right edge and above the status line.
  EXPECT_TRUE(ShowsPicture(f.screen, {40, 18}, R"(
▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░╔═[■]═══════════ TEST.GK3 (I) 
░░░░░░░░░░║ Montag, 15. 6. 1992 (kein Fe
░░░░░░░░░░║ VM: 15. 6. 1992, 04:50
)")) << f.screen.Dump();
  // The last row must still hold the status line, although the window would reach past it at its
  // full height.
  EXPECT_TRUE(f.screen.RowContains(24, " Alt-X Exit  F10 Menü"));
  // A larger screen shows the desktop beside and below them.
  CalendarScreenFixture g;
  g.program.desktop()->Insert(std::make_unique<CalendarWindow>(g.windows, *g.calendar));
  g.screen.Resize({90, 30});
  g.screen.Freeze();
  g.Run();
  // Each row starts with a line break, like the raw pictures. The shade character takes several
  // bytes in UTF-8, so it is appended as a string, once for each cell.
  const auto background = [](int width, int rows) {
    std::string drawing;
    for (int y = 0; y < rows; ++y) {
      drawing += '\n';
      for (int x = 0; x < width; ++x) drawing += "░";
    }
    return drawing;
  };
  // The month view ends at column 53 and row 18. That leaves 90 - 54 = 36 columns beside it over
  // all 28 desktop rows, and 28 - 18 = 10 full rows below it from row 19.
  EXPECT_TRUE(ShowsPicture(g.screen, {54, 1}, background(36, 28))) << g.screen.Dump();
  EXPECT_TRUE(ShowsPicture(g.screen, {0, 19}, background(90, 10))) << g.screen.Dump();
}

}  // namespace
