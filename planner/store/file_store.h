// The file set of a data directory as an AppointmentStore: the appointment file PLAN.TER with its
// indexes, and the organisation lists loaded from PLAN.ABT and PLAN.BER.
#pragma once

#include "planner/store/appointment_store.h"

// Serves the store interface from one appointment file and two organisation lists, all held by
// reference. Appointment reads, stores, queries and conflict checks go straight to the file, whose
// answer is returned unchanged. The organisation lists are edited in place by the callers and
// reach the disk only through the save calls. Change groups and changes made elsewhere are not
// overridden, so the interface's defaults answer false and callers must use their own way of
// grouping.
class FileStore final : public AppointmentStore {
 public:
  // All three must outlive the store; the lists are the ones LoadOrganisation filled.
  FileStore(AppointmentFile& file, DepartmentCollection& departments, AreaCollection& areas)
      : file_(file), departments_(departments), areas_(areas) {}

  bool ReadAppointment(Appointment* appointment) override { return file_.ReadAppointment(appointment); }
  bool StoreAppointment(Appointment* appointment) override { return file_.StoreAppointment(appointment); }
  bool QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) override {
    return file_.QueryByDepartment(set, department, from, to);
  }
  bool QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) override {
    return file_.QueryByArea(set, area, from, to);
  }
  bool QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) override {
    return file_.QueryByDate(set, from, to);
  }
  bool AnyOfDepartment(int department, bool* any) override { return file_.AnyOfDepartment(department, any); }
  bool AnyOfArea(int area, bool* any) override { return file_.AnyOfArea(area, any); }
  int CheckConflict(const Appointment& appointment, int* longest_duration) override {
    return file_.CheckConflict(appointment, longest_duration);
  }
  bool FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                     std::vector<FreeSlot>* slots) override {
    return file_.FindFreeSlots(appointment, working_hours, slots);
  }
  bool SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) override;
  bool ForEachAppointment(const std::function<void(const Appointment&)>& visit) override {
    return file_.ForEachRecord(visit);
  }

  // Hands out the shared list itself, not a copy: an edit is seen at once by every holder of it,
  // even before SaveDepartments or if that fails.
  DepartmentCollection& Departments() override { return departments_; }
  AreaCollection& Areas() override { return areas_; }
  bool SaveDepartments() override { return SaveCollection(departments_); }
  bool SaveAreas() override { return SaveCollection(areas_); }
  void MakeChangesFinal() override { file_.MakeChangesFinal(); }

  // Reaches the appointment file only; the two organisation lists are not told of this listener.
  void SetListener(AppointmentListener* listener) override { file_.SetListener(listener); }
  void SetConflictDialog(ConflictDialogFn dialog) override { file_.SetConflictDialog(std::move(dialog)); }

 private:
  // References, so a copied store would work on the same file and lists.
  AppointmentFile& file_;
  DepartmentCollection& departments_;
  AreaCollection& areas_;
};
