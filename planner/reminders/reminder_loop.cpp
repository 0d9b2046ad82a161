#include "planner/reminders/reminder_loop.h"

#include <algorithm>

void RunReminderLoop(ReminderSchedule* schedule, const ReminderLoopHooks& hooks) {
  JulianDay read_on = 0;  // the day of the last reading, 0 when it must be read again
  for (;;) {
    const std::time_t now = hooks.now();
    const JulianDay today = LocalDay(now);
    if (read_on != today) {
      std::vector<Appointment> appointments;
      if (hooks.read(today, schedule->LastDayToWatch(today), &appointments)) schedule->Replace(appointments);
      read_on = today;
    }
    for (const AppointmentRecord& record : schedule->TakeDue(now)) hooks.remind(record);
    // The next reminder, but no later than midnight, when the days to read move on.
    const std::time_t midnight = LocalInstant(today + 1, 0);
    const std::time_t until = std::min(schedule->NextDue(now).value_or(midnight), midnight);
    switch (hooks.wait(until)) {
      case ReminderWake::kStopped: return;
      case ReminderWake::kChanged: read_on = 0; break;
      case ReminderWake::kTimedOut: break;
    }
  }
}
