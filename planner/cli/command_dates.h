// Dates on the command line: as the planner reads a typed date ("16.12.2026", "16.12.",
// "5 März"), as ISO 8601 ("2026-12-16"), as days from today ("+3", "-1"), or as "heute",
// "morgen" and "gestern".
#pragma once

#include <optional>
#include <string_view>

#include "planner/calendar/calendar_system.h"

// The day `text` names, with missing parts taken from `today`; nullopt when it names none in
// 1582-2399. Shows nothing. The calendar's current date is left at `today`.
std::optional<JulianDay> ReadCommandDate(std::string_view text, JulianDay today, CalendarSystem& calendar);
