// The calendar commands of the "Kalender" menu that open screens: the calendar window (103),
// the information (104), the date calculation (105) and the editors (107-110). Each first lets
// the user choose the calendar when several are loaded. The "~N~eues Datum" command (106) is
// taken by a focused calendar window itself.
#pragma once

#include <cstdint>

#include "planner/calendar/ui/calendar_list.h"
#include "planner/ui/planner_window.h"

// What the calendar screens need from the application; everything referred to must outlive it.
struct CalendarScreens {
  tui::Program& program;
  CalendarList& calendars;
  WindowList& windows;
  JulianDay calculation_from = 0;  // the one "Vom" date of every date calculation; 0: none yet
};

// Carries out `command` when it is one of the calendar screen commands; false otherwise.
bool CalendarScreenCommand(CalendarScreens& screens, std::uint16_t command);

// True when `view` is a calendar window (command 106 is enabled while one is focused).
bool IsCalendarWindow(const tui::View* view);
