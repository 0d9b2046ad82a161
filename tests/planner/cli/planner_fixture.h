// A small data directory for the commands: two departments, three areas, the default calendar
// (German names, weekend Saturday and Sunday) and a week of appointments from Monday 5 January
// 2026; and running a command on it with its output captured.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/text_literal.h"
#include "planner/cli/planner_commands.h"
#include "planner/storage/index_file.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/temp_dir.h"

inline constexpr std::time_t kStamp = 1767225600;  // 1 January 2026, 00:00 UTC

// What a command printed and how it ended.
struct CommandResult {
  int code = 0;
  std::string out;
  std::string err;
};

class PlannerDirectory {
 public:
  PlannerDirectory() {
    using namespace text_literals;
    DepartmentCollection departments;
    AreaCollection areas;
    AddDepartment(&departments, 1, "Verwaltung");
    AddDepartment(&departments, 2, "Küche"_cp);
    AddArea(&areas, 1, "Raum 1", 1);
    AddArea(&areas, 2, "Herd", 2);
    AddArea(&areas, 3, "Beamer", 1);
    dir_.Write("PLAN.ABT", EncodeDepartments(departments));
    dir_.Write("PLAN.BER", EncodeAreas(areas));
    dir_.Write("G_KAL.GK3", EncodeCalendarFile(GermanImage()));
  }

  std::string Directory() const { return dir_.path() + "/"; }
  // The user's configuration the commands see.
  UserConfig user_config;
  const TempDir& Dir() const { return dir_; }

  // Stores the appointments through the appointment file and closes it.
  void Store(const std::vector<AppointmentRecord>& records) {
    ASSERT_EQ(storage::InitPageCache(), 0);
    auto file = OpenAppointmentFile(Directory());
    ASSERT_NE(file, nullptr);
    for (const AppointmentRecord& record : records) {
      Appointment appointment;
      appointment.record = record;
      ASSERT_TRUE(file->StoreAppointment(&appointment)) << record.text;
    }
    ASSERT_TRUE(file->Close(false));
  }

  // The week of the query tests.
  void StoreWeek() {
    using namespace text_literals;
    Store({Record(1, 1, kMonday, 9 * 60, 60, "Besprechung Haushalt"), Record(2, 2, kMonday, kNoTime, 5, "Inventur"),
           Record(2, 2, kMonday, 8 * 60, 30, "Frühstück"_cp), Record(1, 1, kMonday + 1, 10 * 60, 90, "Termin 40017"),
           Record(1, 1, kMonday + 3, 14 * 60, 60, "besprechung Personal"),
           Record(1, 3, kMonday + 3, 14 * 60, 60, "Beamer für Personal"_cp)});
  }

  static AppointmentRecord Record(int department, int area, JulianDay date, int start, int duration,
                                  const std::string& text) {
    return MakeAppointment(area, date, start, duration, text, department).record;
  }

  // From now on the commands work on `server` ("": the files again).
  void UseServer(std::string server) { server_ = std::move(server); }

  // Runs `korvadex <words>` on the directory, today being Monday 5 January 2026.
  CommandResult Run(const std::vector<std::string>& words, std::function<std::string()> take_directory = {}) const {
    CommandEnvironment environment;
    environment.data_directory = Directory();
    environment.today = kMonday;
    environment.now = kStamp;
    environment.take_directory = std::move(take_directory);
    environment.user_config = user_config;
    environment.server = server_;
    std::ostringstream out, err;
    CommandResult result;
    result.code = RunPlannerCommand(words, environment, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

 private:
  static void AddDepartment(DepartmentCollection* departments, int number, const std::string& name) {
    auto department = std::make_unique<Department>();
    department->number = static_cast<std::int16_t>(number);
    department->name = name;
    departments->Insert(std::move(department));
  }
  static void AddArea(AreaCollection* areas, int number, const std::string& name, int department) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->name = name;
    area->department_number = static_cast<std::int16_t>(department);
    areas->Insert(std::move(area));
  }

  TempDir dir_;
  std::string server_;
};
