/*
 * Checks how the department and area lists are stored in PLAN.ABT and PLAN.BER, and how numbers,
 * names and symbols are looked up in them. Small helpers build the expected file bytes by hand, so
 * loading and saving are compared with the layout itself. The file tests write such bytes to a
 * temporary directory, load or save through the fixture, and then look at the lists, the files and
 * the messages the scripted prompter collected. The lookup tests need no files and fill their
 * collections directly.
 */
#include "planner/organisation/organisation.h"

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// Low byte first, whatever the byte order of the host: 1440 is 0x05A0 and becomes A0 05. Negative
// values come out in two's complement, so -1 gives FF FF, which the negative-count case relies on.
std::string Int16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }

std::string Header(int count, int capacity, int step) { return Int16(count) + Int16(capacity) + Int16(step); }

// The name follows its length in one byte, so a test name must stay within 255 bytes. "Labor" with
// number 3 takes 2 + 1 + 5 + 2 = 10 bytes.
std::string DepartmentEntry(const std::string& name, int number) {
  return Int16(kDepartmentTypeId) + static_cast<char>(name.size()) + name + Int16(number);
}

std::string AreaEntry(const std::string& name, int number, int department, int duration, char symbol) {
  return Int16(kAreaTypeId) + static_cast<char>(name.size()) + name + Int16(number) + Int16(department) +
         Int16(duration) + symbol;
}

// Registers itself for its own lifetime. The destructor clears the listener and does not restore
// an earlier one, so two of these must not overlap.
class CountingListener : public OrganisationListener {
 public:
  CountingListener() { SetOrganisationListener(this); }
  ~CountingListener() override { SetOrganisationListener(nullptr); }
  void OrganisationChanged() override { ++changes; }
  int changes = 0;
};

std::unique_ptr<Department> MakeDepartment(const std::string& name, int number) {
  auto department = std::make_unique<Department>();
  department->name = name;
  department->number = static_cast<std::int16_t>(number);
  return department;
}

class OrganisationFiles : public ::testing::Test {
 protected:
  std::string Directory() const { return dir_.path() + "/"; }
  void Load() { LoadOrganisation(Directory(), &departments_, &areas_); }

  TempDir dir_;
  ScriptedPrompter prompter_;
  DepartmentCollection departments_;
  AreaCollection areas_;
};

// A missing file is no error: the lists get their default capacities and loading creates nothing.
// A file that exists with zero bytes is different and counts as a read error in the damaged-file
// cases.
TEST_F(OrganisationFiles, MissingFilesGiveEmptyListsAndNoFile) {
  Load();
  EXPECT_TRUE(departments_.Empty());
  EXPECT_TRUE(areas_.Empty());
  EXPECT_EQ(departments_.Capacity(), 10);
  EXPECT_EQ(areas_.Capacity(), 100);
  EXPECT_TRUE(prompter_.shown().empty());
  EXPECT_FALSE(os::FileExists(dir_.File("PLAN.ABT")));
  EXPECT_FALSE(os::FileExists(dir_.File("PLAN.BER")));
}

TEST_F(OrganisationFiles, LoadsTheExactLayoutAndWritesItBack) {
  const std::string abt = Header(2, 10, 10) + DepartmentEntry("Verwaltung", 0) + DepartmentEntry("Labor", 3);
  // The second area covers the edges: a length byte of 0 with no name behind it, and a duration
  // that needs both of its bytes.
  const std::string ber = Header(2, 100, 10) + AreaEntry("Raum 1", 5, 3, 30, '*') + AreaEntry("", 7, 0, 1440, 'x');
  dir_.Write("PLAN.ABT", abt);
  dir_.Write("PLAN.BER", ber);
  Load();
  ASSERT_EQ(departments_.Count(), 2);
  EXPECT_EQ(departments_.At(1)->name, "Labor");
  EXPECT_EQ(departments_.At(1)->number, 3);
  ASSERT_EQ(areas_.Count(), 2);
  const Area& first = *areas_.At(0);
  EXPECT_EQ(first.name, "Raum 1");
  EXPECT_EQ(first.number, 5);
  EXPECT_EQ(first.department_number, 3);
  EXPECT_EQ(first.normal_duration, 30);
  EXPECT_EQ(first.symbol, '*');
  EXPECT_EQ(areas_.At(1)->name, "");  // an entry without a name
  EXPECT_TRUE(prompter_.shown().empty());
  // The comparison includes the header, so capacity and step must survive the round trip as well
  // as the entries.
  EXPECT_EQ(EncodeDepartments(departments_), abt);
  EXPECT_EQ(EncodeAreas(areas_), ber);
}

TEST_F(OrganisationFiles, BackupHoldsTheStartOfTheRunAndIsMadeOnce) {
  const std::string start = Header(1, 10, 10) + DepartmentEntry("Alt", 0);
  dir_.Write("PLAN.ABT", start);
  Load();
  // Made after Load, so that loading is not counted.
  CountingListener listener;
  // Number 0 belongs to "Alt", so the new item gets 1, and it keeps that number when "Alt" is
  // removed below.
  departments_.Insert(NewItem(departments_));
  departments_.At(1)->name = "Neu";
  EXPECT_TRUE(SaveCollection(departments_));
  EXPECT_EQ(dir_.Read("PLAN.AB~"), start);
  EXPECT_EQ(dir_.Read("PLAN.ABT"), Header(2, 10, 10) + DepartmentEntry("Alt", 0) + DepartmentEntry("Neu", 1));
  departments_.AtFree(0);
  EXPECT_TRUE(SaveCollection(departments_));
  // If the second save renewed the backup, it would now hold the file with two entries.
  EXPECT_EQ(dir_.Read("PLAN.AB~"), start);
  EXPECT_EQ(dir_.Read("PLAN.ABT"), Header(1, 10, 10) + DepartmentEntry("Neu", 1));
  // One insertion, one removal and two saves give two notifications, so an edit and the save after
  // it are not counted separately.
  EXPECT_EQ(listener.changes, 2);
}

TEST_F(OrganisationFiles, AnEleventhDepartmentGrowsTheCapacityByTheStep) {
  // No file exists, yet Load leaves the path in the list, which is what lets SaveCollection write
  // PLAN.ABT below.
  Load();
  for (int i = 0; i < 11; ++i) departments_.Insert(NewItem(departments_));
  EXPECT_EQ(departments_.At(10)->number, 10);  // appended at the end
  EXPECT_TRUE(SaveCollection(departments_));
  EXPECT_EQ(dir_.Read("PLAN.ABT").substr(0, 6), Header(11, 20, 10));
  EXPECT_FALSE(os::FileExists(dir_.File("PLAN.AB~")));  // there was nothing to keep
}

TEST_F(OrganisationFiles, AFailedWriteIsReportedAndTheListenerStillTold) {
  CountingListener listener;
  // The directory "missing" does not exist, so the file cannot be created there.
  departments_.SetFilePath(dir_.File("missing/PLAN.ABT"));
  departments_.Insert(MakeDepartment("A", 0));
  EXPECT_FALSE(SaveCollection(departments_));  // the file-error question is answered "give up"
  EXPECT_NE(prompter_.LastUtf8().find("missing/PLAN.ABT"), std::string::npos);
  EXPECT_EQ(listener.changes, 1);
}

// Damaged files: the fault is reported naming the file, the records before it are kept, and
// nothing is written.
TEST_F(OrganisationFiles, DamagedFilesAreReportedAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    std::string abt;
    int kept;           // departments loaded
    const char* error;  // part of the message, nullptr: no message
  };
  // Nine bytes: identifier 2, length 1, name 4, number 2. Cut after five, it ends behind "Ei".
  const std::string one = DepartmentEntry("Eins", 1);
  // The count in the header decides how many records are read. Too few bytes for it is a read
  // error, and surplus bytes are ignored. An absent record uses up one of the count, so two
  // announced records leave one loaded.
  const Case cases[] = {
      {"ends after the first of two", Header(2, 10, 10) + one, 1, "Fehler beim Lesen"},
      {"ends inside the name", Header(1, 10, 10) + one.substr(0, 5), 0, "Fehler beim Lesen"},
      {"shorter than its header", Header(1, 10, 10).substr(0, 3), 0, "Fehler beim Lesen"},
      {"empty", "", 0, "Fehler beim Lesen"},
      {"negative count", Header(-1, 10, 10) + one, 0, "Datenfehler"},
      {"count above the collection maximum", Header(16381, 10, 10) + one, 0, "Datenfehler"},
      {"unknown type identifier", Header(2, 10, 10) + one + Int16(4711) + "xyz", 1, "Datenfehler"},
      {"an area in the department file", Header(2, 10, 10) + one + AreaEntry("B", 2, 1, 5, 'b'), 1, "Datenfehler"},
      {"an absent record is skipped", Header(2, 10, 10) + Int16(0) + one, 1, nullptr},
      {"extra bytes behind the entries", Header(1, 10, 10) + one + "garbage", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh prompter for each case, so that exactly one message can be expected.
    ScriptedPrompter prompter;
    dir_.Write("PLAN.ABT", c.abt);
    // Load replaces what the previous case left in the list; otherwise the counts would add up.
    // PLAN.BER is missing throughout and adds no message.
    Load();
    EXPECT_EQ(departments_.Count(), c.kept);
    if (c.error == nullptr) {
      EXPECT_TRUE(prompter.shown().empty());
    } else {
      ASSERT_EQ(prompter.shown().size(), 1u);
      EXPECT_NE(prompter.LastUtf8().find(c.error), std::string::npos) << prompter.LastUtf8();
      EXPECT_NE(prompter.LastUtf8().find("PLAN.ABT"), std::string::npos);
    }
    EXPECT_EQ(dir_.Read("PLAN.ABT"), c.abt);
    EXPECT_GE(departments_.Capacity(), departments_.Count());
  }
}

TEST_F(OrganisationFiles, StoredCapacityIsRaisedToTheCountAndCut) {
  struct Case {
    int capacity;
    int expected;
  };
  // With two entries, 0 and -5 are raised to 2, 30 is kept, and 32000, which still fits in 16
  // bits, is cut to the maximum. The step of 7 is taken from the file as it stands.
  for (const Case c : {Case{0, 2}, Case{-5, 2}, Case{30, 30}, Case{32000, kMaxCollectionCapacity}}) {
    dir_.Write("PLAN.ABT", Header(2, c.capacity, 7) + DepartmentEntry("A", 0) + DepartmentEntry("B", 1));
    Load();
    EXPECT_EQ(departments_.Capacity(), c.expected) << c.capacity;
    EXPECT_EQ(departments_.GrowthStep(), 7);
  }
}

TEST(OrganisationLookups, NumbersNamesAndSymbols) {
  struct Case {
    std::vector<int> numbers;
    int next_free;
  };
  // The lowest unused number from 0 up, whatever the order of the list: 0, 1, 3 leave 2 free, and
  // a list holding just 1 still gives 0.
  for (const Case& c : {Case{{}, 0}, Case{{0, 1, 3}, 2}, Case{{3, 2, 1, 0}, 4}, Case{{1}, 0}}) {
    DepartmentCollection departments;
    for (int number : c.numbers) departments.Insert(MakeDepartment("D" + std::to_string(number), number));
    EXPECT_EQ(NextFreeNumber(departments), c.next_free);
    EXPECT_EQ(NewItem(departments)->number, c.next_free);
  }

  DepartmentCollection departments;
  departments.Insert(MakeDepartment("Erste", 4));
  // Insert accepts a number that is already taken, so the lookups have to cope with duplicates.
  departments.Insert(MakeDepartment("Doppelt", 4));
  EXPECT_EQ(NameOfNumber(departments, 4), "Erste");  // the first match wins
  EXPECT_EQ(NameOfNumber(departments, 9), "");
  EXPECT_EQ(FindByNumber(departments, 9), nullptr);

  AreaCollection areas;
  auto area = NewItem(areas, departments);
  EXPECT_EQ(area->number, 0);
  // Taken from the first department in the list; without one it falls back to 0, as the last check
  // shows.
  EXPECT_EQ(area->department_number, 4);
  EXPECT_EQ(area->normal_duration, 5);
  EXPECT_EQ(area->symbol, 0);
  area->symbol = '#';
  areas.Insert(std::move(area));
  EXPECT_EQ(AreaSymbolOf(areas, 0), '#');
  EXPECT_EQ(AreaSymbolOf(areas, 1), ' ');
  EXPECT_EQ(NewItem(areas, DepartmentCollection())->department_number, 0);
}

// Areas that name a department the list lacks (files from elsewhere) keep their numbers from a
// new department, which would otherwise adopt them and, deleted, take their appointments along.
TEST(OrganisationLookups, ANewDepartmentTakesNoNumberAnAreaNames) {
  DepartmentCollection departments;
  departments.Insert(MakeDepartment("Labor", 1));
  AreaCollection areas;
  for (const int department : {0, 2}) {
    auto area = NewItem(areas, departments);
    area->department_number = static_cast<std::int16_t>(department);
    areas.Insert(std::move(area));
  }
  EXPECT_EQ(NewItem(departments)->number, 0);
  // 0 and 2 are named by areas and 1 is a department, so the search ends at 3.
  EXPECT_EQ(NewItem(departments, areas)->number, 3);
  EXPECT_EQ(NewItem(departments, AreaCollection())->number, 0);
}

TEST(OrganisationLookups, TheListRefusesItemsBeyondTheCollectionMaximum) {
  ScriptedPrompter prompter;
  DepartmentCollection departments;
  // Growth has to stop exactly at the maximum. The next Insert then returns -1, reports the error
  // and leaves the count alone.
  for (int i = 0; i < kMaxCollectionCapacity; ++i) departments.Insert(std::make_unique<Department>());
  EXPECT_EQ(departments.Capacity(), kMaxCollectionCapacity);
  EXPECT_EQ(departments.Insert(std::make_unique<Department>()), -1);
  EXPECT_EQ(departments.Count(), kMaxCollectionCapacity);
  EXPECT_NE(prompter.LastUtf8().find("Listenfehler!"), std::string::npos);
}

}  // namespace
