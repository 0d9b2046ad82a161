/*
 * Answers an appointment store's queries by scanning one vector in memory. Select filters by a
 * condition and sorts by an index key; the queries pass its result to InsertAll, while the
 * conflict check and the free-slot search hand it to ConflictAmong, BookedAmong and
 * FreeSlotsAmong. The text search and the full walk go through the vector directly, in its own
 * order.
 */
#include "planner/store/snapshot_store.h"

#include "planner/appointments/text_search.h"
#include "planner/store/store_answers.h"

// Works on copies, so sorting leaves appointments_ in the order it was given.
template <typename Take>
std::vector<Appointment> SnapshotStore::Select(const Take& take, IndexKeyFn key) const {
  std::vector<Appointment> selected;
  for (const Appointment& appointment : appointments_) {
    if (take(appointment.record)) selected.push_back(appointment);
  }
  SortByIndex(&selected, key);
  return selected;
}

// Finds the appointment by record number and replaces only its record, then renews the sort key
// derived from it. Without a match the caller's object stays unchanged.
bool SnapshotStore::ReadAppointment(Appointment* appointment) {
  for (const Appointment& stored : appointments_) {
    if (stored.record_number == appointment->record_number) {
      appointment->record = stored.record;
      appointment->RefreshSortKey();
      return true;
    }
  }
  return false;
}

bool SnapshotStore::QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) {
  InsertAll(
      Select(
          [&](const AppointmentRecord& r) { return r.department_id == department && r.date >= from && r.date <= to; },
          DepartmentKey),
      set);
  // The data is already in memory, so there is no read that could fail; an empty result is a
  // success too.
  return true;
}

bool SnapshotStore::QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) {
  InsertAll(
      Select([&](const AppointmentRecord& r) { return r.area_id == area && r.date >= from && r.date <= to; }, AreaKey),
      set);
  return true;
}

bool SnapshotStore::QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) {
  InsertAll(Select([&](const AppointmentRecord& r) { return r.date >= from && r.date <= to; }, DateKey), set);
  return true;
}

bool SnapshotStore::AnyOfDepartment(int department, bool* any) {
  *any = !Select([&](const AppointmentRecord& r) { return r.department_id == department; }, DepartmentKey).empty();
  return true;
}

bool SnapshotStore::AnyOfArea(int area, bool* any) {
  *any = !Select([&](const AppointmentRecord& r) { return r.area_id == area; }, AreaKey).empty();
  return true;
}

int SnapshotStore::CheckConflict(const Appointment& appointment, int* longest_duration) {
  const AppointmentRecord& wanted = appointment.record;
  // The whole day is passed on, including entries without a time and the stored form of
  // `appointment` itself, which ConflictAmong steps over.
  const std::vector<Appointment> day =
      Select([&](const AppointmentRecord& r) { return r.area_id == wanted.area_id && r.date == wanted.date; }, AreaKey);
  return ConflictAmong(appointment, day, longest_duration);
}

bool SnapshotStore::FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                                  std::vector<FreeSlot>* slots) {
  const AppointmentRecord& wanted = appointment.record;
  const std::vector<Appointment> week = Select(
      [&](const AppointmentRecord& r) {
        // Both ends are included, so + 6 makes seven days: from day 100 the search covers 100 to
        // 106.
        return r.area_id == wanted.area_id && r.date >= wanted.date && r.date <= wanted.date + 6;
      },
      AreaKey);
  *slots = FreeSlotsAmong(wanted, BookedAmong(appointment, week), working_hours);
  return true;
}

bool SnapshotStore::SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  std::vector<Appointment> hits;
  for (const Appointment& appointment : appointments_) {
    // The hits need no index sort, as no key is involved; the set puts them in order.
    if (MatchPattern(appointment.record.text, pattern, ignore_case)) hits.push_back(appointment);
  }
  InsertAll(hits, set);
  return true;
}

bool SnapshotStore::ForEachAppointment(const std::function<void(const Appointment&)>& visit) {
  for (const Appointment& appointment : appointments_) visit(appointment);
  return true;
}
