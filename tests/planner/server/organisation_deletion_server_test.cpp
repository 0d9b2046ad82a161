// Deleting departments and areas on a server: the same questions as on the files, all of them
// before anything changes, and the whole deletion kept or nothing of it.
#include <gtest/gtest.h>

#include "planner/server/server_store.h"
#include "planner/store/organisation_deletion.h"
#include "planner/store/store_copy.h"
#include "tests/planner/server/test_database.h"
#include "tests/planner/store/deletion_scenario.h"
#include "tests/planner/store/scripted_questions.h"

namespace {

// The organisation and the appointments as lines: "D7 Labor", "A1/7 Raum A", then "A1 1/7" (text,
// area/department) of every appointment by date.
std::string State(AppointmentStore& store) {
  std::string text;
  for (const auto& department : store.Departments()) {
    text += "D" + std::to_string(department->number) + " " + department->name + "\n";
  }
  for (const auto& area : store.Areas()) {
    text +=
        "A" + std::to_string(area->number) + "/" + std::to_string(area->department_number) + " " + area->name + "\n";
  }
  AppointmentSet set;
  EXPECT_TRUE(store.QueryByDate(&set, 0, 2147483647));
  for (const auto& appointment : set) {
    text += appointment->record.text + " " + std::to_string(appointment->record.area_id) + "/" +
            std::to_string(appointment->record.department_id) + "\n";
  }
  return text;
}

// The scenario of the file tests plus X1 of Verwaltung in Raum A (Thursday 8:00), on the files
// and the same on a server.
class DeletionOnAServer : public DeletionScenarioTest {
 protected:
  void SetUp() override {
    DeletionScenarioTest::SetUp();
    ASSERT_NE(Store(MakeAppointment(1, kMonday + 3, 480, 60, "X1", 2)), 0);
    std::string problem;
    server_ = ServerStore::Open(database_.Url(), server_departments_, server_areas_, &problem);
    ASSERT_NE(server_, nullptr) << problem;
    ASSERT_EQ(CopyStore(*store_, *server_, [](const AppointmentRecord& record) { return record.text; }), "");
    before_ = State(*server_);
    ASSERT_EQ(before_, State(*store_));
  }

  // What the server holds, as another planner starting now would read it.
  std::string StateOnServer() {
    DepartmentCollection departments;
    AreaCollection areas;
    std::string problem;
    auto reader = ServerStore::Open(database_.Url(), departments, areas, &problem);
    EXPECT_NE(reader, nullptr) << problem;
    return reader != nullptr ? State(*reader) : problem;
  }

  // Deletes the department `number` (or the area, when `area`) on `store` with `questions`.
  static bool Delete(AppointmentStore& store, ScriptedQuestions& questions, bool area, int number) {
    OrganisationDeletion deletion(store, questions);
    if (area) return deletion.DeleteArea(number);
    return deletion.DeleteDepartment(FindByNumber(store.Departments(), number));
  }

  TestDatabase database_;
  DepartmentCollection server_departments_;
  AreaCollection server_areas_;
  std::unique_ptr<ServerStore> server_;
  std::string before_;
};

// A deletion and how its questions are answered.
struct Answers {
  const char* what;
  bool area;  // an area is deleted, else a department
  int number;
  std::deque<int> modes;
  std::deque<int> choices;
  bool slot_taken = false;  // B0 stands in Raum B at A2's time
};
void PrintTo(const Answers& answers, std::ostream* out) { *out << answers.what; }

class ADeletion : public DeletionOnAServer, public ::testing::WithParamInterface<Answers> {};

using AsOnTheFiles = ADeletion;

TEST_P(AsOnTheFiles, AsksTheSameQuestionsAllBeforeAnyChangeAndEndsTheSame) {
  ScriptedQuestions on_files, on_server;
  on_files.modes = on_server.modes = GetParam().modes;
  on_files.choices = on_server.choices = GetParam().choices;
  on_server.on_question = [&] { EXPECT_EQ(StateOnServer(), before_); };
  EXPECT_TRUE(Delete(*store_, on_files, GetParam().area, GetParam().number));
  EXPECT_TRUE(Delete(*server_, on_server, GetParam().area, GetParam().number));
  EXPECT_EQ(on_server.asked, on_files.asked);
  EXPECT_EQ(State(*server_), State(*store_));
  EXPECT_EQ(StateOnServer(), State(*store_));
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, AsOnTheFiles,
    ::testing::Values(Answers{"appointments deleted, areas moved", false, 7, {kDeleteDependents, kMoveDependents}, {2}},
                      // Raum A's appointments (X1 among them) go to Raum B, which is asked about with them.
                      Answers{"areas deleted, one into the next",
                              false,
                              7,
                              {kMoveDependents, kDeleteDependents, kMoveDependents, kMoveDependents},
                              {2, 3, 5}},
                      // Only X1 is left in Raum A; Raum B is asked about because X1 moved there.
                      Answers{"what an area keeps is asked about",
                              false,
                              7,
                              {kDeleteDependents, kDeleteDependents, kMoveDependents, kDeleteDependents},
                              {3}},
                      Answers{"an area moved", true, 1, {kMoveDependents}, {5}}));

using StoppingHalfWay = ADeletion;

TEST_P(StoppingHalfWay, ChangesNothingOnTheServer) {
  if (GetParam().slot_taken) {
    Appointment taken = MakeAppointment(3, kMonday + 1, 480, 30, "B0", 7);
    ASSERT_TRUE(server_->StoreAppointment(&taken));
    before_ = State(*server_);
  }
  ScriptedQuestions questions;
  questions.modes = GetParam().modes;
  questions.choices = GetParam().choices;
  EXPECT_FALSE(Delete(*server_, questions, GetParam().area, GetParam().number));
  EXPECT_EQ(State(*server_), before_);
  EXPECT_EQ(StateOnServer(), before_);
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, StoppingHalfWay,
    ::testing::Values(
        Answers{"the last question cancelled", false, 7, {kMoveDependents, kDeleteDependents, kMoveDependents}, {2, 3}},
        // Raum A would go to Raum B, where B0 stands at A2's time; no conflict dialog changes A2.
        Answers{"a move refused by the conflict check",
                false,
                7,
                {kMoveDependents, kDeleteDependents, kMoveDependents, kDeleteDependents},
                {2, 3},
                true},
        Answers{"an area's move refused by the conflict check", true, 1, {kMoveDependents}, {3}, true}));

TEST_F(DeletionOnAServer, AGroupThatCannotBeginDeletesNothing) {
  // The connection goes while the question is open and its retry is declined; a later statement
  // that connected again must not delete step by step.
  ScriptedQuestions questions;
  questions.modes = {kDeleteDependents};
  questions.on_question = [&] { database_.DropConnections(); };
  prompter_.Answer(kCmNo);
  prompter_.Answer(kCmYes);
  EXPECT_FALSE(Delete(*server_, questions, true, 1));
  EXPECT_EQ(StateOnServer(), before_);
}

TEST_F(DeletionOnAServer, TheLastAreaStopsTheDeletionOfItsDepartmentBeforeAnyChange) {
  ScriptedQuestions questions;
  questions.modes = {kDeleteDependents};
  ASSERT_TRUE(Delete(*server_, questions, true, 5));  // Empfang, with E1
  before_ = State(*server_);
  questions.modes = {kDeleteDependents, kDeleteDependents, kDeleteDependents, kDeleteDependents};
  questions.asked.clear();
  EXPECT_FALSE(Delete(*server_, questions, false, 7));
  EXPECT_EQ(prompter_.LastUtf8(), "Es dürfen nicht alle Bereiche gelöscht werden!");
  EXPECT_EQ(questions.asked, (std::vector<std::string>{"Abteilung Labor: Termine", "Abteilung Labor: Bereiche",
                                                       "Bereich Raum A: Termine"}));
  EXPECT_EQ(State(*server_), before_);
  EXPECT_EQ(StateOnServer(), before_);
}

}  // namespace
