// The working hours of the settings, apart from the rest of them (which hold the printer setup),
// so that the appointment logic can use them without printing.
#pragma once

#include <array>
#include <cstdint>

// Minutes: weekday start, end; Saturday start, end; Sunday/holiday start, end.
using WorkingHours = std::array<std::int16_t, 6>;
inline constexpr WorkingHours kDefaultWorkingHours = {480, 1080, 480, 720, 0, 0};

// The kind of day whose working hours apply.
enum class DayKind { kWorkingDay, kFirstWeekendDay, kNonWorkingDay };
struct WorkingTime {
  int start;  // minutes
  int end;
};

// A non-working day takes the Sunday/holiday hours, the calendar's first weekend day the
// Saturday hours, every other day the weekday hours.
inline WorkingTime WorkingHoursOf(const WorkingHours& hours, DayKind kind) {
  const int pair = kind == DayKind::kNonWorkingDay ? 2 : kind == DayKind::kFirstWeekendDay ? 1 : 0;
  return {hours[2 * pair], hours[2 * pair + 1]};
}
