/*
 * Copies organisation lists and appointments from one store to another. CopyStore reads the
 * appointments first, then lets CopyInto write inside a group if the target opens one.
 */
#include "planner/store/store_copy.h"

namespace {

template <typename Item>
void CopyList(const OrganisationList<Item>& from, OrganisationList<Item>* to) {
  // The target is emptied first, so both lists must be different objects.
  to->FreeAll();
  for (const auto& item : from) to->Insert(std::make_unique<Item>(*item));
}

// The organisation of `from` and `appointments` into `to`; "" or what failed.
std::string CopyInto(AppointmentStore& from, std::vector<Appointment>& appointments, AppointmentStore& to,
                     const std::function<std::string(const AppointmentRecord&)>& describe) {
  CopyList(from.Departments(), &to.Departments());
  CopyList(from.Areas(), &to.Areas());
  if (!to.SaveDepartments() || !to.SaveAreas()) return "die Organisation konnte nicht gespeichert werden";
  to.SetConflictDialog(nullptr);
  for (Appointment& appointment : appointments) {
    // The number belongs to `from` and must not be taken for a record of `to`.
    appointment.record_number = 0;
    if (!to.StoreAppointment(&appointment)) return "nicht übernommen: " + describe(appointment.record);
  }
  return "";
}

}  // namespace

std::string CopyStore(AppointmentStore& from, AppointmentStore& to,
                      const std::function<std::string(const AppointmentRecord&)>& describe) {
  std::vector<Appointment> appointments;
  // Read completely before `to` is touched, so a read failure leaves it unchanged.
  if (!from.ForEachAppointment([&](const Appointment& appointment) { appointments.push_back(appointment); })) {
    return "die Termine konnten nicht gelesen werden";
  }
  // A store that groups changes (a server) takes the copy whole or leaves itself empty.
  const bool grouped = to.BeginChanges();
  const std::string problem = CopyInto(from, appointments, to, describe);
  if (!grouped) return problem;
  // EndChanges runs after a failure too, but the earlier problem stays the one reported.
  if (!to.EndChanges(problem.empty()) && problem.empty()) return "die Kopie konnte nicht gespeichert werden";
  return problem;
}
