/*
 * Drives the list window through keys, mouse clicks and commands, and reads the result back from
 * the screen and the store. A command such as NewListCommand runs its dialog before it returns, so
 * the keys that answer it are queued beforehand. What is queued afterwards is worked off by Run,
 * and then Lines, Stored and Title are compared. Changes to the store reach an open list as
 * broadcasts, or through ChangeUnheard as a notice to read again.
 */
#include "planner/views/ui/list_window.h"

#include <gtest/gtest.h>

#include "planner/recurrence/recurrence_rule.h"
#include "planner/recurrence/ui/planning_screens.h"
#include "tests/planner/views/ui/view_screen_fixture.h"

namespace {

class ListWindow : public ViewScreenTest {
 protected:
  // A week list of the fixture's Monday over all areas.
  void OpenWeekList() {
    // The dialog opens with these settings, so a single Enter accepts them. The date is a
    // Wednesday on purpose: the list must find the Monday of its week itself.
    list_settings_.period_kind = kPeriodWeek;
    list_settings_.date = kMonday + 2;
    screen_.PressCode(tui::kKeyEnter);
    NewListCommand(*views_);
  }
  // A day list of the fixture's Monday over all areas.
  void OpenDayList() {
    list_settings_.period_kind = kPeriodDay;
    list_settings_.date = kMonday;
    // Enter has to be queued before the command, which asks for it while it runs.
    screen_.PressCode(tui::kKeyEnter);
    NewListCommand(*views_);
  }
  // The lines the front list window shows, from the screen.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string frame = "║";
    // Rows 1 to 4 hold the frame, the two info rows and the column heading. That leaves 18 rows,
    // so a longer list would be seen in part.
    for (int y = 5; y < 23; ++y) {
      // Without the frame on the left and the scroll bar on the right (each one glyph of three bytes).
      std::string row = screen_.RowText(y).substr(frame.size());
      row.resize(row.size() - frame.size());
      while (!row.empty() && row.back() == ' ') row.pop_back();
      // Blank rows are dropped: an empty list gives an empty vector, and a gap between lines would
      // go unnoticed.
      if (!row.empty()) lines.push_back(row);
    }
    return lines;
  }
  // This just queues the command. Keys pushed after it therefore answer the prompt it opens.
  void Command(std::uint16_t command) { screen_.Push(tui::Event::Command(command)); }
};

TEST_F(ListWindow, TheFirstF3ChoosesGesamtAndGesamtOnToday) {
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The dialog offers today, which changes from run to run, so its date is set into the expected
  // picture. The alignment relies on DateText giving eleven characters.
  const HolidayCalendar& calendar = *calendars_.ActiveCalendar();
  EXPECT_TRUE(ShowsPicture(screen_, {13, 5},
                           R"(
╔═[■]══════════════ Liste anzeigen ══════════════════╗
║                                                    ║
║  (•) Gesamt                      ▲                 ║
║  ( ) Abteilung                   ■       Ok     ▄  ║
║  ( ) Bereich                     ▒   ▀▀▀▀▀▀▀▀▀▀▀▀  ║
║                                  ▒                 ║
║                                  ▼   Abbrechen  ▄  ║
║                                      ▀▀▀▀▀▀▀▀▀▀▀▀  ║
║  ( ) Tag              Datum:     ▄                 ║
║  ( ) Woche         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                 ║
║  ( ) Monat         )" + calendar.DateText(calendar.TodayJulian()) +
                               R"(                     ║
║  (•) Gesamt                                        ║
║                                                    ║
╚════════════════════════════════════════════════════╝
)"));
  // The picture above still shows the dialog, while the title is already that of the list it
  // opened.
  EXPECT_EQ(Title(), "Gesamt - Gesamt");
}

TEST_F(ListWindow, AListShowsItsLinesAndTheFocusedAppointment) {
  Hold(540, 30, "Besprechung");
  // Stored second but listed last: within a day, an appointment without a time follows the timed
  // ones.
  Hold(-1, 120, "Ganzer Tag", 2);
  Hold(600, 60, "Raum A danach");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The info rows follow the focus: the 60 minutes in the picture belong to the second line, not
  // to the first with its 30.
  screen_.PressCode(tui::kKeyDown);
  screen_.Freeze();
  Run();
  EXPECT_TRUE(ShowsPicture(screen_, {0, 1}, R"(
╔═[■]══════════════════════════ Gesamt - Gesamt ═════════════════════════1═[↕]═╗
║Wiedervorlage: Keine Wiedervorlage                                            ║
║Dauer:  60 min  Montag                                                        ║
║ ─Datum───────Zeit─────────────────────────────────────────────────────────── ║
║  5. 1. 2026, 09:00 # Labor      Besprechung                                  ▲
║  5. 1. 2026, 10:00 # Labor      Raum A danach                                ▒
║  5. 1. 2026,       * Labor      Ganzer Tag                                   ▒
║                                                                              ▒
)"));
}

TEST_F(ListWindow, AWeekListStepsWithTabAndTheTitleFollows) {
  Hold(540, 30, "erste Woche");
  Appointment next = MakeAppointment(1, kMonday + 7, 540, 30, "zweite Woche", 7);
  ASSERT_TRUE(file_->StoreAppointment(&next));
  OpenWeekList();
  Run();
  EXPECT_EQ(Title(), "2. Woche - Gesamt");
  // The window sets each line one cell in, so there are two blanks before the 5 where ListLine
  // itself gives one.
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 09:00 # Labor      erste Woche"});
  screen_.PressCode(tui::kKeyTab);
  Run();
  EXPECT_EQ(Title(), "3. Woche - Gesamt");
  EXPECT_EQ(Lines(), std::vector<std::string>{" 12. 1. 2026, 09:00 # Labor      zweite Woche"});
  // Two steps back from week 3 lead past week 2 to week 1. Nothing is stored there, and the window
  // stays open with no lines.
  screen_.PressCode(tui::kKeyShiftTab);
  screen_.PressCode(tui::kKeyShiftTab);
  Run();
  EXPECT_EQ(Title(), "1. Woche - Gesamt");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ListWindow, ADepartmentListShowsNoDepartmentAndAnAreaListNoSymbol) {
  Hold(540, 30, "Besprechung");
  list_settings_.group_kind = kGroupArea;
  // The line is the row in the dialog's choice, counted from 0, and not the area's number: row 1
  // is area 2.
  list_settings_.line = 1;  // Raum B: nothing
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  EXPECT_EQ(Title(), "Gesamt - Raum B");
  list_settings_.line = 0;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  EXPECT_EQ(Title(), "Gesamt - Raum A");
  Run();
  // The column that would be the same in every line is left out: the symbol in an area list, the
  // name in a department list.
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 09:00 Labor      Besprechung"});
  list_settings_.group_kind = kGroupDepartment;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  EXPECT_EQ(Title(), "Gesamt - Labor");
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 09:00 # Besprechung"});
}

TEST_F(ListWindow, WithoutAnAreaToChooseThereIsAMessageAndNoWindow) {
  areas_.FreeAll();
  list_settings_.group_kind = kGroupArea;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  EXPECT_EQ(Title(), "");
  // The escape \x03 ends before the K because K is no hex digit. A text starting with a letter
  // from A to F would be drawn into it.
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Kein Bereich ausgewählt!");
}

TEST_F(ListWindow, StoresAnywhereMoveLinesInAndOut) {
  const std::int32_t moved = Hold(540, 30, "Besprechung");
  OpenDayList();
  // Stored while the list is open: the new line is put in its place by time, before the 9:00 one,
  // not at the end.
  Hold(480, 30, "neu dazu", 2);
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  5. 1. 2026, 08:00 * Labor      neu dazu",
                                               "  5. 1. 2026, 09:00 # Labor      Besprechung"}));
  // Edited in the list so that it leaves the day.
  Appointment later = MakeAppointment(1, kMonday + 1, 540, 30, "Besprechung", 7);
  // The record number makes this a change of the stored appointment; left at 0, it would be a new
  // one.
  later.record_number = moved;
  ASSERT_TRUE(file_->StoreAppointment(&later));
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 08:00 * Labor      neu dazu"});
}

// A change made elsewhere may be told after the list has read it: its line is replaced, never
// doubled, and leaves the list when it no longer belongs, even without its removal told first.
TEST_F(ListWindow, AStoreToldOfALineItHasReplacesIt) {
  const std::int32_t listed = Hold(540, 30, "Besprechung");
  OpenDayList();
  Appointment told = MakeAppointment(1, kMonday, 540, 30, "Besprechung", 7);
  // The number is what the list recognises its line by. The file is not touched here, just the
  // message is sent.
  told.record_number = listed;
  Broadcast(cm::kAppointmentStored, told);
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 09:00 # Labor      Besprechung"});
  // The file still has the appointment on Monday. The list goes by the appointment it is told of,
  // so the line leaves.
  told.record.date = kMonday + 1;
  Broadcast(cm::kAppointmentStored, told);
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// Told that changes were missed, a list reads its lines again; those still there keep their marks.
TEST_F(ListWindow, ReadingAgainShowsWhatWasMissedAndKeepsTheMarks) {
  Hold(540, 30, "eins");
  const std::int32_t gone = Hold(600, 30, "zwei");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The first blank marks "eins" and moves on, the second marks "zwei" on the last line.
  screen_.Type("  ");
  Run();
  ChangeUnheard([&] {
    Hold(480, 30, "neu");
    Appointment deleted;
    // A deletion is a store with delete_on_store set. The record is read by its number first, so
    // that the rest of it is filled in.
    deleted.record_number = gone;
    ASSERT_TRUE(file_->ReadAppointment(&deleted));
    deleted.delete_on_store = true;
    ASSERT_TRUE(file_->StoreAppointment(&deleted));
  });
  Run();
  // The mark belongs to the appointment and not to the row: "eins" has moved from the first line
  // to the second and keeps it.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  5. 1. 2026, 08:00 # Labor      neu",
                                               "  5. 1. 2026, 09:00√# Labor      eins"}));
}

TEST_F(ListWindow, SpaceMarksAndMovesDownButStaysOnTheLastLine) {
  Hold(540, 30, "eins");
  Hold(600, 30, "zwei");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The first blank marks "eins" and moves down, the second marks "zwei" and stays there, and the
  // third takes that mark off again.
  screen_.Type("   ");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  5. 1. 2026, 09:00√# Labor      eins",
                                               "  5. 1. 2026, 10:00 # Labor      zwei"}));
}

TEST_F(ListWindow, ADoubleClickTogglesTheMarkOnItsColumnAndOpensElsewhere) {
  Hold(540, 30, "eins");
  Hold(600, 30, "zwei");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The frame takes one column, hence the 1 added to the mark column. Screen row 5 is the first
  // line, so row 6 is "zwei".
  screen_.DoubleClick({1 + kMarkColumn, 6});
  // Any column but the mark's opens the appointment, here "eins", and the keys that follow go to
  // its dialog.
  screen_.DoubleClick({40, 5});
  screen_.Type("neu");  // the dialog's text, replaced
  screen_.PressCode(tui::kKeyEnter);
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  5. 1. 2026, 09:00 # Labor      neu",
                                               "  5. 1. 2026, 10:00√# Labor      zwei"}));
}

// With "Nichts" for the right button its clicks reach the list unchanged: they do nothing.
TEST_F(ListWindow, TheRightButtonLeavesTheFocusWhereItIs) {
  Hold(540, 30, "eins");
  Hold(600, 30, "zwei");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The click is aimed at the second line's mark column, where it could both move the focus and
  // set a mark. The blank after it shows neither happened: it marks the first line.
  screen_.Click({1 + kMarkColumn, 6}, tui::kRightButton);
  screen_.Type(" ");  // marks the focused line
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  5. 1. 2026, 09:00√# Labor      eins",
                                               "  5. 1. 2026, 10:00 # Labor      zwei"}));
}

TEST_F(ListWindow, PrintingTakesTheListAsItStands) {
  Hold(540, 30, "eins");
  Hold(-1, 30, "zwei", 2);
  list_settings_.group_kind = kGroupArea;
  list_settings_.period_kind = kPeriodDay;
  list_settings_.date = kMonday;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The window is reached through the PrintableList interface, which is all that printing asks of
  // it.
  const auto* window = dynamic_cast<const PrintableList*>(program_.desktop()->Current());
  ASSERT_NE(window, nullptr);
  const PrintedList list = window->ListToPrint();
  EXPECT_EQ(list.scope, ListScope::kArea);
  // This is the number of the area, not its row 0 in the dialog. "zwei" belongs to area 2 and is
  // not handed over.
  EXPECT_EQ(list.number, 1);
  EXPECT_TRUE(list.single_day);
  EXPECT_EQ(list.first_day, kMonday);
  ASSERT_EQ(list.appointments.size(), 1u);
  EXPECT_EQ(list.appointments[0].text, "eins");
  EXPECT_EQ(list.appointments[0].start, 540);
}

TEST_F(ListWindow, DeletingThreeMarkedLinesLeavesTheFocusedOne) {
  // The letter gives the hour: 'a' starts at 480 (8:00), 'b' at 540, 'c' at 600 and 'd' at 660.
  for (const char* text : {"a", "b", "c", "d"}) Hold(480 + 60 * (text[0] - 'a'), 30, text);
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // Marks "a" and moves to "b"; Down skips "b"; the two blanks mark "c" and "d", and the focus
  // stays on the last line.
  screen_.Type(" ");
  screen_.PressCode(tui::kKeyDown);
  screen_.Type("  ");
  screen_.PressCode(tui::kKeyUp);  // the focus on the unmarked "b"
  screen_.PressCode(tui::kKeyUp);
  // With lines marked, the command takes those and leaves the focused one alone.
  Command(cm::kDeleteAppointment);
  Run();
  // Stored() writes the days after Monday, start and duration, area and department, then the text.
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 09:00/30 1:7 b"});
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 09:00 # Labor      b"});
}

TEST_F(ListWindow, MovingTwoMarkedLinesOutOfADayList) {
  Hold(480, 30, "a");
  Hold(540, 30, "b");
  Hold(600, 30, "c");
  list_settings_.period_kind = kPeriodDay;
  list_settings_.date = kMonday;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // Marks "a" and "b"; the focus ends on "c", which must not move with them.
  screen_.Type("  ");
  Command(cm::kChangeDate);
  // The prompt starts on the appointments' own Monday, so one step to the right is Tuesday.
  screen_.PressCode(tui::kKeyRight);  // the date prompt: Tuesday
  screen_.PressCode(tui::kKeyEnter);
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{"  5. 1. 2026, 10:00 # Labor      c"});
  // Just the date changes: "a" and "b" keep their times of 8:00 and 9:00 on the new day.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 10:00/30 1:7 c", "+1 08:00/30 1:7 a", "+1 09:00/30 1:7 b"}));
}

TEST_F(ListWindow, CopyingToTheSameDateShowsBothTheCopyUnmarked) {
  Hold(-1, 30, "a");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  screen_.Type(" ");
  Command(cm::kCopyAppointment);
  screen_.PressCode(tui::kKeyEnter);  // the same date
  Run();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 /30 1:7 a", "+0 /30 1:7 a"}));
  // The two appointments are otherwise alike, so the mark alone tells the original from its copy.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"  5. 1. 2026,      √# Labor      a", "  5. 1. 2026,       # Labor      a"}));
}

TEST_F(ListWindow, CancellingTheDatePromptChangesNothing) {
  Hold(480, 30, "a");
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  Command(cm::kChangeDate);
  // The date is moved before the prompt is cancelled; with an unchanged date the test could not
  // tell Esc from Enter.
  screen_.PressCode(tui::kKeyRight);
  screen_.PressCode(tui::kKeyEsc);
  Run();
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 08:00/30 1:7 a"});
}

TEST_F(ListWindow, MarkingAllAndPlanningHandTheRecurringLinesOn) {
  const std::int32_t recurring = Hold(480, 30, "a");
  Hold(540, 30, "b");
  Appointment with_rule = MakeAppointment(1, kMonday, 600, 30, "c", 7);
  RecurrenceRule rule;
  rule.SetKind(1);
  rule.SetCount(3);
  // The rule travels inside the record as bytes, so it has to be complete before it is copied
  // there.
  with_rule.record.recurrence = rule.Bytes();
  ASSERT_TRUE(file_->StoreAppointment(&with_rule));
  (void)recurring;
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  // The commands run in this order: planning the marked lines finds none and says so, then all
  // marks are set and removed again. Planning the list needs no marks.
  Command(cm::kPlanMarked);  // nothing marked: nothing found
  Command(cm::kMarkAll);
  Command(cm::kUnmarkAll);
  Command(cm::kPlanList);
  Run();
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"Keine Termine gefunden!"});
  // Storing has put the new number into with_rule. "a" and "b" have no rule and are passed over,
  // and a second message would show up in the check above.
  EXPECT_EQ(planned_, std::vector<std::int32_t>{with_rule.record_number});
}

TEST_F(ListWindow, PlanningTheListStoresTheFollowUpsIntoIt) {
  PlanningScreens planning{program_, *store_, calendars_};
  // Replaces the fixture's planning with the real one. The callback refers to the local screens,
  // so it can be used just as long as this test runs.
  views_->planning.plan_records = [&](const std::vector<std::int32_t>& records) {
    PlanRecurrencesCommand(planning, records);
  };
  Appointment daily = MakeAppointment(1, kMonday, 540, 30, "täglich", 7);
  RecurrenceRule rule;
  rule.SetCalendarKind('G');
  rule.SetKind(1);
  rule.SetParameter1(1);
  // The count allows more than the planning will reach, so that the date in the prompt sets the
  // limit.
  rule.SetCount(5);
  daily.record.recurrence = rule.Bytes();
  ASSERT_TRUE(file_->StoreAppointment(&daily));
  screen_.PressCode(tui::kKeyEnter);
  NewListCommand(*views_);
  Command(cm::kPlanList);
  // From Monday, two steps lead to Wednesday. That day is included, which gives the follow-ups +1
  // and +2.
  screen_.PressCode(tui::kKeyRight);  // "Planen bis wann?": Wednesday
  screen_.PressCode(tui::kKeyRight);
  screen_.PressCode(tui::kKeyEnter);
  Run();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 09:00/30 1:7 täglich", "+1 09:00/30 1:7 täglich",
                                                "+2 09:00/30 1:7 täglich"}));
  Run();  // the screen is drawn again once the program waits
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(ListWindow, SearchListsTitleTheTextAndStayWithoutPeriod) {
  Hold(480, 30, "Eier kaufen");
  Hold(540, 30, "Meier anrufen");
  // The text and Enter wait in the queue for the search dialog that SearchCommand opens.
  screen_.Type("^eier");
  screen_.PressCode(tui::kKeyEnter);
  SearchCommand(*views_);
  EXPECT_EQ(Title(), "Gesamt - \"^eier\"");
  // A search list has no period to step, so Tab must leave title and lines as they are.
  screen_.PressCode(tui::kKeyTab);
  Run();
  EXPECT_EQ(Title(), "Gesamt - \"^eier\"");
  EXPECT_EQ(Lines().size(), 2u);
  // Sets the commands to suit the front window: stepping the period is off for a search list,
  // deleting stays on.
  SwitchViewCommands(program_, program_.desktop()->Current(), views_->planning);
  EXPECT_FALSE(program_.CommandEnabled(cm::kPrevPeriod));
  EXPECT_TRUE(program_.CommandEnabled(cm::kDeleteAppointment));
  // Only matches join the list.
  Hold(600, 30, "Mayer");
  // This one contains "eier" when case is ignored and joins as the third line; "Mayer" does not.
  Hold(660, 30, "Eierbecher");
  Run();
  EXPECT_EQ(Lines().size(), 3u);
  screen_.Type("1234567890123456789012345");
  screen_.PressCode(tui::kKeyEnter);
  SearchCommand(*views_);
  // The check covers the whole test: the first search, with its two matches, showed no message.
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"Keine Termine gefunden!"});
}

TEST_F(ListWindow, TheSearchDialog) {
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  std::string text;
  // The dialog shows its box ticked although this starts as false, so the caller's value is not
  // what it opens with.
  bool ignore_case = false;
  EXPECT_FALSE(SearchDialog(program_, &text, &ignore_case));
  EXPECT_TRUE(ShowsPicture(screen_, {19, 7}, R"(
╔═[■]═════════ Test suchen ══════════════╗
║                                        ║
║  Zu suchender Text:                    ║
║                                        ║
║                                        ║
║  [X] Groß-/Kleinschreibung ignorieren  ║
║                                        ║
║                                        ║
║            Ok    ▄   Zurück  ▄         ║
║          ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀         ║
╚════════════════════════════════════════╝
)"));
}

}  // namespace
