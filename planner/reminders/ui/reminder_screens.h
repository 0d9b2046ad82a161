// The reminders in the planner: the dialog "Erinnerung" of the options menu, and
// PlannerReminders, which the application asks in its idle step. It follows the appointments of
// the watched areas through the broadcasts, shows each reminder that falls due in a box
// "Erinnerung" with the bell (once the desktop is free again, when a dialog is open), and gives
// the status line its note of the next appointment ("Nächster: 10:00 Raum 1 Kontrolle").
#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "planner/organisation/organisation.h"
#include "planner/reminders/reminder_schedule.h"
#include "planner/settings/user_config.h"
#include "planner/store/appointment_store.h"
#include "platform/tui/program.h"

// The dialog "Erinnerung": on or off, the lead time in minutes and the areas to watch (a list
// with check marks). True when it was confirmed with a valid lead time; *config then holds the
// choice (the areas by name). A lead time out of range is reported and the dialog stays open.
bool RunReminderDialog(tui::Program& program, const AreaCollection& areas, UserConfig* config);

class PlannerReminders {
 public:
  // `store` and `areas` must outlive the object.
  PlannerReminders(AppointmentStore& store, const AreaCollection& areas) : store_(store), areas_(areas) {}

  // Takes the settings of `config` and reads the watched appointments anew.
  void Configure(const UserConfig& config);
  // What the broadcasts 1152 and 1151 tell.
  void Stored(const Appointment& appointment) { schedule_.Stored(appointment); }
  void Removed(const Appointment& appointment) { schedule_.Removed(appointment); }

  // The idle step at `now`: reads again when a new day began, shows the reminders due when the
  // desktop is the modal view (else keeps them), and sets the status line's note.
  void Idle(tui::Program& program, std::time_t now);

 private:
  // Reads the watched appointments of `today` and the days a reminder may reach into.
  void Read(JulianDay today);
  // The note of the next appointment after `now`, "" for none.
  std::string Note(std::time_t now) const;

  AppointmentStore& store_;
  const AreaCollection& areas_;
  bool on_ = false;
  ReminderSchedule schedule_;
  JulianDay read_on_ = 0;                  // the day of the last reading; 0 to read again
  std::deque<AppointmentRecord> waiting_;  // due, not shown yet
};
