// The loop of `korvadex erinnern`: it reads the watched appointments, gives each reminder when
// it falls due, reads again when the appointments changed or a new day began, and ends when it
// is stopped. The clock, the reading, the reminder itself and the wait come from the caller, so
// that tests run it on a clock they set.
#pragma once

#include <ctime>
#include <functional>
#include <vector>

#include "planner/reminders/reminder_schedule.h"

// Why a wait ended.
enum class ReminderWake { kTimedOut, kChanged, kStopped };

struct ReminderLoopHooks {
  std::function<std::time_t()> now;
  // Reads the appointments from day `from` to day `to`; false when they cannot be read (the loop
  // then keeps what it had and reads again after the next change or day).
  std::function<bool(JulianDay from, JulianDay to, std::vector<Appointment>* appointments)> read;
  // Gives the reminder of one appointment.
  std::function<void(const AppointmentRecord& record)> remind;
  // Waits until the moment `until`, a change of the appointments or a stop, and says which came.
  std::function<ReminderWake(std::time_t until)> wait;
};

// Runs until the wait reports a stop. `schedule` says which areas are watched and the lead time.
void RunReminderLoop(ReminderSchedule* schedule, const ReminderLoopHooks& hooks);
