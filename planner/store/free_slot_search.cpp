/*
 * Turns the store's free periods into lines to choose from, then writes the chosen date and start
 * into the appointment. It changes the appointment only after all choices are made, and leaves
 * storing it to the caller.
 */
#include "planner/store/free_slot_search.h"

#include "common/prompter.h"
#include "common/text.h"

namespace {

// The hex escape ends at K, which is no hex digit; a text beginning with A to F would be drawn
// into it.
constexpr std::string_view kNoFreeSlots = "\x03Keine freien Termine innerhalb der folgenden Woche gefunden!";

}  // namespace

std::string FreeSlotLine(const FreeSlot& slot, const CalendarSystem& calendar) {
  std::string line = calendar.WeekdayNameOf(slot.slot_date).substr(0, 2) + ". " + calendar.DateText(slot.slot_date) +
                     ", " + TimeText(slot.earliest_start);
  if (slot.start_range > 0) line += " - " + TimeText(slot.earliest_start + slot.start_range);
  return line;
}

std::vector<std::string> StartTimes(const FreeSlot& slot) {
  std::vector<std::string> times;
  // The end is included: a start_range of 10 gives offsets 0, 5 and 10, and 0 gives one time.
  for (int offset = 0; offset <= slot.start_range; offset += 5) times.push_back(TimeText(slot.earliest_start + offset));
  return times;
}

bool FreeSlotSearch(AppointmentStore& store, Appointment* appointment, const WorkingHoursFn& working_hours,
                    const CalendarSystem& calendar, const FreeSlotChoosers& choosers) {
  std::vector<FreeSlot> slots;
  if (!store.FindFreeSlots(*appointment, working_hours, &slots)) return false;
  if (slots.empty()) {
    MessageBox(kNoFreeSlots, kMfError | kMfOkButton);
    return false;
  }
  std::vector<std::string> lines;
  for (const FreeSlot& slot : slots) lines.push_back(FreeSlotLine(slot, calendar));
  // A missing chooser counts as a cancelled choice.
  const int picked = choosers.choose_slot ? choosers.choose_slot(lines) : -1;
  if (picked < 0 || picked >= static_cast<int>(slots.size())) return false;
  const FreeSlot& slot = slots[picked];
  int start = slot.earliest_start;
  if (slot.start_range > 0) {
    const std::vector<std::string> times = StartTimes(slot);
    const int time_index = choosers.choose_start ? choosers.choose_start(slot, times) : -1;
    if (time_index < 0 || time_index >= static_cast<int>(times.size())) return false;
    // Must use the step of StartTimes: index 2 means 10 minutes after earliest_start.
    start += 5 * time_index;
  }
  appointment->record.date = slot.slot_date;
  appointment->record.start_time = static_cast<std::int16_t>(start);
  // Comes after both fields are set, so that the key is refreshed from the new values.
  appointment->RefreshSortKey();
  return true;
}
