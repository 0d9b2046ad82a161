// Editing the two lists: the checks of the department and area dialogs, the department name
// question, and adding or changing a record with the immediate save. The dialogs of the screen
// collect the input; everything decided about it is decided here, and every refusal is shown
// through the prompter.
//
// Names are compared after the German upper-case folding (UpperCaseText), so "Labor" and
// "labor" are the same name, and a record never collides with itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planner/organisation/organisation.h"

inline constexpr int kMaxOrganisationName = 254;  // characters a dialog takes for a name
inline constexpr int kShortestNormalDuration = 5;
inline constexpr int kLongestNormalDuration = 1440;

// The names of the records of `list`, in list order (what the list boxes show).
template <typename Item>
std::vector<std::string> NamesOf(const OrganisationList<Item>& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item->name);
  return names;
}

// True when `name` may be the name of `record`: not empty ("Kein Name angegeben!") and no other
// record (another number) of `list` has it after folding ("Abteilung bereits vorhanden!",
// "Bereich bereits vorhanden!").
bool CheckDepartmentName(const DepartmentCollection& list, const Department& record, const std::string& name);
bool CheckAreaName(const AreaCollection& list, const Area& record, const std::string& name);

// Reads a normal duration as typed: a whole number from 5 to 1440 and a multiple of 5. Otherwise
// shows "Dauer ungültig (5 - 1440 min in 5-Minuten-Schritten)!" and returns false.
bool ParseNormalDuration(const std::string& text, int* minutes);

// The department name question ("Abteilung ändern", an input box) until a valid name is given or
// it is cancelled. True when the name was replaced; then the list's changed flag is set.
bool EditDepartment(DepartmentCollection& list, Department* record);

// Runs `edit` on `record` of `list` (true when it changed it). When the list's changed flag is
// set afterwards, the list is written; when that fails, the record is as before the edit, so the
// list stays as its file. True when the record was changed and the list written.
template <typename List, typename Item, typename Edit>
bool EditAndSave(List& list, Item* record, Edit edit) {
  const Item before = *record;
  const bool edited = edit(record);
  if (!list.changed) return false;
  if (SaveCollection(list)) return edited;
  *record = before;
  return false;
}

// Runs `edit` on the new `record`; when confirmed, appends it and writes the list (when the file
// cannot be written, the record is taken out again). A cancelled edit discards the record and
// leaves the changed flag as it was. True when the record is in the list and the file.
template <typename List, typename Item, typename Edit>
bool AddAndSave(List& list, std::unique_ptr<Item> record, Edit edit) {
  const bool was_changed = list.changed;
  if (!edit(record.get())) {
    list.changed = was_changed;
    return false;
  }
  const int index = list.Insert(std::move(record));
  if (index < 0) return false;
  if (SaveCollection(list)) return true;
  list.AtFree(index);
  return false;
}

// True when there is a department an area can belong to; otherwise shows where departments are
// made ("Datei" → "Abteilung") and returns false. An area is never confirmed without one, since
// its appointments would carry a department number that the next new department takes.
bool CheckDepartmentsExist(const DepartmentCollection& departments);

// True when there is an area to work with; otherwise shows where to begin and returns false:
// with the departments when there is none yet ("Datei" → "Abteilung", then "Bereich"), else
// with the areas. For the commands that need an area.
bool CheckAreasExist(const DepartmentCollection& departments, const AreaCollection& areas);
