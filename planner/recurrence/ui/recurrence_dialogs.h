// The eight rule dialogs of the recurrence kinds, opened from the kind chooser of the appointment
// dialog: "Täglich", "Monatlich - Datum", "Monatlich - Wochentag", "Monatlich - Woche",
// "Jährlich", "Wöchentlich", "Datum + Wochentag" and "Feiertag". Each edits the 17-byte rule in
// place; what they show and the checks on OK are planner/recurrence/recurrence_inputs.h.
#pragma once

#include "planner/appointments/appointment.h"
#include "planner/calendar/holiday_calendar.h"
#include "platform/tui/program.h"

// Runs the dialog of the chooser's entry `choice` (a RecurrenceDialog) on `rule` with the active
// `calendar` (its weekday names, holidays and kind letter; "Jährlich" moves its CurrentDate).
// "O~k~" writes the inputs once they are valid, "~C~lear" empties the rule, "Zurück" leaves it
// alone. True when the rule was written or cleared. Without a calendar "Kein Kalender geladen!"
// and false.
bool EditRecurrenceRule(tui::Program& program, HolidayCalendar* calendar, int choice, RecurrenceBytes* rule);
