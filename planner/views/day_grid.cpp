/*
 * Maps one day onto 5-minute slots, one row per area, and finds or prepares the appointment behind
 * a cell. Fill loads a day and paints it through Follow, which can then also keep the grid current
 * for single changes without a new query. The areas' numbers, names, symbols and rows share one
 * index, set at construction, so areas added later need a new grid.
 */
#include "planner/views/day_grid.h"

#include <algorithm>

namespace {

constexpr int kRulerCells = kSlotsPerDay + 1;

// The slots [first, end) of `appointment` within the day; empty for a start beyond it.
void SlotsOf(const Appointment& appointment, int* first, int* end) {
  // Start 480 with duration 30 gives slots 96 up to but not including 102. The lower clamp on the
  // end keeps the range from running backwards.
  const int start = appointment.record.start_time / kSlotMinutes;
  *first = std::clamp(start, 0, kSlotsPerDay);
  *end = std::clamp(start + appointment.record.duration / kSlotMinutes, *first, kSlotsPerDay);
}

}  // namespace

SlotRange WorkingSlots(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar) {
  const int first = WorkdayStart(day, hours, calendar) / kSlotMinutes;
  const int end = WorkdayEnd(day, hours, calendar) / kSlotMinutes;
  if (first == end) return {0, kSlotsPerDay};
  return {std::clamp(first, 0, kSlotsPerDay), std::clamp(end, 0, kSlotsPerDay)};
}

std::string RulerLine() {
  std::string line(kRulerCells, ' ');
  for (int hour = 1; hour <= 23; ++hour) {
    const char label[] = {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':', '0', '0'};
    // Hour 1 overwrites cells 10 to 14, with the colon on 12. The label has no closing zero, so
    // its length is passed.
    line.replace(static_cast<std::size_t>(kSlotsPerHour * hour - 2), sizeof label, label, sizeof label);
  }
  return line;
}

DayGrid::DayGrid(const AreaCollection& areas) {
  for (const auto& area : areas) {
    numbers_.push_back(area->number);
    names_.push_back(area->name);
    symbols_.push_back(area->symbol == 0 ? ' ' : area->symbol);  // an area without a symbol paints blanks
  }
  rows_.resize(numbers_.size());
  for (auto& row : rows_) row.fill(' ');
}

bool DayGrid::Fill(AppointmentStore& store, JulianDay day) {
  // Set before painting, because Follow ignores appointments of any other day.
  day_ = day;
  for (auto& row : rows_) row.fill(' ');
  AppointmentSet set;
  if (!store.QueryByDate(&set, day, day)) return false;
  for (const auto& appointment : set) Follow(*appointment, true);
  return true;
}

int DayGrid::RowOf(int area) const {
  const auto found = std::find(numbers_.begin(), numbers_.end(), area);
  return found == numbers_.end() ? -1 : static_cast<int>(found - numbers_.begin());
}

bool DayGrid::Follow(const Appointment& appointment, bool stored) {
  const AppointmentRecord& r = appointment.record;
  const int row = RowOf(r.area_id);
  if (r.date != day_ || r.start_time < 0 || row < 0) return false;
  int first = 0, end = 0;
  SlotsOf(appointment, &first, &end);
  auto& cells = rows_[static_cast<std::size_t>(row)];
  // Clearing blanks the slots whoever painted them, so a moved appointment's old slots must be
  // cleared before its new ones are painted.
  std::fill(cells.begin() + first, cells.begin() + end, stored ? symbols_[static_cast<std::size_t>(row)] : ' ');
  return true;
}

std::optional<Appointment> AppointmentAtCell(AppointmentStore& store, const AreaCollection& areas, int area,
                                             JulianDay day, int minute) {
  AppointmentSet set;
  if (!store.QueryByArea(&set, area, day, day)) return std::nullopt;
  // The timed appointments of an area never overlap: the last one starting at or before the
  // minute is the only one that can cover it.
  const Appointment* covering = nullptr;
  // Depends on the set being ordered by start time, as each match replaces the one before.
  for (const auto& appointment : set) {
    const AppointmentRecord& r = appointment->record;
    if (r.start_time >= 0 && r.start_time <= minute) covering = appointment.get();
  }
  // The end is exclusive: start 540 with duration 30 covers minute 569 but not 570.
  if (covering != nullptr && minute < covering->record.start_time + covering->record.duration) return *covering;
  Appointment fresh = NewAppointment(day, areas);
  const Area* chosen = FindByNumber(areas, area);
  fresh.record.area_id = static_cast<std::int16_t>(area);
  fresh.record.start_time = static_cast<std::int16_t>(minute);
  // For an unknown area the department and duration stay as NewAppointment set them.
  if (chosen != nullptr) {
    fresh.record.department_id = chosen->department_number;
    fresh.record.duration = chosen->normal_duration;
  }
  return fresh;
}
