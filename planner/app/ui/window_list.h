// The "Fenster-Liste" dialog over the open planner windows (planner/ui/planner_window.h), and
// the closing of the appointment views.
#pragma once

#include "planner/ui/planner_window.h"
#include "platform/tui/program.h"

// The "Fenster-Liste" dialog: OK brings the chosen window to the front, "~L~öschen" (or Del)
// closes it, "~Z~urück" does nothing.
void WindowListCommand(tui::Program& program, const WindowList& list);

// Closes every list window and day overview.
void CloseAppointmentViews(const WindowList& list);
