// The commands on the lines of an appointment list, apart from the screen: which lines a command
// treats, and deleting, moving, copying, marking and collecting them for the planning.
//
// The commands only store: a list window changes its lines through the broadcasts of every store
// (so a command walks record numbers collected first, never the lines it is changing).
#pragma once

#include <cstdint>
#include <vector>

#include "planner/store/appointment_store.h"

// The record numbers of the line set, in list order: the marked lines if any line is marked,
// else the `focused` line; none for an empty list.
std::vector<std::int32_t> LineSet(const AppointmentSet& set, int focused);

// Deletes the appointments of `records` that are still lines of `set`; stops at the first store
// that fails (false).
bool DeleteLines(AppointmentStore& store, const AppointmentSet& set, const std::vector<std::int32_t>& records);
// Gives the appointments of `records` the date `date` (copy: stores unmarked copies under it and
// leaves them as they were); stops at the first store that fails (false).
bool RedateLines(AppointmentStore& store, const AppointmentSet& set, const std::vector<std::int32_t>& records,
                 JulianDay date, bool copy);
// Sets or clears the mark of every line.
void SetAllMarks(AppointmentSet* set, bool marked);
// The record numbers of the lines (only the marked ones with `marked_only`) that carry a
// recurrence to plan, in list order.
std::vector<std::int32_t> PlannableLines(const AppointmentSet& set, bool marked_only);
