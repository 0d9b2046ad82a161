// The free-slot search around the candidate search of AppointmentStore::FindFreeSlots: the user
// picks a free period and a start within it through two choosers, which the screen supplies (a
// list of the candidate lines, then a list of the start times).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "planner/calendar/calendar_system.h"
#include "planner/store/appointment_store.h"

struct FreeSlotChoosers {
  // Shows the candidate lines; returns the index of the one picked, -1 when cancelled.
  std::function<int(const std::vector<std::string>& lines)> choose_slot;
  // Shows the start times of `slot` (StartTimes); returns the index picked, -1 when cancelled.
  std::function<int(const FreeSlot& slot, const std::vector<std::string>& times)> choose_start;
};

// Searches the free periods of `appointment`'s area for its duration in the week from its date,
// lets the user pick one and a start in it, and then sets the appointment's date and start time.
// Without a candidate shows "Keine freien Termine innerhalb der folgenden Woche gefunden!". A
// period that fits the duration exactly needs no start chooser. False when nothing was picked
// (the appointment is then unchanged) or the file could not be read.
bool FreeSlotSearch(AppointmentStore& store, Appointment* appointment, const WorkingHoursFn& working_hours,
                    const CalendarSystem& calendar, const FreeSlotChoosers& choosers);

// The line of a candidate: "Mo.  5. 1. 2026, 08:00 - 17:00" (the latest start only when there
// is a choice).
std::string FreeSlotLine(const FreeSlot& slot, const CalendarSystem& calendar);
// The possible starts of a candidate, every 5 minutes from the earliest to the latest, as text.
std::vector<std::string> StartTimes(const FreeSlot& slot);
