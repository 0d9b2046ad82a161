// Departments ("Abteilung") and areas ("Bereich"): the two small lists that describe the
// organisation the planner books, their files PLAN.ABT and PLAN.BER, and the lookups the rest of
// the planner uses. Appointments refer to departments and areas by number only.
//
// Both files have the same layout, all integers little-endian:
//
//   Header
//   OFFSET  SIZE  DESCRIPTION
//   0       2     ItemCount: number of entries that follow (signed)
//   2       2     Capacity of the list when it was written (at least ItemCount)
//   4       2     GrowthStep of the list (10 in files the planner writes)
//
//   Entry of PLAN.ABT (L = name length)        Entry of PLAN.BER
//   OFFSET  SIZE  DESCRIPTION                  OFFSET  SIZE  DESCRIPTION
//   0       2     type identifier 10014        0       2     type identifier 10015
//   2       1     name length L, 0 to 255      2       1     name length L
//   3       L     name, code page 437          3       L     name
//   3+L     2     Number (signed)              3+L     2     Number
//                                              5+L     2     DepartmentNumber
//                                              7+L     2     NormalDuration, minutes
//                                              9+L     1     Symbol
//
// Reading is forgiving but never trusts the bytes: an entry count below 0 or above 16380, a
// type identifier of the other kind or an unknown one, and a file that ends early are reported
// through the file-error question naming the file; the records read before the fault are kept.
// A type identifier 0 (an absent record) is skipped. Writing goes to a new file beside the old
// one, which is then renamed over it, after the once-per-run backup PLAN.AB~ / PLAN.BE~.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/checked_collection.h"

inline constexpr std::uint16_t kDepartmentTypeId = 10014;
inline constexpr std::uint16_t kAreaTypeId = 10015;
inline constexpr std::uint16_t kDepartmentListTypeId = 10016;  // declared, never written
inline constexpr std::uint16_t kAreaListTypeId = 10017;        // declared, never written
inline constexpr int kMaxCollectionCapacity = 16380;           // the framework's collection maximum
inline constexpr std::int16_t kHighestOrganisationNumber = 32767;

// What departments and areas have in common.
struct OrganisationItem {
  virtual ~OrganisationItem() = default;
  std::string name;         // code page 437, at most 255 characters; empty = no name string
  std::int16_t number = 0;  // unique within its list; never changes once created
};

struct Department : OrganisationItem {};

struct Area : OrganisationItem {
  std::int16_t department_number = 0;  // Number of the department the area belongs to
  std::int16_t normal_duration = 5;    // minutes a new appointment for this area starts with
  char symbol = 0;                     // painted into the day overview's time grid
};

// A list of departments or areas in insertion order, with the bookkeeping its file keeps.
template <typename Item>
class OrganisationList : public CheckedCollection<Item> {
 public:
  OrganisationList(int capacity, int growth_step) : capacity_(capacity), growth_step_(growth_step) {}

  // Appends `item`, growing the capacity by the growth step when the list is full. Beyond
  // kMaxCollectionCapacity items the list reports "Listenfehler!" and returns -1.
  int Insert(std::unique_ptr<Item> item) {
    if (this->Count() >= kMaxCollectionCapacity) {
      ReportListError();
      return -1;
    }
    if (this->Count() >= capacity_) {
      capacity_ = std::min(kMaxCollectionCapacity, capacity_ + std::max(growth_step_, 1));
    }
    return CheckedCollection<Item>::Insert(std::move(item));
  }

  int Capacity() const { return capacity_; }
  int GrowthStep() const { return growth_step_; }
  void SetLayout(int capacity, int growth_step) {
    capacity_ = capacity;
    growth_step_ = growth_step;
  }
  // The file the list is loaded from and saved to (set by LoadOrganisation).
  const std::string& FilePath() const { return file_path_; }
  void SetFilePath(std::string path) { file_path_ = std::move(path); }
  // Where the list is kept when that is not its file (a server's store): SaveCollection hands the
  // save to it (true when the list was kept). Empty: the file.
  using Keeper = std::function<bool()>;
  const Keeper& GetKeeper() const { return keeper_; }
  void SetKeeper(Keeper keeper) { keeper_ = std::move(keeper); }

  bool changed = false;      // a record was edited through the dialogs since start-up
  bool backup_made = false;  // the file was saved under its backup name in this run

 private:
  int capacity_;     // item slots allocated (never below Count())
  int growth_step_;  // slots added when the list is full
  std::string file_path_;
  Keeper keeper_;
};

class DepartmentCollection : public OrganisationList<Department> {
 public:
  DepartmentCollection() : OrganisationList(10, 10) {}
};

class AreaCollection : public OrganisationList<Area> {
 public:
  AreaCollection() : OrganisationList(100, 10) {}
};

// The two lists of this run, owned for the whole run (destroyed without saving).
DepartmentCollection& TheDepartments();
AreaCollection& TheAreas();

// Told whenever a list was written, so that open views redraw names and symbols (the
// application turns this into the broadcast cmOrganisationChanged, 1158).
class OrganisationListener {
 public:
  virtual ~OrganisationListener() = default;
  virtual void OrganisationChanged() = 0;
};
// Makes `listener` the one that SaveCollection tells (nullptr: nobody). The caller keeps it alive.
void SetOrganisationListener(OrganisationListener* listener);
// Tells that listener that a list was written (SaveCollection, and the stores that keep the lists
// elsewhere).
void AnnounceOrganisationChange();

// Loads `directory`/PLAN.ABT into *departments and `directory`/PLAN.BER into *areas (the
// directory ends with "/"). Never fails: a missing file gives an empty list without a message,
// any other fault is reported (see above) and leaves the records read before it. Both lists
// remember their file and start with changed and backup_made false.
void LoadOrganisation(const std::string& directory, DepartmentCollection* departments, AreaCollection* areas);

// The file images, and reading them (for LoadOrganisation and the fuzz target). A reader gets the
// file's name for its messages and returns true when the whole image was read.
std::string EncodeDepartments(const DepartmentCollection& departments);
std::string EncodeAreas(const AreaCollection& areas);
bool DecodeDepartments(const std::string& bytes, const std::string& file_name, DepartmentCollection* departments);
bool DecodeAreas(const std::string& bytes, const std::string& file_name, AreaCollection* areas);

// Writes the list to its file: first, once per run, the old file is copied to its backup name
// (PLAN.AB~ or PLAN.BE~); then the new file goes beside it and is renamed over it. A failed write
// asks whether to repeat it; the file is then as it was. Tells the listener in every case, since
// the list in memory has changed. True when the file was written. A list with a keeper is saved
// by its keeper instead.
bool SaveCollection(DepartmentCollection& departments);
bool SaveCollection(AreaCollection& areas);

// The record a "new" button starts with; it is not yet in the list. A new department gets the
// list's NextFreeNumber; a new area too, the number of the first department (0 when there is
// none), normal duration 5 and symbol 0.
std::unique_ptr<Department> NewItem(const DepartmentCollection& departments);
// The same, but the number is also one that no area names as its department: areas of a missing
// department (from files made elsewhere) must not fall to a new department, whose deletion would
// take their appointments with it.
std::unique_ptr<Department> NewItem(const DepartmentCollection& departments, const AreaCollection& areas);
std::unique_ptr<Area> NewItem(const AreaCollection& areas, const DepartmentCollection& departments);

// The smallest number from 0 up that no record of the list uses and `also_taken(number)` does
// not claim; 32767 when all below are taken.
template <typename Item, typename Taken>
std::int16_t NextFreeNumber(const OrganisationList<Item>& list, const Taken& also_taken) {
  std::int16_t number = 0;
  while (number < kHighestOrganisationNumber && (list.FirstThat([number](const Item& item) {
           return item.number == number;
         }) != nullptr || also_taken(number))) {
    ++number;
  }
  return number;
}
template <typename Item>
std::int16_t NextFreeNumber(const OrganisationList<Item>& list) {
  return NextFreeNumber(list, [](std::int16_t) { return false; });
}

// The first record in list order with `number`, or nullptr.
template <typename Item>
Item* FindByNumber(const OrganisationList<Item>& list, int number) {
  return list.FirstThat([number](const Item& item) { return item.number == number; });
}

// The name of the record with `number`, or "" when there is none.
template <typename Item>
std::string NameOfNumber(const OrganisationList<Item>& list, int number) {
  const Item* item = FindByNumber(list, number);
  return item != nullptr ? item->name : std::string();
}

// The symbol of the area with `number`, or a blank when there is none.
char AreaSymbolOf(const AreaCollection& areas, int number);
char AreaSymbolOf(int number);  // in TheAreas()
