// The planner program.
#include <iostream>

#include "planner/app/banner.h"
#include "planner/app/ui/planner_application.h"
#include "platform/os/system.h"
#include "platform/tui/curses_backend.h"

int main() {
  WriteBanner(std::cout);
  if (!CheckSystemVersion(os::SystemMajorVersion(), std::cout)) return 0;
  tui::CursesBackend terminal;
  PlannerApplication application(terminal);
  // Without its appointment file or its default calendar the planner cannot work; what failed
  // has said why.
  if (application.Ready() && application.LoadDefaultCalendar()) application.Run();
  return 0;
}
