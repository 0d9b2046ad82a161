#include "planner/store/organisation_deletion.h"

#include "common/prompter.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

// All dates a query for the dependents covers.
constexpr JulianDay kFirstDate = 0;
constexpr JulianDay kLastDate = 2147483647;

std::string KindName(OrganisationKind kind) { return kind == OrganisationKind::kDepartment ? "Abteilung" : "Bereich"; }

void ShowError(std::string_view text) { MessageBox(text, kMfError | kMfOkButton); }

// Takes the record at `index` out of `list` and writes the list with `save`; when it cannot be
// written, the record goes back to its place, so that the list stays as it is kept.
template <typename List, typename Save>
bool RemoveAndSave(List& list, int index, const Save& save) {
  auto record = list.AtRemove(index);
  if (record == nullptr) return false;
  if (save()) return true;
  list.AtInsert(index, std::move(record));
  return false;
}

}  // namespace

int OrganisationDeletion::AskDeleteMode(OrganisationKind kind, Dependents dependents, int* number) {
  const bool department = kind == OrganisationKind::kDepartment;
  if (dependents == Dependents::kAppointments) {
    bool any = false;
    const bool looked = department ? store_.AnyOfDepartment(*number, &any) : store_.AnyOfArea(*number, &any);
    if (!looked) return kDeleteCancelled;
    if (!any) return kDeleteDependents;
  }
  const std::string name = department ? NameOfNumber(departments_, *number) : NameOfNumber(areas_, *number);
  const int mode = questions_.AskMode(kind, dependents, name);
  if (mode != kMoveDependents) return mode == kDeleteDependents ? kDeleteDependents : kDeleteCancelled;
  for (;;) {
    const int chosen = questions_.Choose(kind);
    if (chosen == kHighestOrganisationNumber) return kDeleteCancelled;
    if (chosen != *number) {
      *number = chosen;
      return kMoveDependents;
    }
    // Appended piece by piece: "…" + a temporary string trips a false -Wrestrict of g++ 12 at -O3.
    ShowError(std::string("\x03")
                  .append(KindName(kind))
                  .append(" ")
                  .append(name)
                  .append(" soll doch gelöscht werden!"_cp.str()));
  }
}

bool OrganisationDeletion::HandleAppointments(OrganisationKind kind, int number, int mode, int replacement) {
  const bool department = kind == OrganisationKind::kDepartment;
  AppointmentSet dependents;
  const bool gathered = department ? store_.QueryByDepartment(&dependents, number, kFirstDate, kLastDate)
                                   : store_.QueryByArea(&dependents, number, kFirstDate, kLastDate);
  if (!gathered) return false;
  for (const auto& appointment : dependents) {
    if (mode == kDeleteDependents) {
      appointment->delete_on_store = true;
    } else if (department) {
      appointment->record.department_id = static_cast<std::int16_t>(replacement);
    } else {
      appointment->record.area_id = static_cast<std::int16_t>(replacement);
    }
    if (!store_.StoreAppointment(appointment.get())) return false;
  }
  return true;
}

bool OrganisationDeletion::DeleteArea(int number) {
  if (areas_.Count() <= 1) {
    ShowError("Es dürfen nicht alle Bereiche gelöscht werden!"_cp);
    return false;
  }
  int replacement = number;
  const int mode = AskDeleteMode(OrganisationKind::kArea, Dependents::kAppointments, &replacement);
  if (mode == kDeleteCancelled) return false;
  if (!HandleAppointments(OrganisationKind::kArea, number, mode, replacement)) return false;
  if (!RemoveAndSave(areas_, areas_.IndexOf(FindByNumber(areas_, number)), [this] { return store_.SaveAreas(); })) {
    return false;
  }
  store_.MakeChangesFinal();
  return true;
}

bool OrganisationDeletion::MoveAreas(int from, int to) {
  std::vector<Area*> moved;
  for (const auto& area : areas_) {
    if (area->department_number == from) moved.push_back(area.get());
  }
  for (Area* area : moved) area->department_number = static_cast<std::int16_t>(to);
  if (store_.SaveAreas()) return true;
  for (Area* area : moved) area->department_number = static_cast<std::int16_t>(from);
  return false;
}

bool OrganisationDeletion::DeleteDepartment(const Department* department) {
  if (departments_.Count() <= 1) {
    ShowError("Es dürfen nicht alle Abteilungen gelöscht werden!"_cp);
    return false;
  }
  const int number = department->number;
  int replacement = number;
  const int mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAppointments, &replacement);
  if (mode == kDeleteCancelled) return false;
  if (!HandleAppointments(OrganisationKind::kDepartment, number, mode, replacement)) return false;

  auto area_of_department = [number](const Area& area) { return area.department_number == number; };
  if (areas_.FirstThat(area_of_department) != nullptr) {
    int area_replacement = number;
    const int area_mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAreas, &area_replacement);
    if (area_mode == kDeleteCancelled) return false;
    if (area_mode == kMoveDependents) {
      if (!MoveAreas(number, area_replacement)) return false;
    } else {
      while (const Area* area = areas_.FirstThat(area_of_department)) {
        if (!DeleteArea(area->number)) return false;
      }
    }
  }
  if (!RemoveAndSave(departments_, departments_.IndexOf(department), [this] { return store_.SaveDepartments(); })) {
    return false;
  }
  store_.MakeChangesFinal();
  return true;
}
