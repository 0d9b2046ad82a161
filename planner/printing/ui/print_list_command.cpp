#include "planner/printing/ui/print_list_command.h"

#include "common/prompter.h"
#include "planner/organisation/organisation.h"
#include "planner/printing/ui/printer_setup_dialog.h"

std::string PlannerListNames::DayText(std::int32_t day) const {
  return calendar_.WeekdayNameOf(day).substr(0, 2) + "., " + calendar_.DateText(day);
}

std::string PlannerListNames::DepartmentName(int number) const { return NameOfNumber(TheDepartments(), number); }

std::string PlannerListNames::AreaName(int number) const { return NameOfNumber(TheAreas(), number); }

char PlannerListNames::AreaSymbol(int number) const { return AreaSymbolOf(number); }

void PrintListCommand(tui::Program& program, const PrintableList& list, const ListNames& names,
                      const SettingsStore& store, const std::string& start_directory) {
  if (!RunPrinterSetup(program, store, &ThePrinterDriver(), &ThePrintOptions(), start_directory)) return;
  const PrintedList printed = list.ListToPrint();
  for (;;) {
    PrintOutput output(store.settings->printer, ThePrinterDriver());
    PrintList(printed, ThePrintOptions(), names, &output);
    if (output.OutputOk()) return;
    if (FileErrorDialog(output.Status(), store.settings->printer.port) != kRetry) return;
  }
}
