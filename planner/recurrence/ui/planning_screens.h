// The screens of planning: the line command "~Z~eile" (PlanAppointment with its prompt "Planen
// bis wann?"), the preview "Vorschau", planning the record numbers a list window collected
// ("~L~iste", "~M~arkierte") and "~G~esamt" of the "~P~lanung" menu for the whole file. The
// planning itself is planner/recurrence/planning.h; the copies are stored through the appointment
// file, whose conflict dialog the application has installed.
//
// While a series is planned the screen is not redrawn (the framework draws only when it waits
// for input, and planning polls without waiting); Esc is looked for once per occurrence and ends
// planning after the occurrence being stored, which carries the rest of the count. Any other key
// or click waits until planning has ended.
#pragma once

#include <cstdint>
#include <vector>

#include "planner/calendar/ui/calendar_list.h"
#include "planner/store/appointment_store.h"
#include "platform/tui/program.h"

// What the planning screens work on; everything must outlive every call that is given it.
struct PlanningScreens {
  tui::Program& program;
  AppointmentStore& store;
  const CalendarList& calendars;  // its active calendar
};

// Command 162 ("~Z~eile"): PlanAppointment on `appointment` with the prompt "Planen bis wann?",
// desktop locked, Esc polled once per occurrence.
void PlanAppointmentCommand(const PlanningScreens& screens, const Appointment& appointment);
// Command 163 ("~V~orschau"): the preview dialog "Vorschau" of `appointment`.
void RecurrencePreviewCommand(const PlanningScreens& screens, const Appointment& appointment);
// Commands 160/161 after the list has collected its plannable record numbers (not empty): asks
// "Planen bis wann?" and plans them.
void PlanRecurrencesCommand(const PlanningScreens& screens, const std::vector<std::int32_t>& record_numbers);
// Command 1156 ("~G~esamt" in "~P~lanung"): the whole file: the prompt first, then the walk of
// the date index up to the chosen date; "Keine wiedervorzulegenden Termine gefunden!" when no
// appointment there is to be planned.
void PlanAllCommand(const PlanningScreens& screens);
