// The planner on a server: what it stores is committed there and announced, a lost connection
// asks "Wiederholen?" and reconnects, and nothing given up is reported stored.
#include <gtest/gtest.h>

#include "planner/app/ui/planner_application.h"
#include "planner/server/server_store.h"
#include "platform/tui/headless_backend.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/server/test_database.h"
#include "tests/support/temp_dir.h"

namespace {

// One department with one area on the server, made by another store.
void MakeOrganisation(const TestDatabase& database) {
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  auto store = ServerStore::Open(database.Url(), departments, areas, &problem);
  ASSERT_NE(store, nullptr) << problem;
  auto department = NewItem(departments, areas);
  department->name = "Praxis";
  departments.Insert(std::move(department));
  auto area = NewItem(areas, departments);
  area->name = "Raum 1";
  areas.Insert(std::move(area));
  ASSERT_TRUE(store->SaveDepartments());
  ASSERT_TRUE(store->SaveAreas());
}

std::vector<std::string> TextsOnTheServer(const TestDatabase& database) {
  auto connection = database.Connect();
  const auto rows = connection->Run("SELECT text FROM appointments ORDER BY id");
  std::vector<std::string> texts;
  for (int row = 0; rows && row < rows->Count(); ++row) texts.push_back(rows->Bytes(row, 0));
  return texts;
}

TEST(PlannerOnAServer, StoresThereAndAsksToRetryWhenTheConnectionIsLost) {
  TestDatabase database;
  MakeOrganisation(database);
  TempDir data;
  tui::HeadlessBackend screen;
  std::string problem;
  auto shared = ServerStore::Open(database.Url(), TheDepartments(), TheAreas(), &problem);
  ASSERT_NE(shared, nullptr) << problem;
  PlannerApplication planner(screen, data.path(), std::move(shared));
  ASSERT_TRUE(planner.Ready());
  ASSERT_EQ(TheAreas().Count(), 1);
  Appointment first = MakeAppointment(TheAreas().At(0)->number, kMonday, 540, 30, "Erste");
  ASSERT_TRUE(planner.store().StoreAppointment(&first));

  database.DropConnections();
  screen.Freeze();
  screen.PressCode(tui::AltLetter('j'));  // "Wiederholen?": yes, and the planner connects again
  Appointment second = MakeAppointment(TheAreas().At(0)->number, kMonday, 600, 30, "Zweite");
  EXPECT_TRUE(planner.store().StoreAppointment(&second));
  EXPECT_GE(screen.Find("nicht erreichbar!").y, 0) << screen.Dump();

  database.DropConnections();
  screen.PressCode(tui::AltLetter('n'));  // no: given up, and not reported stored
  Appointment third = MakeAppointment(TheAreas().At(0)->number, kMonday, 660, 30, "Dritte");
  EXPECT_FALSE(planner.store().StoreAppointment(&third));
  EXPECT_EQ(TextsOnTheServer(database), (std::vector<std::string>{"Erste", "Zweite"}));
}

}  // namespace
