// Deleting a department or an area, with what depends on it: the appointments that name it and,
// for a department, its areas. Each dependent kind is either deleted as well or moved to a
// replacement the user chooses. The organisation files are rewritten at once and have no undo,
// so the appointment changes that belong to a completed deletion are made final too
// (AppointmentStore::MakeChangesFinal). Everything goes through the store: its lists, its saves,
// its appointments.
//
// The two questions of a deletion are dialogs of the screen; the logic asks them through
// DeletionQuestions, and messages go through the prompter.
//
// A deletion that stops half-way (a cancelled question, a failed store, the last area) keeps what
// it stored before; the record itself stays in its list. A list file that cannot be written
// leaves the list in memory as it is on disk.
//
// A store that groups changes (a server, where other workplaces book beside this one) gets the
// whole deletion as one group, kept whole or not at all: every question of a department's
// deletion is asked first, answered as the step-by-step way would ask it, and then the changes are
// made, so that no question waits while the group holds the areas it changes. A deletion that
// stops or whose group is not kept changes nothing, neither on the server nor in the lists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planner/organisation/organisation.h"
#include "planner/store/appointment_store.h"

enum class OrganisationKind { kDepartment, kArea };
enum class Dependents { kAppointments, kAreas };

// Answers of the delete-mode question.
enum DeleteMode : int {
  kDeleteCancelled = 0,   // nothing is to happen
  kDeleteDependents = 1,  // the dependent records go too
  kMoveDependents = 2,    // the dependent records move to a replacement
};

// The dialogs a deletion asks through (the screen implements them; tests script them).
class DeletionQuestions {
 public:
  virtual ~DeletionQuestions() = default;
  // The question titled "<Abteilung|Bereich> <name> löschen": delete the dependents, move them,
  // or cancel (a DeleteMode).
  virtual int AskMode(OrganisationKind kind, Dependents dependents, const std::string& name) = 0;
  // The chooser of the kind's list: the chosen record's number, or kHighestOrganisationNumber
  // (32767) when cancelled.
  virtual int Choose(OrganisationKind kind) = 0;
};

class OrganisationDeletion {
 public:
  // Both arguments must outlive the object.
  OrganisationDeletion(AppointmentStore& store, DeletionQuestions& questions)
      : store_(store), departments_(store.Departments()), areas_(store.Areas()), questions_(questions) {}

  // What shall happen to the dependents of the department or area `*number`. For appointments,
  // an unused number gives kDeleteDependents without a question, and a file error kDeleteCancelled.
  // On kMoveDependents, *number is the replacement, which is never the record itself.
  int AskDeleteMode(OrganisationKind kind, Dependents dependents, int* number);

  // Deletes the area `number` (the first with it) after asking about its appointments; refuses
  // the last area. True when the area is gone.
  bool DeleteArea(int number);

  // Deletes `department`, a record of the department list, after asking about its appointments
  // and its areas; refuses the last department. True when the department is gone.
  bool DeleteDepartment(const Department* department);

 private:
  // What puts the lists back as they were, run last first.
  using Undo = std::vector<std::function<void()>>;
  // The answer for the appointments of one department or area.
  struct AppointmentStep {
    OrganisationKind kind;
    int number;
    int mode;  // kDeleteDependents or kMoveDependents
    int replacement;
  };

  // AskDeleteMode once it is known whether there are `any` dependents.
  int AskDeleteModeFor(OrganisationKind kind, Dependents dependents, bool any, int* number);
  // The step-by-step way of DeleteDepartment, for a store that does not group changes.
  bool DeleteDepartmentStepByStep(const Department* department);
  // Every question of deleting `department`, then all its changes in one group.
  bool DeleteDepartmentAtOnce(const Department* department);
  // The questions about the areas of `department` after `own` (the answer for its appointments):
  // *areas_to is the department they move to, or each area to delete is taken out of the list
  // (into *undo, so that no later chooser offers it) and the answer for its appointments is
  // added to *steps. False when a question was cancelled or the last area would go.
  bool AskAboutAreas(const AppointmentStep& own, std::vector<AppointmentStep>* steps, std::optional<int>* areas_to,
                     Undo* undo);
  // Deletes (kDeleteDependents) or moves to `replacement` every appointment of the department or
  // area `number`; false when the query or a store failed.
  bool HandleAppointments(const AppointmentStep& step);
  // Gives every area of department `from` the department `to` and saves the areas; *undo can
  // give them `from` again.
  bool MoveAreas(int from, int to, Undo* undo);

  AppointmentStore& store_;
  DepartmentCollection& departments_;
  AreaCollection& areas_;
  DeletionQuestions& questions_;
};
