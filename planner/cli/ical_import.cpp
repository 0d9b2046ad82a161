#include "planner/cli/ical_import.h"

#include "common/cp437.h"
#include "common/prompter.h"
#include "common/text.h"
#include "planner/appointments/appointment_editing.h"
#include "planner/appointments/import_journal.h"
#include "planner/cli/planner_commands.h"
#include "platform/os/file.h"
#include "platform/os/process.h"

namespace {

// The day and time of an occurrence for messages: "5. 1. 2026 09:00" (UTF-8).
std::string When(const AppointmentRecord& record, const CalendarSystem& calendar) {
  std::string when = calendar.DateText(record.date);
  // Drops leading blanks, so that a day of one digit does not leave a gap in the message.
  when.erase(0, when.find_first_not_of(' '));
  if (record.start_time != kNoTime) {
    when += ' ';
    when += TimeText(record.start_time);
  }
  return cp437::ToUtf8(when);
}

// Stores all occurrences through the conflict check or, when one is refused, deletes those
// stored before it (so an occurrence that collides with an earlier one of the same series is
// refused too). A store that groups changes (a server) takes the event as one group, so that a
// killed import leaves nothing of it; else, with a `journal_directory`, an event of several
// occurrences is stored under the import journal there to the same end. Returns "" or why the
// event was refused; *outcome says whether the import must stop (a store failed, or
// `interrupted` said so before a store).
std::string StoreWhole(AppointmentStore& store, const std::string& journal_directory,
                       std::vector<Appointment>* occurrences, const CalendarSystem& calendar,
                       const std::function<bool()>& interrupted, ImportOutcome* outcome) {
  const bool grouped = store.BeginChanges();
  const bool journalled = !grouped && !journal_directory.empty() && occurrences->size() > 1;
  if (journalled) {
    std::vector<AppointmentRecord> records;
    for (const Appointment& occurrence : *occurrences) records.push_back(occurrence.record);
    if (BeginImportJournal(journal_directory, records) != os::kOk) {
      *outcome = ImportOutcome::kFailed;
      return "das Importprotokoll konnte nicht geschrieben werden";
    }
  }
  const auto roll_back = [&](std::size_t stored) {
    if (grouped) return;  // EndChanges(false) below
    for (std::size_t j = 0; j < stored; ++j) {
      (*occurrences)[j].delete_on_store = true;
      store.StoreAppointment(&(*occurrences)[j]);
    }
  };
  std::string refusal;
  store.SetConflictDialog([&](Appointment* appointment, int longest_duration) {
    refusal = When(appointment->record, calendar) + ": " + MessageLineUtf8(ConflictReason(longest_duration));
    return false;
  });
  for (std::size_t i = 0; i < occurrences->size(); ++i) {
    if (interrupted()) {
      *outcome = ImportOutcome::kInterrupted;
      refusal = "abgebrochen";
    } else if (store.StoreAppointment(&(*occurrences)[i])) {
      continue;
    } else if (refusal.empty()) {
      *outcome = ImportOutcome::kFailed;
      refusal = "konnte nicht gespeichert werden";
    }
    roll_back(i);
    break;
  }
  store.SetConflictDialog(nullptr);
  if (grouped && !store.EndChanges(refusal.empty()) && refusal.empty()) {
    *outcome = ImportOutcome::kFailed;
    refusal = "konnte nicht gespeichert werden";
  }
  // A journal that cannot go would make the next opener remove the event: it is not taken.
  if (journalled && EndImportJournal(journal_directory) != os::kOk) {
    if (refusal.empty()) roll_back(occurrences->size());
    *outcome = ImportOutcome::kFailed;
    refusal = "das Importprotokoll konnte nicht entfernt werden";
  }
  return refusal;
}

// The area and department an event's appointments get.
void PlaceOf(const ICalEvent& event, const PlannerData& data, int default_area, std::int16_t* area,
             std::int16_t* department) {
  // A negative number means that the event names no area. `own` stays null for an unknown number
  // too, and then the event's department is ignored as well: a department counts only together
  // with the event's own area.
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

ImportReport StoreEvents(AppointmentStore& store, const std::string& journal_directory,
                         const std::vector<ICalEvent>& events, const PlannerData& data, int default_area,
                         const std::function<bool()>& interrupted) {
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
      problem = StoreWhole(store, journal_directory, &occurrences, *data.calendar, interrupted, &report.outcome);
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

int ImportICalendar(const std::vector<ICalEvent>& events, int default_area, const ImportTarget& target,
                    const PlannerData& data, std::ostream& out, std::ostream& err, const std::string& prefix) {
  os::CatchTerminationSignals();
  const ImportReport report = StoreEvents(target.store, target.journal_directory, events, data, default_area,
                                          [] { return os::TerminationSignal() != 0; });
  const bool closed = target.close();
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
