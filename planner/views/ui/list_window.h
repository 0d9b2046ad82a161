// The list window: the appointments of a period and group (F3) or of a text search (F7) as
// lines sorted by date and time, an info panel about the focused one above them. It follows
// every change of the appointment file (and reads its lines again when changes were missed),
// steps its period with Tab and Shift+Tab, and takes the commands on its lines (114 to 120, 150,
// 151, 160 to 163); command 152 prints it.
#pragma once

#include <memory>
#include <string>

#include "planner/printing/ui/print_list_command.h"
#include "planner/views/ui/view_screens.h"

class AppointmentListWindow : public PlannerWindow, public PrintableList {
 public:
  // A window on `bounds` over `set` (owned from now on); `pattern` is the compiled search
  // pattern of a search list, empty for a period list.
  AppointmentListWindow(const ViewScreens& screens, const tui::Rect& bounds, std::string title,
                        std::unique_ptr<AppointmentSet> set, std::string pattern, bool ignore_case);
  bool IsAppointmentView() const override { return true; }
  std::string_view Palette() const override;
  PrintedList ListToPrint() const override;
  // Whether the period commands apply (not a list of all dates).
  bool HasPeriod() const;

 private:
  class Lines;
  class InfoPanel;
  Lines* lines_;
};

// Opens a list window on the desktop.
void OpenListWindow(const ViewScreens& screens, std::string title, std::unique_ptr<AppointmentSet> set,
                    std::string pattern = {}, bool ignore_case = false);

// Switches the commands of the views by the window `current` (the desktop's current view):
// those of a list window, those of a day overview, or none. For the application's idle time.
void SwitchViewCommands(tui::Program& program, const tui::View* current, const PlanningHooks& planning);
