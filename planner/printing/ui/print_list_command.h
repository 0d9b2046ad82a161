// Printing the focused list window (command 152): the printer setup, then the list through the
// print output to the chosen port.
#pragma once

#include "planner/calendar/calendar_system.h"
#include "planner/printing/print_list.h"
#include "planner/settings/settings_edits.h"
#include "platform/tui/program.h"

// What a window offers to be printed. The list windows implement it; the application enables
// command 152 while the focused window is one.
class PrintableList {
 public:
  virtual ~PrintableList() = default;
  // The list as it stands: its scope, period and appointments in list order.
  virtual PrintedList ListToPrint() const = 0;
};

// The names a printed list takes from a calendar (kept by reference) and the organisation.
class PlannerListNames : public ListNames {
 public:
  explicit PlannerListNames(const CalendarSystem& calendar) : calendar_(calendar) {}
  std::string DayText(std::int32_t day) const override;
  std::string DepartmentName(int number) const override;
  std::string AreaName(int number) const override;
  char AreaSymbol(int number) const override;

 private:
  const CalendarSystem& calendar_;
};

// Runs the printer setup and, on "~D~rucken", prints `list` with the loaded driver codes and
// the print options of this run. A port that cannot be opened or written shows the file-error
// question; retry prints the whole list again. A file port typed in the setup is taken relative to
// `start_directory`, the directory the planner was started in.
void PrintListCommand(tui::Program& program, const PrintableList& list, const ListNames& names,
                      const SettingsStore& store, const std::string& start_directory);
