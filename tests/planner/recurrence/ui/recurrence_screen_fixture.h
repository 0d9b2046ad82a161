// The recurrence screens on the headless screen: an empty appointment file in a temporary
// directory and the small holiday calendar (Good Friday, Easter, Christmas …; Saturday and Sunday
// free) as the active calendar, on Monday 5 January 2026.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planner/calendar/ui/calendar_list.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"
#include "tests/planner/recurrence/recurrence_test_support.h"
#include "tests/planner/recurrence/stored_series.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

class RecurrenceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(storage::InitPageCache(), 0);
    file_ = OpenAppointmentFile(dir_.path() + "/");
    ASSERT_NE(file_, nullptr);
    store_ = std::make_unique<FileStore>(*file_, departments_, areas_);
    auto calendar = SmallHolidayCalendar();
    calendar->SetCurrentDate(5, 1, 2026);
    calendar_ = calendar.get();
    calendars_.AddCalendar(std::move(calendar));
  }
  void TearDown() override {
    EXPECT_EQ(file_->CheckConsistency(), "");
    file_.reset();
  }

  JulianDay Jd(int day, int month, int year) const { return calendar_->DateToJulian(day, month, year); }

  Appointment StoreSeries(const std::string& text, JulianDay date, const RecurrenceRule& rule) {
    return ::StoreSeries(*file_, text, date, rule);
  }
  // "dd.mm.yyyy:count" for every appointment of the file, by date.
  std::vector<std::string> Series() { return StoredSeries(*file_, *calendar_, 11); }

  TempDir dir_;
  ScriptedPrompter prompter_;
  tui::HeadlessBackend screen_;
  tui::TestProgram program_{screen_};
  std::unique_ptr<AppointmentFile> file_;
  DepartmentCollection departments_;
  AreaCollection areas_;
  std::unique_ptr<FileStore> store_;  // over file_
  CalendarList calendars_{[](bool) {}, [](HolidayCalendar*) {}};
  HolidayCalendar* calendar_ = nullptr;
};
