// The appointment views: the day overview (F4, day_overview.cpp), the list windows of F3 and of
// the text search F7 (list_window.cpp, list_dialogs.cpp) and the commands on a list's lines
// (list_commands.cpp). The logic is planner/views/.
//
// The views never read the appointment file again after they were filled: they follow the
// broadcasts cm::kAppointmentRemoved and cm::kAppointmentStored, which the application sends for
// every change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "planner/appointments/ui/appointment_screens.h"
#include "planner/ui/planner_window.h"
#include "planner/views/appointment_lists.h"

// The recurrence planning a list hands its lines to (commands 160 to 163); an empty hook leaves
// its commands disabled.
struct PlanningHooks {
  // Plans the appointments of these records (160, 161); called only with at least one.
  std::function<void(const std::vector<std::int32_t>& record_numbers)> plan_records;
  std::function<void(const Appointment& appointment)> plan_line;  // 162
  std::function<void(const Appointment& appointment)> preview;    // 163
};

// What the views work on; everything must outlive every window that is given it.
struct ViewScreens {
  const AppointmentScreens& appointments;  // program, file, organisation, calendars, working hours
  WindowList& windows;
  ListSettings& list_settings;  // the run's last choices of the selection dialog
  PlanningHooks planning;
};

// Command 1120: asks for a day ("Datum eingeben:") and opens a day overview of it.
void NewOverviewCommand(const ViewScreens& screens);
// Command 1110: the selection dialog "Liste anzeigen", then a list window.
void NewListCommand(const ViewScreens& screens);
// Command 1102: the dialog "Test suchen", then a list window of the matches or "Keine Termine
// gefunden!".
void SearchCommand(const ViewScreens& screens);

// The selection dialog on `settings`; true (and the choices written back) on "O~k~".
bool ListSelectionDialog(const ViewScreens& screens, ListSettings* settings);
// The dialog "Test suchen": the text and the ignore-case option; true on "O~k~" with a text.
bool SearchDialog(tui::Program& program, std::string* text, bool* ignore_case);
