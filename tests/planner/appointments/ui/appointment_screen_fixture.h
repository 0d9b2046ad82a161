// The appointment screens on the headless screen: an empty appointment file in a temporary
// directory, the department Labor (7) with the areas Raum A (1, 60 minutes, "#") and Raum B (2,
// 30 minutes, "*"), a calendar on Monday 5 January 2026 (Saturday and Sunday are weekend days)
// and the working day 08:00-18:00, Saturday 08:00-12:00.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planner/appointments/ui/appointment_screens.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

class AppointmentScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(storage::InitPageCache(), 0);
    file_ = OpenAppointmentFile(dir_.path() + "/");
    ASSERT_NE(file_, nullptr);
    store_ = std::make_unique<FileStore>(*file_, departments_, areas_);
    screens_.reset(new AppointmentScreens{program_, *store_, departments_, areas_, calendars_, hours_, nullptr});
    file_->SetConflictDialog(ConflictDialogOf(*screens_));
    auto department = std::make_unique<Department>();
    department->name = "Labor";
    department->number = 7;
    departments_.Insert(std::move(department));
    AddArea("Raum A", 1, 60, '#');
    AddArea("Raum B", 2, 30, '*');
    auto calendar = MakeCalendar();
    calendar->SetCurrentDate(5, 1, 2026);
    calendars_.AddCalendar(std::move(calendar));
  }
  void TearDown() override {
    EXPECT_EQ(file_->CheckConsistency(), "");
    file_.reset();
  }

  void AddArea(const std::string& name, int number, int duration, char symbol) {
    auto area = std::make_unique<Area>();
    area->name = name;
    area->number = static_cast<std::int16_t>(number);
    area->department_number = 7;
    area->normal_duration = static_cast<std::int16_t>(duration);
    area->symbol = symbol;
    areas_.Insert(std::move(area));
  }
  // Stores an appointment of area 1 on the Monday; its record number.
  std::int32_t Hold(int start, int duration, const std::string& text = "Gehalten", int area = 1) {
    Appointment appointment = MakeAppointment(area, kMonday, start, duration, text, 7);
    EXPECT_TRUE(file_->StoreAppointment(&appointment));
    return appointment.record_number;
  }
  // Deletes every appointment but the one in `record`.
  void DeleteAllBut(std::int32_t record) {
    AppointmentSet set;
    ASSERT_TRUE(file_->QueryByDate(&set, 0, 2147483647));
    for (const auto& a : set) {
      if (a->record_number == record) continue;
      Appointment gone = *a;
      gone.delete_on_store = true;
      ASSERT_TRUE(file_->StoreAppointment(&gone));
    }
  }
  // Every appointment in the file as "date offset from Monday, start-duration area text".
  std::vector<std::string> Stored() {
    AppointmentSet set;
    EXPECT_TRUE(file_->QueryByDate(&set, 0, 2147483647));
    std::vector<std::string> lines;
    for (const auto& a : set) {
      const AppointmentRecord& r = a->record;
      lines.push_back("+" + std::to_string(r.date - kMonday) + " " + TimeText(r.start_time) + "/" +
                      std::to_string(r.duration) + " " + std::to_string(r.area_id) + ":" +
                      std::to_string(r.department_id) + " " + r.text);
    }
    return lines;
  }
  // Types `text` into the input of the label with the hot key `letter`, replacing what it held
  // (the input is left first, so that coming back selects its text).
  void Fill(char letter, const std::string& text) {
    screen_.PressCode(tui::kKeyTab);
    screen_.PressCode(tui::AltLetter(letter));
    screen_.Type(text);
  }

  TempDir dir_;
  ScriptedPrompter prompter_;
  tui::HeadlessBackend screen_;
  tui::TestProgram program_{screen_};
  std::unique_ptr<AppointmentFile> file_;
  DepartmentCollection departments_;
  AreaCollection areas_;
  std::unique_ptr<FileStore> store_;  // over file_ and the two lists
  CalendarList calendars_{[](bool) {}, [](HolidayCalendar*) {}};
  WorkingHours hours_ = {480, 1080, 480, 720, 0, 0};
  std::unique_ptr<AppointmentScreens> screens_;
};
