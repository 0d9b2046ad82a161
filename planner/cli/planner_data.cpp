#include "planner/cli/planner_data.h"

#include "common/prompter.h"
#include "planner/appointments/appointment_file.h"
#include "planner/appointments/import_journal.h"
#include "planner/cli/quiet_prompter.h"
#include "planner/settings/settings.h"
#include "planner/store/snapshot_store.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

std::string ReadUserData(const std::string& directory, const std::vector<std::string>& calendar_directories,
                         PlannerData* data) {
  // Nothing is made here: a directory that is not there holds no data, and saying so is better
  // than answering from empty lists.
  if (!os::IsDirectory(directory)) return "das Datenverzeichnis " + directory + " gibt es nicht";
  // Only the working hours count here: the settings' printer driver is loaded on the way, and a
  // driver that cannot be is none of the commands' business.
  Settings settings;
  PrinterDriver driver;
  ScreenControl screen;
  {
    QuietPrompter quiet;
    ScopedPrompter scope(&quiet);
    LoadSettings(directory + "PLAN.CFG", &settings, &driver, screen);
  }
  data->working_hours = settings.working_hours;
  std::vector<std::string> search = {directory};
  search.insert(search.end(), calendar_directories.begin(), calendar_directories.end());
  const std::string calendar_path = os::SearchFile("G_KAL.GK3", search);
  if (calendar_path.empty()) return "der Kalender G_KAL.GK3 fehlt";
  data->calendar = CreateCalendar(calendar_path);
  if (data->calendar == nullptr || !data->calendar->IsValid()) return calendar_path + ": kein gültiger Kalender";
  return "";
}

std::string ReadFileSnapshot(const std::string& directory, PlannerData* data,
                             std::unique_ptr<AppointmentStore>* store) {
  LoadOrganisation(directory, &data->departments, &data->areas);
  const std::string data_path = directory + "PLAN.TER";
  if (os::IsDirectory(data_path)) return data_path + ": " + MessageLineUtf8(FileErrorText(os::kAccessDenied));
  std::vector<Appointment> appointments;
  if (os::FileExists(data_path)) {
    const int status = ReadLiveAppointments(data_path, &appointments);
    if (status != os::kOk) return data_path + ": " + MessageLineUtf8(FileErrorText(status));
    // What an interrupted import stored of an event is left out until an opener removes it.
    DropInterruptedImport(directory, &appointments);
  }
  *store = std::make_unique<SnapshotStore>(std::move(appointments), data->departments, data->areas);
  return "";
}
