// The rule dialogs behind the appointment dialog's kind chooser, as the application wires them.
#include <gtest/gtest.h>

#include "planner/appointments/ui/appointment_screens.h"
#include "planner/recurrence/ui/recurrence_dialogs.h"
#include "planner/settings/working_hours.h"
#include "tests/planner/recurrence/ui/recurrence_screen_fixture.h"

namespace {

// The keys are queued first and read when EditAppointment runs. The rule takes three steps on its
// way: the callback hands the rule dialog raw bytes, the appointment carries them into the file,
// and the reopened file returns them.
TEST_F(RecurrenceScreenTest, TheRuleStoredThroughTheAppointmentDialogReadsBackByteForByteFromPlanTer) {
  DepartmentCollection departments;
  AreaCollection areas;
  const WorkingHours hours = {480, 1080, 480, 720, 0, 0};
  AppointmentScreens screens{
      program_, *store_, departments, areas, calendars_, hours, [this](int choice, RecurrenceBytes* rule) {
        return EditRecurrenceRule(program_, calendar_, choice, rule);
      }};
  Appointment appointment = MakeAppointment(1, kMonday, kNoTime, 30, "Serie");
  screen_.PressCode(tui::AltLetter('W'));  // the kind chooser, on "Täglich"
  for (int i = 0; i < 5; ++i) screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);  // "Wöchentlich"
  screen_.Type("2");
  screen_.PressCode(tui::AltLetter('M'));
  for (int i = 0; i < 4; ++i) screen_.PressCode(tui::kKeyDown);  // Freitag
  screen_.PressCode(tui::AltLetter('F'));
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyDown);        // Werktag danach
  screen_.PressCode(tui::AltLetter('U'));  // untick
  screen_.PressCode(tui::AltLetter('Z'));
  screen_.Type("3");
  screen_.PressCode(tui::AltLetter('K'));
  // The Alt-K before this closes the rule dialog, so the frozen picture is the appointment dialog
  // with the rule described; the Alt-K after it closes that one too.
  screen_.Freeze();
  screen_.PressCode(tui::AltLetter('K'));
  ASSERT_TRUE(EditAppointment(screens, &appointment));
  EXPECT_TRUE(ShowsPicture(screen_, {10, 14}, R"(
║  Wiedervorlage:  ▄ Alle 2 Wochen Freitag. (Wt. danach)   ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 3 Mal                                 ║
)"));
  ASSERT_TRUE(file_->StoreAppointment(&appointment));
  ASSERT_TRUE(file_->Close(false));
  file_ = OpenAppointmentFile(dir_.path() + "/");
  ASSERT_NE(file_, nullptr);
  Appointment stored;
  // Just the record number is filled in, so the bytes compared below must come from the reopened
  // file.
  stored.record_number = appointment.record_number;
  ASSERT_TRUE(file_->ReadAppointment(&stored));
  // Weekdays count from Monday as 0, so four steps down from Montag give 4 for Freitag.
  EXPECT_EQ(stored.record.recurrence, MakeRule(kWeekly, 2, 4, 0, kWorkingDayAfter, 3).Bytes());
  EXPECT_TRUE(prompter_.shown().empty());
}

}  // namespace
