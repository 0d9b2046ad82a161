// The screens that maintain departments and areas: the commands cmEditDepartments (1140) and
// cmEditAreas (1141) with their "Achtung!" warning and list dialog, the area dialog "Bereich
// ändern", and the delete question. The checks, the saving and the deletion are the logic's
// (planner/organisation/organisation_editing.h, planner/store/organisation_deletion.h);
// the department name dialog is the logic's input box.
#pragma once

#include <functional>

#include "planner/store/organisation_deletion.h"
#include "platform/tui/program.h"

// What the dialogs work on; everything must outlive the call that is given it. The two lists are
// the store's.
struct OrganisationContext {
  DepartmentCollection& departments;
  AreaCollection& areas;
  AppointmentStore& store;
};

// Commands 1140 (kind department) and 1141 (kind area): the warning "Achtung!"; when confirmed,
// `close_views` (the command cmCloseAppointmentViews, 1171), then the list dialog until it is
// left, and a last save of the list when it was changed. Every confirmed change is saved at once.
void EditOrganisationList(tui::Program& program, OrganisationKind kind, const OrganisationContext& context,
                          const std::function<void()>& close_views);

// The area dialog "Bereich ändern" on `record` (a record of `areas` or a new one): true when it
// was confirmed; then the record holds the checked values and the list's changed flag is set.
bool EditArea(tui::Program& program, AreaCollection& areas, const DepartmentCollection& departments, Area* record);

// The questions of a deletion as the screen asks them: the delete question and the chooser.
class DialogDeletionQuestions : public DeletionQuestions {
 public:
  DialogDeletionQuestions(tui::Program& program, const DepartmentCollection& departments, const AreaCollection& areas)
      : program_(program), departments_(departments), areas_(areas) {}
  int AskMode(OrganisationKind kind, Dependents dependents, const std::string& name) override;
  int Choose(OrganisationKind kind) override;

 private:
  tui::Program& program_;
  const DepartmentCollection& departments_;
  const AreaCollection& areas_;
};
