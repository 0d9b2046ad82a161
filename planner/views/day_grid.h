// The day overview apart from the screen: the working time of a day as slots, the occupancy of
// every area's 5-minute slots on that day, the ruler line with the hour labels, and what the cell
// action of a slot works on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planner/calendar/holiday_calendar.h"
#include "planner/settings/working_hours.h"
#include "planner/store/appointment_store.h"

inline constexpr int kSlotsPerDay = 288;  // 5-minute slots; slot s covers minutes 5s to 5s+4
inline constexpr int kSlotMinutes = 5;
inline constexpr int kSlotsPerHour = 12;

// The working time of a day as slots FirstSlot <= s <= EndSlot; a day without working time
// (start equal to end) is shown whole: 0 to 288.
struct SlotRange {
  int first = 0;
  int end = kSlotsPerDay;
  bool operator==(const SlotRange&) const = default;
};
SlotRange WorkingSlots(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar);

// The ruler's prepared line of 289 cells: for each hour h from 1 to 23 "hh:00" from cell 12h - 2,
// so that the colon stands over the hour's first slot.
std::string RulerLine();

// The slots of one day: a row of 288 cells per area in the order of the areas, each blank when
// free or the symbol of the area that occupies it.
class DayGrid {
 public:
  // Rows for `areas` as they are now (their numbers and symbols are taken at once).
  explicit DayGrid(const AreaCollection& areas);

  // Clears the rows and paints the timed appointments of `day`; false (the rows stay clear) when
  // the query was given up.
  bool Fill(AppointmentStore& store, JulianDay day);
  // Paints (stored) or clears the slots of `appointment` when it is a timed appointment of the
  // grid's day and of an area with a row; true when it changed something to paint.
  bool Follow(const Appointment& appointment, bool stored);

  JulianDay Day() const { return day_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The cell of `row` at `slot`: a blank when free. Inline: drawing reads every cell.
  char At(int row, int slot) const {
    if (row < 0 || row >= RowCount() || slot < 0 || slot >= kSlotsPerDay) return ' ';
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)];
  }
  const std::string& AreaName(int row) const { return names_[static_cast<std::size_t>(row)]; }
  std::int16_t AreaNumber(int row) const { return numbers_[static_cast<std::size_t>(row)]; }

 private:
  int RowOf(int area) const;

  JulianDay day_ = 0;
  std::vector<std::array<char, kSlotsPerDay>> rows_;
  std::vector<std::int16_t> numbers_;  // the area of each row
  std::vector<std::string> names_;
  std::vector<char> symbols_;
};

// The appointment the cell action works on for area `area` of `areas` at minute `minute` of
// `day`: the one that starts there or covers it, else a new one with the area, its department
// and its normal duration. Nothing when the appointment file could not be read.
std::optional<Appointment> AppointmentAtCell(AppointmentStore& store, const AreaCollection& areas, int area,
                                             JulianDay day, int minute);
