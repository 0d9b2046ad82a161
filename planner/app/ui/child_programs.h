// The two commands that hand the terminal to another program while the planner waits:
// "Betriebss~y~stem" starts the user's shell, "~D~okumentation" starts Quorvel, which formats
// the manual and compiles the help file anew. The screen is handed back to the terminal before
// and restored afterwards; the help file is closed while Quorvel rewrites it.
#pragma once

#include <functional>

#include "planner/help/ui/help_viewer.h"
#include "platform/tui/program.h"

// Runs the shell; afterwards "COMMAND.COM nicht gefunden!" when it could not be found.
void ShellCommand(tui::Program& program);

// Runs quorvel (with "A" when the screen has 25 lines) after closing the help window and the
// help file; `reopen_help` opens the help file again afterwards. Exit codes other than 0 give
// "Fehler bei der Formatierung!".
void DocumentationCommand(tui::Program& program, HelpViewer& viewer, help::HelpLibrary& library, bool small_font,
                          const std::function<void()>& reopen_help);
