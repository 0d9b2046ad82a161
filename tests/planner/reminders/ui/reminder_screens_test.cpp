/*
 * Queues keystrokes on a headless screen, lets the code under test consume them, then checks the
 * picture, the messages and the settings left behind. One test runs the reminder dialog by itself;
 * the other runs a whole program whose idle step hands a clock fixed by the test to the reminders,
 * so that an appointment comes due without waiting. The input has to be queued before the dialog
 * or program starts, because that call returns only once the script has closed it.
 */
#include "planner/reminders/ui/reminder_screens.h"

#include <gtest/gtest.h>

#include "planner/store/file_store.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/time_zone.h"

namespace {

AreaCollection ThreeAreas() {
  AreaCollection areas;
  int number = 0;
  for (const char* name : {"Raum 1", "Herd", "Beamer"}) {
    auto area = std::make_unique<Area>();
    // Numbers run from 1 in list order, so area 1 is "Raum 1"; the appointment and the watched
    // area of the later test rely on that match.
    area->number = static_cast<std::int16_t>(++number);
    area->name = name;
    areas.Insert(std::move(area));
  }
  return areas;
}

TEST(ReminderDialog, TakesTheSwitchTheLeadTimeAndTheMarkedAreas) {
  tui::HeadlessBackend screen;
  tui::TestProgram program(screen);
  ScriptedPrompter prompter;
  const AreaCollection areas = ThreeAreas();
  UserConfig config;
  // Herd starts out marked, so the result shows that marking Raum 1 adds to the earlier choice.
  config.watched_areas = {"Herd"};
  screen.PressKey(tui::CharKey(' '));  // "Erinnerung ein"
  screen.PressCode(tui::AltLetter('v'));
  screen.Type("2000");
  screen.PressCode(tui::AltLetter('b'));
  screen.PressKey(tui::CharKey(' '));  // Raum 1 marked
  // The freeze is queued between the keys: the picture compared below still shows 2000, although
  // 25 is typed afterwards.
  screen.Freeze();
  screen.PressCode(tui::kKeyEnter);  // refused: the lead time is too long
  screen.PressCode(tui::AltLetter('v'));
  // Typing replaces the refused 2000; appended digits would give 200025 and a second refusal.
  screen.Type("25");
  screen.PressCode(tui::kKeyEnter);
  ASSERT_TRUE(RunReminderDialog(program, areas, &config));
  EXPECT_TRUE(ShowsPicture(screen, {17, 4}, R"(
╔═[■]════════════ Erinnerung ════════════════╗
║                                            ║
║  [X] Erinnerung ein                        ║
║                                            ║
║  Vorlauf (Minuten)   2000                  ║
║                                            ║
║  Bereiche                                  ║
║   √ Raum 1                             ▲   ║
║   √ Herd                               ■   ║
║     Beamer                             ▒   ║
║                                        ▒   ║
║                                        ▼   ║
║                                            ║
║            OK     ▄     Zurück   ▄         ║
║         ▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀         ║
╚════════════════════════════════════════════╝
)")) << screen.Dump();
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"Vorlauf: eine Zahl von 0 bis 1440 (Minuten) erwartet!"});
  EXPECT_TRUE(config.reminders_on);
  EXPECT_EQ(config.lead_minutes, 25);
  // The order is that of the area list, not of the marking: Herd was chosen first but comes
  // second.
  EXPECT_EQ(config.watched_areas, (std::vector<std::string>{"Raum 1", "Herd"}));
}

// A program whose idle step is the reminders' at a clock the test sets.
class ReminderProgram : public tui::TestProgram {
 public:
  ReminderProgram(tui::HeadlessBackend& screen, PlannerReminders& reminders, const std::time_t& clock)
      : TestProgram(screen), reminders_(reminders), clock_(clock) {}

 protected:
  void Idle() override {
    TestProgram::Idle();
    reminders_.Idle(*this, clock_);
  }

 private:
  PlannerReminders& reminders_;
  const std::time_t& clock_;
};

class PlannerRemindersTest : public AppointmentFileTest {
 protected:
  TimeZone berlin_{"Europe/Berlin"};
  AreaCollection areas_ = ThreeAreas();
  tui::HeadlessBackend screen_;
};

TEST_F(PlannerRemindersTest, ShowTheBoxWithTheBellOnceAndTheNextAppointmentInTheStatusLine) {
  const JulianDay today = LocalDay(std::time(nullptr));
  // Minute 1435 plus 5 ends at 1440, exactly midnight, so the appointment stays within today.
  Appointment appointment = MakeAppointment(1, today, 23 * 60 + 55, 5, "Kontrolle");
  ASSERT_TRUE(file_->StoreAppointment(&appointment));
  DepartmentCollection departments;
  FileStore store(*file_, departments, areas_);
  PlannerReminders reminders(store, areas_);
  UserConfig config;
  config.reminders_on = true;
  config.watched_areas = {"Raum 1"};
  reminders.Configure(config);
  // Ten minutes before the start. lead_minutes keeps its default here, which has to cover those
  // ten minutes for the box to appear.
  std::time_t clock = LocalInstant(today, 23 * 60 + 45);
  ReminderProgram program(screen_, reminders, clock);
  screen_.Freeze();
  // Enter closes the box and Alt+X then ends the program, so that Run returns.
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::AltLetter('x'));
  program.Run();
  EXPECT_TRUE(ShowsPicture(screen_, {20, 8}, R"(
╔═[■]═════════ Erinnerung ═════════════╗
║                                      ║
║        23:55 Raum 1 Kontrolle        ║
║                                      ║
║                                      ║
║                                      ║
║                 OK    ▄              ║
║               ▀▀▀▀▀▀▀▀▀              ║
╚══════════════════════════════════════╝
)")) << screen_.Dump();
  EXPECT_EQ(screen_.Beeps(), 1) << "once";
  EXPECT_NE(screen_.RowText(24).find("│ Nächster: 23:55 Raum 1 Kontrolle"), std::string::npos) << screen_.RowText(24);
}

}  // namespace
