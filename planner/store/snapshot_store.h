// The appointments and the organisation of a data directory read once into memory, as an
// AppointmentStore that only answers: for the commands that read beside a running planner
// (PLAN.TER read without its indexes, ReadLiveAppointments). Every change is refused.
#pragma once

#include <vector>

#include "planner/store/appointment_store.h"
#include "planner/store/store_answers.h"

class SnapshotStore final : public AppointmentStore {
 public:
  // `appointments`: the live ones in record order.
  SnapshotStore(std::vector<Appointment> appointments, DepartmentCollection& departments, AreaCollection& areas)
      : appointments_(std::move(appointments)), departments_(departments), areas_(areas) {}

  bool ReadAppointment(Appointment* appointment) override;
  bool StoreAppointment(Appointment*) override { return false; }
  bool QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) override;
  bool QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) override;
  bool QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) override;
  bool AnyOfDepartment(int department, bool* any) override;
  bool AnyOfArea(int area, bool* any) override;
  int CheckConflict(const Appointment& appointment, int* longest_duration) override;
  bool FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                     std::vector<FreeSlot>* slots) override;
  bool SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) override;
  bool ForEachAppointment(const std::function<void(const Appointment&)>& visit) override;

  DepartmentCollection& Departments() override { return departments_; }
  AreaCollection& Areas() override { return areas_; }
  bool SaveDepartments() override { return false; }
  bool SaveAreas() override { return false; }
  void MakeChangesFinal() override {}

  void SetListener(AppointmentListener*) override {}
  void SetConflictDialog(ConflictDialogFn) override {}

 private:
  // The appointments that `take` accepts, in the order of the index of `key`.
  template <typename Take>
  std::vector<Appointment> Select(const Take& take, IndexKeyFn key) const;

  std::vector<Appointment> appointments_;
  DepartmentCollection& departments_;
  AreaCollection& areas_;
};
