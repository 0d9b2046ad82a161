// The German one-line description of a recurrence rule, as the appointment dialog and the views
// show it: "Jeden 3. Tag (exakt)  5 Mal", "Alle 2 Wochen Montag. (Wt. danach)   ∞" …
#pragma once

#include <string>

#include "planner/recurrence/recurrence_rule.h"

class HolidayCalendar;

// The description of `rule`, at most 255 characters (code page 437). `calendar` is the active
// calendar: it gives the weekday names, the holiday names and the dates of holiday rules; nullptr
// (none loaded) gives the fallbacks ("Tag0", "5. Tag" …).
std::string RecurrenceDescription(const RecurrenceRule& rule, const HolidayCalendar* calendar);
