// The checks behind the appointment dialog "Termin ändern" and the free-slot wish "Terminwunsch:",
// and the texts of the conflict dialog. The screens collect what the user typed; everything
// decided about it is decided here, and every refusal is shown through the prompter.
#pragma once

#include <string>

#include "planner/appointments/appointment.h"
#include "planner/calendar/calendar_system.h"
#include "planner/organisation/organisation.h"

inline constexpr int kMinutesPerDay = 1440;

// What the appointment dialog edits: a copy of the appointment's fields, time and duration as
// typed.
struct AppointmentInputs {
  std::string text;
  std::string time;      // as typed; empty for an appointment without time
  std::string duration;  // as typed, minutes
  JulianDay date = 0;
  std::int16_t department_id = 0;
  std::int16_t area_id = 0;
  RecurrenceBytes recurrence{};
};

// The inputs showing `appointment` ("08:30", "60").
AppointmentInputs InputsOf(const Appointment& appointment);

// Checks the inputs and, when they are valid, copies them into `appointment` (with a fresh sort
// key) and returns true. The time is read by ParseTime (which shows its own message). Without a
// time, the duration is not checked: a typed duration of 1 to 1440 minutes is taken, anything
// else keeps the appointment's duration. With a time, the duration must be a whole number of at
// least 1, a multiple of 5, and end the appointment by midnight; otherwise "Dauer: ungültige
// Angabe (1..<1440 - start> in 5-min-Schritten)" is shown and nothing is changed.
bool ApplyAppointmentInputs(const AppointmentInputs& inputs, Appointment* appointment);

// Reads the duration of the free-slot wish: a whole number from 5 to 1440 and a multiple of 5.
// Otherwise shows "Dauer - ungültiger Wert!" with "(5 - 1440 in 5-min.-Schritten)" and returns
// false.
bool ParseWishDuration(const std::string& text, int* duration);

// The conflict dialog's first line: date, start - end, the area's symbol and the text
// (" 5. 1. 2026, 09:30 - 10:30: # Besprechung").
std::string ConflictLine(const Appointment& appointment, const CalendarSystem& calendar, const AreaCollection& areas);
// Its second line, centred: the start time is taken (longest_duration 0), or the longest
// duration that fits.
std::string ConflictReason(int longest_duration);
