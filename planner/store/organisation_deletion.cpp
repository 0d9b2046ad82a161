/*
 * Removes a department or an area from its list after the user has decided what becomes of the
 * dependent records. AskDeleteMode turns the dialogs into a mode and a replacement number,
 * HandleAppointments carries such an answer out in the store, and the list is then changed and
 * saved. DeleteDepartment picks between two ways: step by step, where each answer is stored before
 * the next question, and at once, where the answers are gathered as AppointmentStep records and
 * carried out between BeginChanges and EndChanges. In-memory list changes are logged in an Undo,
 * which Revert runs when a later step fails.
 */
#include "planner/store/organisation_deletion.h"

#include <map>
#include <memory>

#include "common/prompter.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

// All dates a query for the dependents covers.
constexpr JulianDay kFirstDate = 0;
constexpr JulianDay kLastDate = 2147483647;

std::string KindName(OrganisationKind kind) { return kind == OrganisationKind::kDepartment ? "Abteilung" : "Bereich"; }

void ShowError(std::string_view text) { MessageBox(text, kMfError | kMfOkButton); }

// Whether `areas` holds only one area, which is then refused with its message.
bool LastAreaRefused(const AreaCollection& areas) {
  // An empty list is refused as well as one with a single area.
  if (areas.Count() > 1) return false;
  ShowError("Es dürfen nicht alle Bereiche gelöscht werden!"_cp);
  return true;
}

using Undo = std::vector<std::function<void()>>;

// Puts back what `undo` holds, last change first.
void Revert(Undo* undo) {
  // The order matters because each index was valid only for the list as it stood then. Taking
  // index 1 out of A, B, C twice removes B, then C; backwards, C returns to 1 and B to 1, giving
  // A, B, C, while forwards would give A, C, B.
  for (auto step = undo->rbegin(); step != undo->rend(); ++step) (*step)();
  undo->clear();
}

// Takes the record at `index` out of `list`; *undo puts it back to its place.
template <typename List>
bool TakeOut(List& list, int index, Undo* undo) {
  // std::function needs a copyable closure, and the removed record is a move-only owner, so a
  // shared pointer carries it. If the undo is dropped without running, the record is freed with
  // it.
  auto record = std::make_shared<decltype(list.AtRemove(index))>(list.AtRemove(index));
  if (*record == nullptr) return false;
  undo->push_back([&list, index, record] { list.AtInsert(index, std::move(*record)); });
  return true;
}

// Takes the record at `index` out of `list` and writes the list with `save`; when it cannot be
// written, the record goes back to its place, so that the list stays as it is kept.
template <typename List, typename Save>
bool RemoveAndSave(List& list, int index, const Save& save) {
  Undo undo;
  // On success the local undo is destroyed on return and the record with it, so pointers to the
  // record end here.
  if (!TakeOut(list, index, &undo)) return false;
  if (save()) return true;
  Revert(&undo);
  return false;
}

}  // namespace

int OrganisationDeletion::AskDeleteMode(OrganisationKind kind, Dependents dependents, int* number) {
  // Stays true for areas, which are not looked up here: the callers ask about them only when the
  // department has some.
  bool any = true;
  if (dependents == Dependents::kAppointments) {
    const bool looked =
        kind == OrganisationKind::kDepartment ? store_.AnyOfDepartment(*number, &any) : store_.AnyOfArea(*number, &any);
    if (!looked) return kDeleteCancelled;
  }
  return AskDeleteModeFor(kind, dependents, any, number);
}

int OrganisationDeletion::AskDeleteModeFor(OrganisationKind kind, Dependents dependents, bool any, int* number) {
  // With nothing dependent, deleting is the harmless answer: HandleAppointments then finds no
  // appointments to change.
  if (!any) return kDeleteDependents;
  const bool department = kind == OrganisationKind::kDepartment;
  const std::string name = department ? NameOfNumber(departments_, *number) : NameOfNumber(areas_, *number);
  const int mode = questions_.AskMode(kind, dependents, name);
  // An answer other than the two known modes counts as cancelled. *number is written only when a
  // replacement has been chosen.
  if (mode != kMoveDependents) return mode == kDeleteDependents ? kDeleteDependents : kDeleteCancelled;
  // Choosing the record that is being deleted shows the message and asks again, until another
  // record is picked or the chooser is cancelled.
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

bool OrganisationDeletion::HandleAppointments(const AppointmentStep& step) {
  const bool department = step.kind == OrganisationKind::kDepartment;
  AppointmentSet dependents;
  const bool gathered = department ? store_.QueryByDepartment(&dependents, step.number, kFirstDate, kLastDate)
                                   : store_.QueryByArea(&dependents, step.number, kFirstDate, kLastDate);
  if (!gathered) return false;
  // The query is complete before the first store, so changing the ids here cannot disturb the
  // search. The first failed store ends the loop; without a group, the appointments stored before
  // it stay changed.
  for (const auto& appointment : dependents) {
    if (step.mode == kDeleteDependents) {
      appointment->delete_on_store = true;
    } else if (department) {
      appointment->record.department_id = static_cast<std::int16_t>(step.replacement);
    } else {
      appointment->record.area_id = static_cast<std::int16_t>(step.replacement);
    }
    if (!store_.StoreAppointment(appointment.get())) return false;
  }
  return true;
}

bool OrganisationDeletion::DeleteArea(int number) {
  if (LastAreaRefused(areas_)) return false;
  // The replacement starts as the area's own number, because AskDeleteMode reads the record from
  // it before putting the chosen one there.
  AppointmentStep step{OrganisationKind::kArea, number, kDeleteCancelled, number};
  step.mode = AskDeleteMode(OrganisationKind::kArea, Dependents::kAppointments, &step.replacement);
  if (step.mode == kDeleteCancelled) return false;
  // The one question is answered: the rest is one group where the store groups changes, and
  // nothing where that group cannot begin.
  const bool grouped = store_.GroupsChanges();
  if (grouped && !store_.BeginChanges()) return false;
  Undo undo;
  // The appointments go first: if one cannot be stored, the area is still in its list and nothing
  // refers to a missing area.
  bool done = HandleAppointments(step) && TakeOut(areas_, areas_.IndexOf(FindByNumber(areas_, number)), &undo) &&
              store_.SaveAreas();
  // The group is closed after failure too, and its result replaces `done`, so a group that was not
  // kept also brings the area back.
  if (grouped) done = store_.EndChanges(done);
  if (!done) {
    Revert(&undo);
    return false;
  }
  store_.MakeChangesFinal();
  return true;
}

bool OrganisationDeletion::MoveAreas(int from, int to, Undo* undo) {
  // The moved areas are remembered one by one, since department `to` may have had areas before. If
  // areas 1 and 2 move from 3 to 4 and area 5 was in 4 already, the undo touches only 1 and 2.
  std::vector<Area*> moved;
  for (const auto& area : areas_) {
    if (area->department_number == from) moved.push_back(area.get());
  }
  for (Area* area : moved) area->department_number = static_cast<std::int16_t>(to);
  // Logged before the save, so that the caller can revert when the save fails.
  undo->push_back([moved, from] {
    for (Area* area : moved) area->department_number = static_cast<std::int16_t>(from);
  });
  return store_.SaveAreas();
}

bool OrganisationDeletion::DeleteDepartment(const Department* department) {
  if (departments_.Count() <= 1) {
    ShowError("Es dürfen nicht alle Abteilungen gelöscht werden!"_cp);
    return false;
  }
  const bool done =
      store_.GroupsChanges() ? DeleteDepartmentAtOnce(department) : DeleteDepartmentStepByStep(department);
  if (done) store_.MakeChangesFinal();
  return done;
}

// Runs in the order appointments, areas, department record. Cancelling the area question therefore
// leaves the department in place, though its appointments are already deleted or moved.
bool OrganisationDeletion::DeleteDepartmentStepByStep(const Department* department) {
  const int number = department->number;
  AppointmentStep own{OrganisationKind::kDepartment, number, kDeleteCancelled, number};
  own.mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAppointments, &own.replacement);
  if (own.mode == kDeleteCancelled || !HandleAppointments(own)) return false;

  auto area_of_department = [number](const Area& area) { return area.department_number == number; };
  if (areas_.FirstThat(area_of_department) != nullptr) {
    int area_replacement = number;
    const int area_mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAreas, &area_replacement);
    if (area_mode == kDeleteCancelled) return false;
    if (area_mode == kMoveDependents) {
      Undo undo;
      if (!MoveAreas(number, area_replacement, &undo)) {
        Revert(&undo);
        return false;
      }
    } else {
      // Searched anew each time, because DeleteArea frees the record that `area` points to. It
      // asks about each area's appointments itself and stops this loop by refusing the last area.
      while (const Area* area = areas_.FirstThat(area_of_department)) {
        if (!DeleteArea(area->number)) return false;
      }
    }
  }
  return RemoveAndSave(departments_, departments_.IndexOf(department), [this] { return store_.SaveDepartments(); });
}

bool OrganisationDeletion::DeleteDepartmentAtOnce(const Department* department) {
  const int number = department->number;
  // The first step is the department's own; AskAboutAreas appends one for each area to delete.
  std::vector<AppointmentStep> steps(1, {OrganisationKind::kDepartment, number, kDeleteCancelled, number});
  steps[0].mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAppointments, &steps[0].replacement);
  if (steps[0].mode == kDeleteCancelled) return false;
  Undo undo;
  std::optional<int> areas_to;
  if (!AskAboutAreas(steps[0], &steps, &areas_to, &undo)) {
    Revert(&undo);
    return false;
  }
  bool done = store_.BeginChanges();
  // Each step queries when it runs, so the order of asking must be kept: if area 4 moves into area
  // 6 and 6 is deleted next, the step of 6 also catches what came from 4.
  for (const AppointmentStep& step : steps) done = done && HandleAppointments(step);
  // MoveAreas saves the areas itself. Further steps mean that areas were already taken out of the
  // list during the questions, so only the save remains; otherwise the department had no areas.
  if (areas_to) {
    done = done && MoveAreas(number, *areas_to, &undo);
  } else if (steps.size() > 1) {
    done = done && store_.SaveAreas();
  }
  done = done && TakeOut(departments_, departments_.IndexOf(department), &undo) && store_.SaveDepartments();
  if (!store_.EndChanges(done)) {
    Revert(&undo);
    return false;
  }
  return true;
}

bool OrganisationDeletion::AskAboutAreas(const AppointmentStep& own, std::vector<AppointmentStep>* steps,
                                         std::optional<int>* areas_to, Undo* undo) {
  std::vector<int> numbers;  // the department's areas, in list order
  for (const auto& area : areas_) {
    if (area->department_number == own.number) numbers.push_back(area->number);
  }
  if (numbers.empty()) return true;
  int to = own.number;
  const int mode = AskDeleteMode(OrganisationKind::kDepartment, Dependents::kAreas, &to);
  if (mode == kDeleteCancelled) return false;
  if (mode == kMoveDependents) {
    *areas_to = to;
    return true;
  }
  // How many appointments each area will hold when its question comes: what the department's own
  // step leaves of them, and what an area deleted before moves into it.
  std::map<int, int> held;
  // Counted from the store, which still holds everything as before the deletion. Moving the
  // department's appointments changes only their department, so they still count for their area;
  // deleting them takes them out of the count.
  for (const int number : numbers) {
    AppointmentSet of_area;
    if (!store_.QueryByArea(&of_area, number, kFirstDate, kLastDate)) return false;
    for (const auto& appointment : of_area) {
      if (own.mode != kDeleteDependents || appointment->record.department_id != own.number) ++held[number];
    }
  }
  // `own` may be an element of *steps, and push_back can move the elements, so it must not be read
  // from here on.
  for (const int number : numbers) {
    // Areas answered before are already out of the list. If the department owns all three existing
    // areas, the first two pass and the third is refused, which ends the whole deletion.
    if (LastAreaRefused(areas_)) return false;
    AppointmentStep step{OrganisationKind::kArea, number, kDeleteCancelled, number};
    step.mode =
        AskDeleteModeFor(OrganisationKind::kArea, Dependents::kAppointments, held[number] > 0, &step.replacement);
    if (step.mode == kDeleteCancelled) return false;
    // If area 4 holds two appointments and moves them into the empty area 6, held[6] becomes 2,
    // and area 6 gets its question although the store still finds nothing there.
    if (step.mode == kMoveDependents) held[step.replacement] += held[number];
    held[number] = 0;  // a second area of that number finds none
    steps->push_back(step);
    TakeOut(areas_, areas_.IndexOf(FindByNumber(areas_, number)), undo);
  }
  return true;
}
