/*
 * Runs deletions of areas and departments against real files and checks what is left in the lists,
 * in the files and among the appointments. Each test queues its answers in questions_, calls a
 * deletion, then compares the questions asked, the messages shown and the state read back from
 * disk. The answers must be queued in the order the deletion asks, appointments before areas,
 * because a dry queue cancels. Together the tests show that a deletion works step by step: a
 * refusal or a failed write stops it, and the steps already done remain.
 */
#include "planner/store/organisation_deletion.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "planner/organisation/organisation_editing.h"
#include "platform/os/file.h"
#include "tests/planner/store/deletion_scenario.h"
#include "tests/planner/store/scripted_questions.h"

namespace {

// Reads the list files into collections of its own, so that a test can tell what was saved from
// what departments_ and areas_ hold in memory.
class OrganisationDeletionTest : public DeletionScenarioTest {
 protected:
  // "name:number" of each department in PLAN.ABT, "name:number/department" of each area in
  // PLAN.BER; each file was rewritten, so its backup exists.
  std::vector<std::string> DepartmentsOnDisk() {
    // The backup shows that the deletion wrote this file, so call this only in tests where the
    // department list is expected to have been saved.
    EXPECT_TRUE(os::FileExists(Directory() + "PLAN.AB~"));
    Load();
    std::vector<std::string> lines;
    for (const auto& d : disk_departments_) lines.push_back(d->name + ":" + std::to_string(d->number));
    return lines;
  }
  std::vector<std::string> AreasOnDisk() {
    EXPECT_TRUE(os::FileExists(Directory() + "PLAN.BE~"));
    Load();
    std::vector<std::string> lines;
    for (const auto& a : disk_areas_) {
      lines.push_back(a->name + ":" + std::to_string(a->number) + "/" + std::to_string(a->department_number));
    }
    return lines;
  }
  // Both collections are emptied first because a test may read the disk more than once, as when it
  // checks departments and then areas.
  void Load() {
    disk_departments_.FreeAll();
    disk_areas_.FreeAll();
    LoadOrganisation(Directory(), &disk_departments_, &disk_areas_);
  }
  // "text area/department" of every appointment in PLAN.TER, by date, after the consistency
  // check of the file and its indexes.
  std::vector<std::string> AppointmentsOnDisk() {
    EXPECT_EQ(file_->CheckConsistency(), "");
    AppointmentSet set;
    // The upper bound is the largest 32-bit signed integer, so the range takes in every date from
    // 0 on.
    EXPECT_TRUE(file_->QueryByDate(&set, 0, 2147483647));
    std::vector<std::string> lines;
    for (const auto& a : set) {
      lines.push_back(a->record.text + " " + std::to_string(a->record.area_id) + "/" +
                      std::to_string(a->record.department_id));
    }
    return lines;
  }
  // The deletion made its appointment changes final.
  void ExpectFinal() {
    EXPECT_FALSE(file_->Changed());
    EXPECT_FALSE(file_->BackupTaken());
  }

  // Each call builds a new object, so successive deletions in a test share only the store and the
  // question queues.
  OrganisationDeletion Deletion() { return {*store_, questions_}; }

  DepartmentCollection disk_departments_;
  AreaCollection disk_areas_;
  ScriptedQuestions questions_;
};

// Area 8 has no appointments, so there is nothing to ask about. The mode queue stays empty on
// purpose: a question would be recorded in asked and answered with cancel.
TEST_F(OrganisationDeletionTest, AnUnusedAreaGoesWithoutAQuestion) {
  AddArea("Lager", 8, 2);
  ASSERT_TRUE(SaveCollection(areas_));
  EXPECT_TRUE(Deletion().DeleteArea(8));
  EXPECT_TRUE(questions_.asked.empty());
  EXPECT_TRUE(prompter_.shown().empty());
  EXPECT_EQ(AreasOnDisk(), (std::vector<std::string>{"Raum A:1/7", "Raum B:3/7", "Empfang:5/2"}));
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 1/7", "E1 5/2", "A2 1/7", "B1 3/7"}));
  ExpectFinal();
}

// Raum A belongs to department 7 and the replacement Empfang to department 2. Only the area of A1
// and A2 changes, which gives 5/7 and not 5/2.
TEST_F(OrganisationDeletionTest, MovedAppointmentsKeepTheirDepartment) {
  questions_.modes = {kMoveDependents};
  questions_.choices = {5};
  EXPECT_TRUE(Deletion().DeleteArea(1));
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"Bereich Raum A: Termine"}));
  EXPECT_EQ(AreasOnDisk(), (std::vector<std::string>{"Raum B:3/7", "Empfang:5/2"}));
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 5/7", "E1 5/2", "A2 5/7", "B1 3/7"}));
  ExpectFinal();
}

// B0 occupies Raum B on Tuesday from 480 to 510 and A2 needs 480 to 540 there, so the move of A2
// is refused. A1 goes first by date and finds Raum B free on Monday.
TEST_F(OrganisationDeletionTest, AStoreRefusedByTheConflictCheckStopsTheDeletion) {
  ASSERT_NE(Store(MakeAppointment(3, kMonday + 1, 480, 30, "B0", 7)), 0);  // where A2 would go
  questions_.modes = {kMoveDependents};
  questions_.choices = {3};
  EXPECT_FALSE(Deletion().DeleteArea(1));
  EXPECT_EQ(NamesOf(areas_), (std::vector<std::string>{"Raum A", "Raum B", "Empfang"}));
  // A1 moved before A2 was refused; nothing is undone.
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 3/7", "E1 5/2", "A2 1/7", "B0 3/7", "B1 3/7"}));
  // The deletion stopped before making its changes final, so the move of A1 is still pending in
  // the file set.
  EXPECT_TRUE(file_->Changed());
}

// The first mode answers for the appointments and the second for the areas, and only the second
// takes a choice. A1, A2 and B1 vanish with department 7, while Raum A and Raum B pass to
// department 2.
TEST_F(OrganisationDeletionTest, DeletingADepartmentDeletesItsAppointmentsAndMovesItsAreas) {
  questions_.modes = {kDeleteDependents, kMoveDependents};
  questions_.choices = {2};
  EXPECT_TRUE(Deletion().DeleteDepartment(departments_.At(0)));
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"Abteilung Labor: Termine", "Abteilung Labor: Bereiche"}));
  EXPECT_EQ(DepartmentsOnDisk(), (std::vector<std::string>{"Verwaltung:2"}));
  EXPECT_EQ(AreasOnDisk(), (std::vector<std::string>{"Raum A:1/2", "Raum B:3/2", "Empfang:5/2"}));
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"E1 5/2"}));
  ExpectFinal();
}

TEST_F(OrganisationDeletionTest, TheLastAreaStopsTheDeletionOfItsDepartment) {
  // Verwaltung's only area Empfang goes first, then Labor and its two areas are to go too.
  questions_.modes = {kDeleteDependents};
  ASSERT_TRUE(Deletion().DeleteArea(5));
  // Only two of these answers are used. The appointments are gone by the time the areas are
  // deleted, so Raum A goes without a question of its own, and Raum B is refused as the last area
  // left.
  questions_.modes = {kDeleteDependents, kDeleteDependents, kDeleteDependents};
  // Drops the question about Empfang, so that the comparison below covers the department's
  // deletion alone.
  questions_.asked.clear();
  EXPECT_FALSE(Deletion().DeleteDepartment(departments_.At(0)));
  EXPECT_EQ(prompter_.LastUtf8(), "Es dürfen nicht alle Bereiche gelöscht werden!");
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"Abteilung Labor: Termine", "Abteilung Labor: Bereiche"}));
  EXPECT_EQ(NamesOf(departments_), (std::vector<std::string>{"Labor", "Verwaltung"}));
  EXPECT_FALSE(os::FileExists(Directory() + "PLAN.AB~"));  // PLAN.ABT was not touched
  EXPECT_EQ(AreasOnDisk(), (std::vector<std::string>{"Raum B:3/7"}));
  EXPECT_EQ(AppointmentsOnDisk(), std::vector<std::string>{});  // what was done before stays done
}

TEST_F(OrganisationDeletionTest, CancellingTheReplacementChangesNothing) {
  for (const OrganisationKind kind : {OrganisationKind::kArea, OrganisationKind::kDepartment}) {
    questions_.modes = {kMoveDependents};
    // An empty queue makes Choose return kHighestOrganisationNumber, which the deletion takes as a
    // cancelled choice. Both queues are set again in each round because the mode is used up by the
    // first question.
    questions_.choices = {};  // the chooser is cancelled
    const bool deleted =
        kind == OrganisationKind::kArea ? Deletion().DeleteArea(1) : Deletion().DeleteDepartment(departments_.At(0));
    EXPECT_FALSE(deleted);
  }
  EXPECT_EQ(departments_.Count(), 2);
  EXPECT_EQ(areas_.Count(), 3);
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 1/7", "E1 5/2", "A2 1/7", "B1 3/7"}));
}

// AskDeleteMode takes the number of the record to delete through its pointer and, when the
// dependents are to move, returns the replacement's number in the same variable.
TEST_F(OrganisationDeletionTest, TheRecordItselfIsRefusedAsItsReplacement) {
  questions_.modes = {kMoveDependents};
  questions_.choices = {3, 3, 3};
  int number = 3;
  EXPECT_EQ(Deletion().AskDeleteMode(OrganisationKind::kArea, Dependents::kAppointments, &number),
            kDeleteCancelled);  // after refusing 3 three times, the dry chooser cancels
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>(3, "\003Bereich Raum B soll doch gelöscht werden!"));
  questions_.modes = {kMoveDependents};
  questions_.choices = {3, 1};
  // The variable still holds 3 after the cancelled call, which this call relies on: 3 is refused
  // once more, then 1 is accepted and written back.
  EXPECT_EQ(Deletion().AskDeleteMode(OrganisationKind::kArea, Dependents::kAppointments, &number), kMoveDependents);
  EXPECT_EQ(number, 1);
}

TEST_F(OrganisationDeletionTest, TheLastDepartmentAndTheLastAreaAreRefused) {
  questions_.modes = {kDeleteDependents, kDeleteDependents, kDeleteDependents};
  ASSERT_TRUE(Deletion().DeleteDepartment(departments_.At(0)));
  // Labor has left the list, so index 0 now means Verwaltung, the only department remaining.
  EXPECT_FALSE(Deletion().DeleteDepartment(departments_.At(0)));
  EXPECT_EQ(prompter_.LastUtf8(), "Es dürfen nicht alle Abteilungen gelöscht werden!");
  EXPECT_FALSE(Deletion().DeleteArea(5));
  EXPECT_EQ(prompter_.LastUtf8(), "Es dürfen nicht alle Bereiche gelöscht werden!");
  EXPECT_EQ(DepartmentsOnDisk(), (std::vector<std::string>{"Verwaltung:2"}));
}

// Sorted by number, index 1 would be Labor (7). The test fails if a list position is ever treated
// as a position in number order, since the wrong department would go.
TEST_F(OrganisationDeletionTest, TheDepartmentShownSecondIsDeletedWhenNumbersAreNotInListOrder) {
  // Verwaltung (2) is shown second, after Labor (7), and has a smaller number.
  questions_.modes = {kDeleteDependents, kMoveDependents};
  questions_.choices = {7};
  EXPECT_TRUE(Deletion().DeleteDepartment(departments_.At(1)));
  EXPECT_EQ(DepartmentsOnDisk(), (std::vector<std::string>{"Labor:7"}));
  EXPECT_EQ(AreasOnDisk(), (std::vector<std::string>{"Raum A:1/7", "Raum B:3/7", "Empfang:5/7"}));
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 1/7", "A2 1/7", "B1 3/7"}));
}

TEST_F(OrganisationDeletionTest, AListFileThatCannotBeWrittenKeepsTheRecord) {
  // The folder does not exist, so saving the area list fails. By then B1, the only appointment of
  // Raum B, has already been deleted, which is why it is missing below although the area stays.
  areas_.SetFilePath(Directory() + "missing/PLAN.BER");
  questions_.modes = {kDeleteDependents};
  EXPECT_FALSE(Deletion().DeleteArea(3));  // the file-error question is answered "give up"
  EXPECT_EQ(NamesOf(areas_), (std::vector<std::string>{"Raum A", "Raum B", "Empfang"}));
  // The exit question still covers the appointment deleted on the way.
  EXPECT_TRUE(file_->Changed());
  EXPECT_EQ(AppointmentsOnDisk(), (std::vector<std::string>{"A1 1/7", "E1 5/2", "A2 1/7"}));
}

}  // namespace
