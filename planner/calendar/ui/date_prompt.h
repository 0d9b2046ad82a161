// The date prompt: how every screen of the planner asks for a date.
//
//   const JulianDay date = PromptDate(program, calendars.ActiveCalendar(), "Planen bis wann?");
//   if (date != 0) PlanUntil(date);
//
// PromptDate shows a month view of the calendar in a dialog, AskNewDate the box for a typed date.
// Both move the calendar's CurrentDate, also when the user cancels afterwards, and every window
// of that calendar follows.
#pragma once

#include <string_view>

#include "planner/calendar/holiday_calendar.h"
#include "platform/tui/program.h"

// A modal dialog of 33 × 20 titled `title` with a month view of `calendar` (the active calendar),
// its navigation line, "O~k~" and "~Z~urück". Returns the calendar's CurrentDate on OK, 0 on
// cancel; without a calendar (nullptr) "Kein Kalender geladen!" and 0.
JulianDay PromptDate(tui::Program& program, HolidayCalendar* calendar, std::string_view title);

// True when a calendar is loaded (`calendar`, the active one, is not nullptr); otherwise shows
// "Kein Kalender geladen!". For the commands that need the active calendar.
bool CheckCalendarLoaded(const HolidayCalendar* calendar);

// The input box "Datum eingeben" with "~N~eues Datum", preset with CurrentDate ("5.3.1992"). A
// date typed there becomes CurrentDate (true); a wrong one is reported ("Ungültiges Datum!") and
// changes nothing, as does cancel (false).
bool AskNewDate(tui::Program& program, HolidayCalendar& calendar);
