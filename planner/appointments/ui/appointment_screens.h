// The screens of appointments: the dialog "Termin ändern" with the recurrence-kind chooser, the
// conflict dialog, the free-slot wish with its two choosers, and the commands F2 (new
// appointment, 1101) and F8 (free-slot search, 1103). The checks are the logic's
// (planner/appointments/appointment_editing.h), the search too (free_slot_search.h).
#pragma once

#include <functional>

#include "planner/calendar/ui/calendar_list.h"
#include "planner/settings/working_hours.h"
#include "planner/store/appointment_store.h"
#include "platform/tui/program.h"

// Edits the recurrence rule `rule` by the dialog of the kind chosen in the chooser (`choice`,
// its entry from 0); true when the rule was changed.
using RecurrenceEditorFn = std::function<bool(int choice, RecurrenceBytes* rule)>;

// What the screens work on; everything must outlive every call that is given it.
struct AppointmentScreens {
  tui::Program& program;
  AppointmentStore& store;
  const DepartmentCollection& departments;
  const AreaCollection& areas;
  const CalendarList& calendars;  // its active calendar gives dates, names and non-working days
  const WorkingHours& working_hours;
  RecurrenceEditorFn edit_recurrence;  // none: the chooser changes no rule
};

// The dialog "Termin ändern" on `appointment`: true when it was confirmed with valid inputs; the
// appointment then holds them (it is not stored). Invalid inputs are reported and the dialog
// stays open with what was typed.
bool EditAppointment(const AppointmentScreens& screens, Appointment* appointment);

// The conflict dialog "Fehler" for `appointment`, whose time is taken (longest_duration 0) or
// whose duration is too long: true when the store may go on, with the duration shortened
// ("~D~auer anpassen") or the date and time of a free slot ("~F~reie Termine suchen").
bool ConflictDialog(const AppointmentScreens& screens, Appointment* appointment, int longest_duration);
// ConflictDialog as the appointment file calls it.
ConflictDialogFn ConflictDialogOf(const AppointmentScreens& screens);

// The wish "Terminwunsch:": the date (it starts at the calendar's current date), the duration and
// the area; true when confirmed, and the three values then hold the wish.
bool WishDialog(const AppointmentScreens& screens, JulianDay* date, int* duration, std::int16_t* area);

// The free-slot search of `appointment` with the candidate chooser "Termin auswählen" and the
// start-time chooser; true when a start was picked (date and start time are then set).
bool SearchFreeSlot(const AppointmentScreens& screens, Appointment* appointment);

// Command 1101: a new appointment of the first area on the calendar's current date, edited and
// stored.
void NewAppointmentCommand(const AppointmentScreens& screens);
// Command 1103: the wish, the free-slot search, then the appointment dialog and the store.
void FreeAppointmentCommand(const AppointmentScreens& screens);
