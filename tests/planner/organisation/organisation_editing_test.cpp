/*
 * Tests the checks and dialogs for editing departments and areas, and the saving of such edits to
 * a file. A ScriptedPrompter stands in for the user: it is not passed to the functions, but must
 * exist before they are called. It hands out the answers queued with AnswerInput in order and
 * records the texts shown, which the tests compare in UTF-8. The saving tests share a fixture with
 * a temporary directory and read the file back to see what was really stored.
 */
#include "planner/organisation/organisation_editing.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/standard_commands.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// Names in the lists are held in codepage 437, so literals with umlauts must go through here;
// plain ASCII ones can be used directly.
std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

// The list takes ownership; the returned pointer is taken before the move and is valid only while
// the item stays in the list.
template <typename Item>
Item* Add(OrganisationList<Item>& list, const std::string& name, int number) {
  auto item = std::make_unique<Item>();
  item->name = name;
  item->number = static_cast<std::int16_t>(number);
  Item* raw = item.get();
  list.Insert(std::move(item));
  return raw;
}

// The record being edited is passed along with the new name. `labor` is the object in the list
// itself, while `fresh` was never inserted and so collides with either entry.
TEST(OrganisationNames, CheckedAfterFoldingAndNeverAgainstTheRecordItself) {
  ScriptedPrompter prompter;
  DepartmentCollection departments;
  Department* labor = Add(departments, "Labor", 0);
  Add(departments, Cp("übung"), 3);
  Department fresh;
  fresh.number = 4;
  struct Case {
    const Department* record;
    const char* name;
    const char* message;  // nullptr: accepted
  };
  const Case kCases[] = {
      {labor, "labor", nullptr},  // the record's own name in another case
      {&fresh, "ÜBUNG", "Abteilung bereits vorhanden!"},
      {&fresh, "Ubung", nullptr},  // Ü folds to Ü, not to U
      {&fresh, "LABOR", "Abteilung bereits vorhanden!"},
      {&fresh, "", "Kein Name angegeben!"},
      {&fresh, "Büro", nullptr},
  };
  for (const Case& c : kCases) {
    // Counted beforehand because the last message of an earlier case remains readable; only an
    // unchanged count proves that an accepted name showed nothing.
    const std::size_t shown_before = prompter.shown().size();
    EXPECT_EQ(CheckDepartmentName(departments, *c.record, Cp(c.name)), c.message == nullptr) << c.name;
    if (c.message != nullptr) {
      EXPECT_EQ(prompter.LastUtf8(), c.message) << c.name;
    } else {
      EXPECT_EQ(prompter.shown().size(), shown_before) << c.name;
    }
  }
  // Folding maps one character to one: "Straße" becomes "STRASE" with a single S, so this spelling
  // collides.
  AreaCollection areas;
  Add(areas, Cp("Straße"), 1);
  Area other;
  other.number = 2;
  EXPECT_FALSE(CheckAreaName(areas, other, "STRASE"));  // ß folds to S
  EXPECT_EQ(prompter.LastUtf8(), "Bereich bereits vorhanden!");
}

TEST(NormalDuration, FiveToADayInStepsOfFive) {
  ScriptedPrompter prompter;
  struct Case {
    const char* text;
    int minutes;  // 0: refused
  };
  // Both limits are included. 0 and 1445 are multiples of five but out of range, 7 is in range but
  // off the step. Blanks around the number are accepted, a time such as "1:00" is not.
  const Case kCases[] = {{"5", 5},    {"1440", 1440}, {"60", 60}, {" 60 ", 60}, {"0", 0},  {"7", 0},
                         {"1445", 0}, {"-5", 0},      {"", 0},    {"1:00", 0},  {"--5", 0}};
  for (const Case& c : kCases) {
    // Starts at a value no case expects, so an accepted text that leaves the result unset is
    // noticed.
    int minutes = -1;
    const std::size_t shown_before = prompter.shown().size();
    EXPECT_EQ(ParseNormalDuration(c.text, &minutes), c.minutes != 0) << c.text;
    if (c.minutes != 0) {
      EXPECT_EQ(minutes, c.minutes);
      EXPECT_EQ(prompter.shown().size(), shown_before);
    } else {
      EXPECT_EQ(prompter.LastUtf8(), "Dauer ungültig (5 - 1440 min in 5-Minuten-Schritten)!") << c.text;
    }
  }
}

TEST(EditDepartment, AsksAgainAfterARefusalAndKeepsTheRecordWhenCancelled) {
  ScriptedPrompter prompter;
  DepartmentCollection departments;
  Add(departments, "Labor", 0);
  Department* office = Add(departments, Cp("Büro"), 1);
  // The answers are queued before the call, since EditDepartment returns only after an accepted
  // name or a cancel. Two refusals and one valid name need three answers.
  prompter.AnswerInput(kCmOk, "");
  prompter.AnswerInput(kCmOk, "labor");
  prompter.AnswerInput(kCmOk, Cp("Verwaltung Süd"));
  EXPECT_TRUE(EditDepartment(departments, office));
  EXPECT_EQ(office->name, Cp("Verwaltung Süd"));
  EXPECT_TRUE(departments.changed);
  // The title appears once for each time the dialog is opened, with the refusal between two
  // openings.
  EXPECT_EQ(prompter.ShownUtf8(),
            (std::vector<std::string>{"Abteilung ändern", "Kein Name angegeben!", "Abteilung ändern",
                                      "Abteilung bereits vorhanden!", "Abteilung ändern"}));

  // Cleared so that the flag reflects the second call alone.
  departments.changed = false;
  // Text typed before cancelling must be discarded, even though it would be a valid name.
  prompter.AnswerInput(kCmCancel, "anders");
  EXPECT_FALSE(EditDepartment(departments, office));
  EXPECT_EQ(office->name, Cp("Verwaltung Süd"));
  EXPECT_FALSE(departments.changed);
}

// The list under test writes to a file of its own in a temporary directory, which is declared
// first and thus removed last.
class SavingEdits : public ::testing::Test {
 protected:
  void SetUp() override { areas_.SetFilePath(dir_.File("PLAN.BER")); }
  // The names in PLAN.BER.
  std::vector<std::string> NamesOnDisk() {
    // Loads into fresh collections, so the result comes from the file alone and not from what
    // areas_ holds in memory.
    DepartmentCollection departments;
    AreaCollection areas;
    LoadOrganisation(dir_.path() + "/", &departments, &areas);
    return NamesOf(areas);
  }
  // An edit that renames the record and reports a change.
  static bool Rename(AreaCollection& list, Area* area, const std::string& name) {
    // Does what a confirmed dialog does: changes the record, sets the flag, and returns true. A
    // return of false would count as cancelled.
    area->name = name;
    list.changed = true;
    return true;
  }

  TempDir dir_;
  ScriptedPrompter prompter_;
  AreaCollection areas_;
};

TEST_F(SavingEdits, ANewRecordIsInTheFileAsSoonAsItIsConfirmed) {
  EXPECT_TRUE(AddAndSave(areas_, std::make_unique<Area>(), [&](Area* a) { return Rename(areas_, a, "Raum"); }));
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Raum"}));
  EXPECT_TRUE(EditAndSave(areas_, areas_.At(0), [&](Area* a) { return Rename(areas_, a, "Saal"); }));
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"Saal"}));
}

// Runs with both starting values, because the callback sets the flag to true: starting from false,
// it shows that AddAndSave restores the earlier value and does not just leave it.
TEST_F(SavingEdits, ACancelledNewRecordLeavesTheListAndItsChangedFlag) {
  for (const bool changed : {false, true}) {
    areas_.changed = changed;
    EXPECT_FALSE(AddAndSave(areas_, std::make_unique<Area>(), [&](Area* a) {
      a->name = "halb";
      areas_.changed = true;  // as a dialog that set it before it was cancelled would
      return false;
    }));
    EXPECT_EQ(areas_.Count(), 0);
    EXPECT_EQ(areas_.changed, changed);
  }
}

TEST_F(SavingEdits, AFileThatCannotBeWrittenLeavesTheListAsTheFileIs) {
  Add(areas_, "Raum", 0);
  // The subdirectory is never created, so each attempt to write fails.
  areas_.SetFilePath(dir_.File("missing/PLAN.BER"));
  // The file-error question is answered "give up" each time.
  EXPECT_FALSE(EditAndSave(areas_, areas_.At(0), [&](Area* a) { return Rename(areas_, a, "Saal"); }));
  // The callback had already renamed the record, so the old name here means that EditAndSave took
  // the change back.
  EXPECT_EQ(areas_.At(0)->name, "Raum");
  EXPECT_FALSE(AddAndSave(areas_, std::make_unique<Area>(), [&](Area* a) { return Rename(areas_, a, "Neu"); }));
  EXPECT_EQ(NamesOf(areas_), (std::vector<std::string>{"Raum"}));
  EXPECT_NE(prompter_.LastUtf8().find("missing/PLAN.BER"), std::string::npos);
}

// The first start: without a department the way begins there, and an area is refused until one
// exists (its appointments would carry the number the first new department takes).
TEST(CheckAreasExist, PointsToTheFirstStepStillMissing) {
  ScriptedPrompter prompter;
  DepartmentCollection departments;
  AreaCollection areas;
  EXPECT_FALSE(CheckAreasExist(departments, areas));
  // The second control character is written in octal because a hex escape takes in all hex digits
  // that follow: \x03B would be the single character 0x3B, while \003 ends after three digits.
  EXPECT_EQ(prompter.LastUtf8(),
            "\x03Noch keine Abteilung angelegt!\r\003Bitte zuerst im Menü \"Datei\" unter "
            "\"Abteilung\" eine anlegen, dann unter \"Bereich\" einen Bereich.");
  EXPECT_FALSE(CheckDepartmentsExist(departments));
  EXPECT_EQ(prompter.LastUtf8(), "\003Bitte zuerst im Menü \"Datei\" unter \"Abteilung\" eine anlegen!");

  // Number 0 is a valid number and counts as an existing department.
  Add(departments, "Labor", 0);
  EXPECT_TRUE(CheckDepartmentsExist(departments));
  EXPECT_FALSE(CheckAreasExist(departments, areas));
  EXPECT_EQ(prompter.LastUtf8(),
            "\x03Noch kein Bereich angelegt!\r\003Bitte zuerst im Menü \"Datei\" unter \"Bereich\" einen anlegen.");
  Add(areas, "Raum", 0);
  EXPECT_TRUE(CheckAreasExist(departments, areas));
  // Areas of a file from elsewhere work without their department.
  EXPECT_TRUE(CheckAreasExist(DepartmentCollection(), areas));
}

}  // namespace
