/*
 * Runs the planning commands and the preview against an appointment file and compares what they
 * leave: the picture, the messages and the stored dates with their counts. A test stores its
 * series and queues the keys before it calls a command, because the command reads them from the
 * queue while its prompt is open. The date prompt starts at the calendar's current date, 5 January
 * 2026, so Enter alone sets that day as the limit.
 */
#include "planner/recurrence/ui/planning_screens.h"

#include <gtest/gtest.h>

#include "tests/planner/recurrence/ui/recurrence_screen_fixture.h"

namespace {

class PlanningScreensTest : public RecurrenceScreenTest {
 protected:
  void SetUp() override {
    // The base has to go first: it creates store_, which the next line dereferences.
    RecurrenceScreenTest::SetUp();
    screens_ = std::make_unique<PlanningScreens>(PlanningScreens{program_, *store_, calendars_});
  }
  std::unique_ptr<PlanningScreens> screens_;
};

TEST_F(PlanningScreensTest, PlanAllAsksTheLimitAndPlansEverySeriesUpToIt) {
  // Weekly on Friday from 9 January, three more times; a second series starts after the limit.
  StoreSeries("Runde", Jd(9, 1, 2026), MakeRule(kWeekly, 1, 4, 0, kKeep, 3));
  StoreSeries("Später", Jd(2, 3, 2026), MakeRule(kDaily, 1, 0, 0, kKeep, 2));
  screen_.PressCode(tui::kKeyCtrlRight);  // 5 February 2026
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  PlanAllCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, {23, 2}, R"(
╔═[■]══ Planen bis wann? ═══════╗
║        Februar  2026          ║
║     Mo Di Mi Do Fr Sa So      ║
)"));
  // The count of 3 stands for further dates, so 9 January is followed by 16, 23 and 30 January and
  // the count is used up. The daily series lies beyond 5 February and keeps its 2.
  EXPECT_EQ(Series(), (std::vector<std::string>{" 9. 1. 2026:0", "16. 1. 2026:0", "23. 1. 2026:0", "30. 1. 2026:0",
                                                " 2. 3. 2026:2"}));
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(PlanningScreensTest, PlanAllBeforeEverySeriesFindsNothingAndCancelPlansNothing) {
  StoreSeries("Runde", Jd(9, 1, 2026), MakeRule(kWeekly, 1, 4, 0, kKeep, 3));
  screen_.PressCode(tui::kKeyEnter);  // 5 January: before the series
  PlanAllCommand(*screens_);
  screen_.PressCode(tui::kKeyEsc);
  PlanAllCommand(*screens_);
  // One message for two runs: the first limit, 5 January, precedes the series of 9 January, while
  // the cancelled run says nothing.
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"Keine wiedervorzulegenden Termine gefunden!"});
  EXPECT_EQ(Series(), std::vector<std::string>{" 9. 1. 2026:3"});
}

TEST_F(PlanningScreensTest, EscDuringPlanningStopsAfterTheCurrentOccurrenceWhichCarriesTheRest) {
  const Appointment base = StoreSeries("Täglich", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, kUnlimitedCount));
  screen_.PressCode(tui::kKeyCtrlRight);
  screen_.PressCode(tui::kKeyEnter);
  // The headless user pauses before every input: the first poll finds nothing, the second Esc.
  screen_.PressCode(tui::kKeyEsc);
  screen_.PressCode('x');  // anything else waits for afterwards
  PlanAppointmentCommand(*screens_, base);
  // The unlimited count, -1, has moved from the base to 7 January, the last date stored before Esc
  // took effect; the two dates before it are left with 0.
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1. 2026:0", " 6. 1. 2026:0", " 7. 1. 2026:-1"}));
  EXPECT_FALSE(program_.InputExhausted()) << "the key after Esc is left for the program";
}

TEST_F(PlanningScreensTest, TheLineCommandAndTheListCommandPlanWhatTheyAreGiven) {
  const Appointment none = StoreSeries("ohne", kMonday, RecurrenceRule());
  const Appointment listed = StoreSeries("Liste", kMonday, MakeRule(kDaily, 2, 0, 0, kKeep, 2));
  // No key is queued for this call: an empty rule is refused with a message before a date is asked
  // for.
  PlanAppointmentCommand(*screens_, none);
  screen_.PressCode(tui::kKeyEnter);  // up to 5 January: nothing due yet
  PlanRecurrencesCommand(*screens_, {listed.record_number});
  screen_.PressCode(tui::kKeyCtrlRight);
  screen_.PressCode(tui::kKeyEnter);
  // The first run left the count of 2 on the base, so the same record number can be planned again,
  // now up to 5 February.
  PlanRecurrencesCommand(*screens_, {listed.record_number});
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"\x03Keine Wiedervorlage gewünscht!"});
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1. 2026:0", " 5. 1. 2026:0", " 7. 1. 2026:0", " 9. 1. 2026:0"}));
}

TEST_F(PlanningScreensTest, ThePreviewShowsTenDatesWithWeekdayAndHoliday) {
  // Weekly on Friday from 20 March 2026: Good Friday is 3 April.
  const Appointment series = StoreSeries("Runde", Jd(20, 3, 2026), MakeRule(kWeekly, 1, 4, 0, kKeep, 1));
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  // The count of 1 does not shorten the preview. It starts a week after the base date, and as
  // kKeep moves nothing, the two holidays stay in the list with their names.
  RecurrencePreviewCommand(*screens_, series);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 4}, R"(
╔═[■]════════════════════ Vorschau ════════════════════════╗
║                                                          ║
║  27. 3. 2026 (Freitag)                                   ║
║   3. 4. 2026 (Freitag) (Karfreitag)                      ║
║  10. 4. 2026 (Freitag)                                   ║
║  17. 4. 2026 (Freitag)                                   ║
║  24. 4. 2026 (Freitag)                                   ║
║   1. 5. 2026 (Freitag) (Maifeiertag)                     ║
║   8. 5. 2026 (Freitag)                                   ║
║  15. 5. 2026 (Freitag)                                   ║
║  22. 5. 2026 (Freitag)                                   ║
║  29. 5. 2026 (Freitag)                                   ║
║                                                          ║
║                           Ok     ▄                       ║
║                        ▀▀▀▀▀▀▀▀▀▀▀                       ║
╚══════════════════════════════════════════════════════════╝
)"));
}

TEST_F(PlanningScreensTest, ThePreviewSaysFehlerWhereNoDateExistsAndRefusesNoRecurrence) {
  const Appointment late = StoreSeries("Spät", Jd(24, 12, 2396), MakeRule(kYearly, 24, 12, 1, kKeep, 1));
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  RecurrencePreviewCommand(*screens_, late);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 6}, R"(
║  24.12. 2397 (Mittwoch) (Heiligabend)                    ║
║  24.12. 2398 (Donnerstag) (Heiligabend)                  ║
║  24.12. 2399 (Freitag) (Heiligabend)                     ║
║  Fehler!                                                 ║
)"));
  // The ten lines take rows 6 to 15, so this checks the last one: after the first failure the list
  // still runs to its end.
  EXPECT_TRUE(screen_.RowContains(15, "Fehler!"));
  RecurrencePreviewCommand(*screens_, StoreSeries("ohne", kMonday, RecurrenceRule()));
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{"\x03Keine Wiedervorlage angegeben!"});
}

}  // namespace
