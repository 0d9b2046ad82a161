#include "planner/cli/ical_import.h"

#include "common/cp437.h"
#include "common/prompter.h"
#include "common/text.h"
#include "planner/appointments/appointment_editing.h"
#include "planner/appointments/import_journal.h"
#include "planner/cli/planner_commands.h"
#include "planner/storage/index_file.h"
#include "platform/os/file.h"
#include "platform/os/process.h"

namespace {

// The day and time of an occurrence for messages: "5. 1. 2026 09:00" (UTF-8).
std::string When(const AppointmentRecord& record, const CalendarSystem& calendar) {
  std::string when = calendar.DateText(record.date);
  when.erase(0, when.find_first_not_of(' '));
  if (record.start_time != kNoTime) {
    when += ' ';
    when += TimeText(record.start_time);
  }
  return cp437::ToUtf8(when);
}

// Stores all occurrences through the conflict check or, when one is refused, deletes those
// stored before it (so an occurrence that collides with an earlier one of the same series is
// refused too). An event of several occurrences is stored under the import journal, so that a
// killed import leaves nothing of it. Returns "" or why the event was refused; *outcome says
// whether the import must stop (a store failed, or `interrupted` said so before a store).
std::string StoreWhole(AppointmentFile& file, std::vector<Appointment>* occurrences, const CalendarSystem& calendar,
                       const std::function<bool()>& interrupted, ImportOutcome* outcome) {
  const bool journalled = occurrences->size() > 1;
  if (journalled) {
    std::vector<AppointmentRecord> records;
    for (const Appointment& occurrence : *occurrences) records.push_back(occurrence.record);
    if (BeginImportJournal(file.Directory(), records) != os::kOk) {
      *outcome = ImportOutcome::kFailed;
      return "das Importprotokoll konnte nicht geschrieben werden";
    }
  }
  const auto roll_back = [&](std::size_t stored) {
    for (std::size_t j = 0; j < stored; ++j) {
      (*occurrences)[j].delete_on_store = true;
      file.StoreAppointment(&(*occurrences)[j]);
    }
  };
  std::string refusal;
  file.SetConflictDialog([&](Appointment* appointment, int longest_duration) {
    refusal = When(appointment->record, calendar) + ": " + MessageLineUtf8(ConflictReason(longest_duration));
    return false;
  });
  for (std::size_t i = 0; i < occurrences->size(); ++i) {
    if (interrupted()) {
      *outcome = ImportOutcome::kInterrupted;
      refusal = "abgebrochen";
    } else if (file.StoreAppointment(&(*occurrences)[i])) {
      continue;
    } else if (refusal.empty()) {
      *outcome = ImportOutcome::kFailed;
      refusal = "konnte nicht gespeichert werden";
    }
    roll_back(i);
    break;
  }
  file.SetConflictDialog(nullptr);
  // A journal that cannot go would make the next opener remove the event: it is not taken.
  if (journalled && EndImportJournal(file.Directory()) != os::kOk) {
    if (refusal.empty()) roll_back(occurrences->size());
    *outcome = ImportOutcome::kFailed;
    refusal = "das Importprotokoll konnte nicht entfernt werden";
  }
  return refusal;
}

// The area and department an event's appointments get.
void PlaceOf(const ICalEvent& event, const PlannerData& data, int default_area, std::int16_t* area,
             std::int16_t* department) {
  const Area* own = event.area >= 0 ? FindByNumber(data.areas, event.area) : nullptr;
  const Area* chosen = own != nullptr ? own : FindByNumber(data.areas, default_area);
  *area = chosen != nullptr ? chosen->number : static_cast<std::int16_t>(default_area);
  *department = chosen != nullptr ? chosen->department_number : 0;
  if (own != nullptr && event.department >= 0 && FindByNumber(data.departments, event.department) != nullptr) {
    *department = static_cast<std::int16_t>(event.department);
  }
}

std::string Quoted(const std::string& label) { return "„" + label + "“: "; }

}  // namespace

ImportReport StoreEvents(AppointmentFile& file, const std::vector<ICalEvent>& events, const PlannerData& data,
                         int default_area, const std::function<bool()>& interrupted) {
  ImportReport report;
  for (const ICalEvent& event : events) {
    if (report.outcome != ImportOutcome::kDone) break;
    if (!event.note.empty()) report.messages.push_back(Quoted(event.label) + event.note);
    std::string problem = event.problem;
    std::vector<Appointment> occurrences;
    if (problem.empty()) {
      std::int16_t area = 0, department = 0;
      PlaceOf(event, data, default_area, &area, &department);
      for (const AppointmentRecord& record : event.appointments) {
        Appointment appointment;
        appointment.record = record;
        appointment.record.area_id = area;
        appointment.record.department_id = department;
        appointment.RefreshSortKey();
        occurrences.push_back(std::move(appointment));
      }
      problem = StoreWhole(file, &occurrences, *data.calendar, interrupted, &report.outcome);
    }
    if (!problem.empty()) {
      report.messages.push_back(Quoted(event.label) + problem);
      ++report.refused;
      continue;
    }
    report.stored += static_cast<int>(occurrences.size());
    ++report.taken;
  }
  return report;
}

int ImportICalendar(const ImportSource& source, const std::string& directory, const PlannerData& data,
                    std::ostream& out, std::ostream& err, const std::string& prefix) {
  const ICalReading reading = ReadICalendar(source.text, source.from, source.to, *data.calendar);
  if (!reading.error.empty()) {
    err << prefix << source.name << ": " << reading.error << "; nichts übernommen\n";
    return kExitNothingFound;
  }
  storage::InitPageCache();
  std::unique_ptr<AppointmentFile> file = OpenAppointmentFile(directory);
  if (file == nullptr) {
    err << prefix << "die Termindatei kann nicht geöffnet werden\n";
    return kExitFailed;
  }
  os::CatchTerminationSignals();
  const ImportReport report =
      StoreEvents(*file, reading.events, data, source.area, [] { return os::TerminationSignal() != 0; });
  const bool closed = file->Close(false);
  for (const std::string& message : report.messages) err << prefix << message << "\n";
  out << report.stored << " Termine aus " << report.taken << " Ereignissen übernommen";
  if (report.refused > 0) out << ", " << report.refused << " Ereignisse abgewiesen";
  out << ".\n";
  if (report.outcome == ImportOutcome::kInterrupted) {
    err << prefix << "abgebrochen; die folgenden Ereignisse wurden nicht übernommen\n";
  } else if (report.outcome == ImportOutcome::kFailed) {
    err << prefix << "ein Fehler beim Schreiben; die folgenden Ereignisse wurden nicht übernommen\n";
  }
  if (!closed) err << prefix << "die Termindatei konnte nicht geschlossen werden\n";
  if (!closed || report.outcome == ImportOutcome::kFailed) return kExitFailed;
  if (report.outcome == ImportOutcome::kInterrupted) return 128 + os::TerminationSignal();
  return report.refused == 0 ? 0 : kExitNothingFound;
}
