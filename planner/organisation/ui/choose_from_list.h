// The chooser of a department or an area ("Abteilung wählen", "Bereich wählen"): the names of the
// list in list order, the first one focused; the answer is the chosen record's number. Used
// wherever the user picks a department or an area (the area dialog, deleting with a replacement,
// the appointment dialog, the free-slot search).
#pragma once

#include <cstdint>

#include "planner/organisation/organisation.h"
#include "platform/tui/program.h"

// What the chooser returns when the user cancels or the list is empty.
inline constexpr std::int16_t kNothingChosen = kHighestOrganisationNumber;

// Shows the chooser for `departments` or `areas` (an empty list only shows "Liste ist leer!") and
// returns the Number of the record chosen with "O~k~", Enter or a double click, or kNothingChosen.
std::int16_t ChooseFromList(tui::Program& program, const DepartmentCollection& departments);
std::int16_t ChooseFromList(tui::Program& program, const AreaCollection& areas);
