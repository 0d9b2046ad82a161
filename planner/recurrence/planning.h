// Planning: recurring appointments become real ones. From an appointment with a recurrence rule
// the following occurrences up to a limit date are computed one after the other and each is
// stored as a copy of the appointment with the new date, through StoreAppointment and its
// conflict check.
//
// The rule's Count is handed on: the base appointment and every intermediate copy get Count 0;
// the copy stored last carries what is left, so that planning it later continues the series.
// With Count -1 (unlimited) that last copy keeps -1.
//
// The screen's parts come in through narrow interfaces: the date prompt, the preview dialog, the
// lock of the desktop against redrawing, and the Esc poll (asked once per occurrence).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/appointments/appointment.h"
#include "planner/recurrence/recurrence_rule.h"

class AppointmentStore;
class HolidayCalendar;

// What planning works with. The referenced objects must outlive the call.
struct PlanningContext {
  AppointmentStore* store = nullptr;             // where the copies are stored; not owned
  const HolidayCalendar* calendar = nullptr;     // the active calendar; nullptr when none is loaded
  std::function<bool()> abort_requested;         // Esc pressed? Asked once per occurrence; may be empty
  std::function<void(bool locked)> lock_screen;  // locks/unlocks the desktop's redrawing; may be empty
};

// The title of the date prompt that asks how far to plan.
inline constexpr std::string_view kPlanningLimitTitle = "Planen bis wann?";

// The date prompt: shows `title` and, unless cancelled, sets *date and returns true.
using DatePromptFn = std::function<bool(std::string_view title, JulianDay* date)>;
// The preview dialog "Vorschau" with its ten lines.
using PreviewDialogFn = std::function<void(const std::vector<std::string>& lines)>;

// The rule of an appointment.
inline RecurrenceRule RuleOf(const Appointment& appointment) { return RecurrenceRule(appointment.record.recurrence); }

// True when the appointment's rule is one to plan: a kind and a Count other than 0. The commands
// that plan the listed, the marked or all appointments collect these.
bool IsPlannable(const Appointment& appointment);
// The record numbers of the plannable appointments of `store` dated up to `limit` (the whole day
// included), in the order of the date index; false when a file error was given up.
bool CollectPlannable(AppointmentStore& store, JulianDay limit, std::vector<std::int32_t>* record_numbers);

// Plans `appointment` (as stored) up to `limit`. False when there is no calendar, a store failed
// or was refused, or no further occurrence could be computed ("Gewählter Kalender ungültig!").
// A limit before the first occurrence stores nothing.
bool PlanSeries(const Appointment& appointment, JulianDay limit, const PlanningContext& context);

// Reads and plans each appointment of `record_numbers` in turn up to `limit`, with the desktop
// locked; the first failure stops the rest. True when all were planned.
bool PlanRecurrences(const std::vector<std::int32_t>& record_numbers, JulianDay limit, const PlanningContext& context);

// The line command: refuses an appointment without recurrence ("Keine Wiedervorlage gewünscht!")
// or with Count 0 ("Anzahl Wiedervorlagen = 0!"), asks "Planen bis wann?" and plans with the
// desktop locked.
void PlanAppointment(const Appointment& appointment, const PlanningContext& context, const DatePromptFn& ask_limit);

// The preview command: "Keine Wiedervorlage angegeben!" for an appointment without recurrence;
// nothing without a calendar; otherwise the dialog with the next ten occurrences.
void RecurrencePreview(const Appointment& appointment, const HolidayCalendar* calendar, const PreviewDialogFn& show);
