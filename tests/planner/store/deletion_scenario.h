// The department and area files and the appointments the deletion tests start from.
#pragma once

#include <memory>
#include <string>

#include "planner/organisation/organisation_editing.h"
#include "tests/planner/store/file_store_fixture.h"

// The organisation of the scenarios: departments Labor (7) and Verwaltung (2), in that list
// order; areas Raum A (1) and Raum B (3) of Labor, Empfang (5) of Verwaltung. Appointments, by
// date: A1 (Raum A, Monday 8:00), E1 (Empfang, Monday 10:00), A2 (Raum A, Tuesday 8:00), B1 (Raum
// B, Wednesday 8:00).
class DeletionScenarioTest : public FileStoreTest {
 protected:
  void SetUp() override {
    FileStoreTest::SetUp();
    departments_.SetFilePath(Directory() + "PLAN.ABT");
    areas_.SetFilePath(Directory() + "PLAN.BER");
    AddDepartment("Labor", 7);
    AddDepartment("Verwaltung", 2);
    AddArea("Raum A", 1, 7);
    AddArea("Raum B", 3, 7);
    AddArea("Empfang", 5, 2);
    ASSERT_TRUE(SaveCollection(departments_));
    ASSERT_TRUE(SaveCollection(areas_));
    departments_.backup_made = areas_.backup_made = false;  // as in the next run
    ASSERT_NE(Store(MakeAppointment(1, kMonday, 480, 60, "A1", 7)), 0);
    ASSERT_NE(Store(MakeAppointment(1, kMonday + 1, 480, 60, "A2", 7)), 0);
    ASSERT_NE(Store(MakeAppointment(3, kMonday + 2, 480, 60, "B1", 7)), 0);
    ASSERT_NE(Store(MakeAppointment(5, kMonday, 600, 60, "E1", 2)), 0);
  }

  void AddDepartment(const std::string& name, int number) {
    auto department = std::make_unique<Department>();
    department->name = name;
    department->number = static_cast<std::int16_t>(number);
    departments_.Insert(std::move(department));
  }
  void AddArea(const std::string& name, int number, int department) {
    auto area = std::make_unique<Area>();
    area->name = name;
    area->number = static_cast<std::int16_t>(number);
    area->department_number = static_cast<std::int16_t>(department);
    areas_.Insert(std::move(area));
  }
};
