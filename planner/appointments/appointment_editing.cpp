/*
 * Turns an appointment into editable text and back, checks typed durations, and words the lines
 * about a conflict. InputsOf fills the inputs, and ApplyAppointmentInputs checks them before it
 * writes to the appointment.
 */
#include "planner/appointments/appointment_editing.h"

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

constexpr int kTimeGrid = 5;
constexpr int kShortestWish = 5;

// The duration of a timed appointment starting at `start`, or false after the message.
bool ParseTimedDuration(const std::string& text, int start, int* duration) {
  long value = 0;
  // An appointment may end at midnight but not later: a start at 23:00 (1380) leaves 60 minutes.
  const int longest = kMinutesPerDay - start;
  if (ParseDecimal(text, &value) && value >= 1 && value % kTimeGrid == 0 && value <= longest) {
    *duration = static_cast<int>(value);
    return true;
  }
  MessageBox("Dauer: ungültige Angabe (1.."_cp.str() + std::to_string(longest) + " in 5-min-Schritten)",
             kMfError | kMfOkButton);
  return false;
}

}  // namespace

AppointmentInputs InputsOf(const Appointment& appointment) {
  const AppointmentRecord& record = appointment.record;
  return {record.text,      TimeText(record.start_time), std::to_string(record.duration),
          record.date,      record.department_id,        record.area_id,
          record.recurrence};
}

bool ApplyAppointmentInputs(const AppointmentInputs& inputs, Appointment* appointment) {
  int start = kNoTime;
  if (!ParseTime(inputs.time, &start)) return false;
  // The old duration is the fallback for an appointment without time: there a typed 7 is taken
  // although it is off the grid, while 0 or 1441 keeps the old value.
  int duration = appointment->record.duration;
  if (start == kNoTime) {
    long typed = 0;
    if (ParseDecimal(inputs.duration, &typed) && typed >= 1 && typed <= kMinutesPerDay)
      duration = static_cast<int>(typed);
  } else if (!ParseTimedDuration(inputs.duration, start, &duration)) {
    return false;
  }
  // Nothing below can refuse, so a false return has left the appointment untouched.
  AppointmentRecord& record = appointment->record;
  record.recurrence = inputs.recurrence;
  record.start_time = static_cast<std::int16_t>(start);
  record.duration = static_cast<std::int16_t>(duration);
  record.department_id = inputs.department_id;
  record.area_id = inputs.area_id;
  record.text = inputs.text.substr(0, kMaxAppointmentText);
  record.date = inputs.date;
  appointment->RefreshSortKey();
  return true;
}

bool ParseWishDuration(const std::string& text, int* duration) {
  long value = 0;
  if (ParseDecimal(text, &value) && value >= kShortestWish && value <= kMinutesPerDay && value % kTimeGrid == 0) {
    *duration = static_cast<int>(value);
    return true;
  }
  // The literal is split after \x03 because the D and a of "Dauer" are hex digits and would be
  // read as part of the escape.
  MessageBox(
      "\x03"
      "Dauer - ungültiger Wert!\r\x03(5 - 1440 in 5-min.-Schritten)"_cp,
      kMfError | kMfOkButton);
  return false;
}

// Expects an appointment with a time, since the end is start plus duration: 570 + 60 = 630 gives
// 10:30.
std::string ConflictLine(const Appointment& appointment, const CalendarSystem& calendar, const AreaCollection& areas) {
  const AppointmentRecord& record = appointment.record;
  return calendar.DateText(record.date) + ", " + TimeText(record.start_time) + " - " +
         TimeText(record.start_time + record.duration) + ": " + AreaSymbolOf(areas, record.area_id) + " " + record.text;
}

std::string ConflictReason(int longest_duration) {
  if (longest_duration == 0) return "\x03Gewünschter Termin ist belegt"_cp;
  return "\x03Gewünschte Dauer nicht möglich (max. "_cp.str() + std::to_string(longest_duration) + " min.)";
}
