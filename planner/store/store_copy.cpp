#include "planner/store/store_copy.h"

namespace {

template <typename Item>
void CopyList(const OrganisationList<Item>& from, OrganisationList<Item>* to) {
  to->FreeAll();
  for (const auto& item : from) to->Insert(std::make_unique<Item>(*item));
}

}  // namespace

std::string CopyStore(AppointmentStore& from, AppointmentStore& to,
                      const std::function<std::string(const AppointmentRecord&)>& describe) {
  CopyList(from.Departments(), &to.Departments());
  CopyList(from.Areas(), &to.Areas());
  if (!to.SaveDepartments() || !to.SaveAreas()) return "die Organisation konnte nicht gespeichert werden";
  std::vector<Appointment> appointments;
  if (!from.ForEachAppointment([&](const Appointment& appointment) { appointments.push_back(appointment); })) {
    return "die Termine konnten nicht gelesen werden";
  }
  to.SetConflictDialog(nullptr);
  for (Appointment& appointment : appointments) {
    appointment.record_number = 0;
    if (!to.StoreAppointment(&appointment)) {
      return "nicht übernommen: " + describe(appointment.record);
    }
  }
  return "";
}
