// The seam between the planner and where its appointments, departments and areas live. The
// screens, the list commands, planning and the commands without the screen reach them only
// through AppointmentStore; which implementation they have (the file set of a data directory,
// a snapshot read beside a running planner, or a database server) is decided once at start and
// is invisible above this interface.
//
// Every implementation gives the same answers for the same data: the conflict check with its two
// refusals, the free-slot search, the range queries in the order of their index, the text search
// with its wildcards, the organisation lists in their order. Changes are announced through the
// AppointmentListener and the organisation listener as the file set announces them.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "planner/appointments/appointment_file.h"
#include "planner/organisation/organisation.h"

class AppointmentStore {
 public:
  virtual ~AppointmentStore() = default;

  // Reads the appointment at appointment->record_number; false when it cannot be read (or is
  // gone).
  virtual bool ReadAppointment(Appointment* appointment) = 0;
  // Adds, rewrites or (delete_on_store) deletes the appointment, after the conflict check for a
  // timed one, which asks the conflict dialog; tells the listener. True only when the change is
  // kept (written to the file, or committed).
  virtual bool StoreAppointment(Appointment* appointment) = 0;
  // The appointments of a department, an area or all from `from` to `to` into `set`, in the
  // order of the department, area or date index; true when the whole range was read.
  virtual bool QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) = 0;
  virtual bool QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) = 0;
  virtual bool QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) = 0;
  // Whether some appointment names the department or area (*any); false when that cannot be read.
  virtual bool AnyOfDepartment(int department, bool* any) = 0;
  virtual bool AnyOfArea(int area, bool* any) = 0;
  // The conflict check of a store without storing (a ConflictResult, see appointment_file.h).
  virtual int CheckConflict(const Appointment& appointment, int* longest_duration) = 0;
  // The free periods of `appointment`'s area for its duration in the week from its date
  // (FreeSlotsAmong); false when they cannot be read.
  virtual bool FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                             std::vector<FreeSlot>* slots) = 0;
  // Adds every appointment whose text matches the compiled `pattern` (text_search.h) to `set`;
  // false when not everything could be read. Hits equal in date, time and text come in the order
  // of their record numbers, which is the store's own: the file set gives released numbers out
  // again, a server never does.
  virtual bool SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) = 0;
  // Calls `visit` for every appointment in the order of the store (record numbers); false when
  // not everything could be read.
  virtual bool ForEachAppointment(const std::function<void(const Appointment&)>& visit) = 0;

  // The organisation as this store holds it, and writing a list back after it was edited (tells
  // the organisation listener; true when the list was kept).
  virtual DepartmentCollection& Departments() = 0;
  virtual AreaCollection& Areas() = 0;
  virtual bool SaveDepartments() = 0;
  virtual bool SaveAreas() = 0;

  // Makes the appointment changes so far final (AppointmentFile::MakeChangesFinal); a store
  // without an undo of its own does nothing.
  virtual void MakeChangesFinal() = 0;

  // A group of changes kept whole or not at all, where the store can do so itself: after a true
  // BeginChanges, the stores and saves up to EndChanges are one transaction, kept (committed and
  // announced to others) by EndChanges(true), which says whether they were, and undone by
  // EndChanges(false) or a connection lost within it (which is then not retried). This store's
  // listener hears of each change as it is made. A store that cannot group (the file set, which
  // has its import journal) answers false and the caller keeps to its own way.
  virtual bool BeginChanges() { return false; }
  virtual bool EndChanges(bool /*keep*/) { return false; }
  // Whether BeginChanges groups changes here, asked before a group is begun (so that questions
  // can come first and no group waits on the user).
  virtual bool GroupsChanges() const { return false; }

  // Tells the listener (and the organisation listener) of the changes other planners and commands
  // committed since the last call, as if they were made here; this store's own changes were told
  // already. True when some may have been missed (the connection was made again meanwhile): what
  // is shown must be read again. A store nobody else writes to has nothing to tell.
  virtual bool ReceiveChangesMadeElsewhere() { return false; }

  virtual void SetListener(AppointmentListener* listener) = 0;
  // None: a conflict refuses the store.
  virtual void SetConflictDialog(ConflictDialogFn dialog) = 0;
};
