#include "planner/printing/print_list.h"

#include "common/text.h"

namespace {

// Continuation lines of an appointment with a date or time stand this far right of the margin.
constexpr int kPrefixIndent = 10;

void PrintHeading(const PrintedList& list, const ListNames& names, PrintOutput* output) {
  output->BoldOn();
  if (list.single_day) {
    output->WideOn();
    output->TallOn();
    output->WriteText(names.DayText(list.first_day));
    output->WideOff();
    output->TallOff();
    output->EndLine();
  }
  if (list.scope != ListScope::kAllAreas) {
    output->WriteText(list.scope == ListScope::kDepartment ? names.DepartmentName(list.number)
                                                           : names.AreaName(list.number));
    output->EndLine();
  }
  output->BoldOff();
  output->NewLine();
}

// The date (in lists over several days) and the time of an appointment, ending with a blank;
// empty for an all-day appointment of a one-day list.
std::string Prefix(const PrintedAppointment& appointment, bool multi_day, const ListNames& names) {
  std::string prefix = multi_day ? names.DayText(appointment.date) : std::string();
  if (appointment.start != kNoTime) {
    if (!prefix.empty()) prefix += ", ";
    prefix += TimeText(appointment.start) + " - " + TimeText(appointment.start + appointment.duration);
  }
  if (!prefix.empty()) prefix += ' ';  // also after a date alone, so it never runs into the text
  return prefix;
}

}  // namespace

void PrintList(const PrintedList& list, const PrintOptions& options, const ListNames& names, PrintOutput* output) {
  output->OpenOutput();
  const bool multi_day = !list.single_day;
  const bool print_department = options.print_department && list.scope != ListScope::kDepartment;
  const bool print_area = options.area_mode != AreaPrintMode::kNone && list.scope != ListScope::kArea;
  const bool area_names = print_area && options.area_mode == AreaPrintMode::kNames;

  if (!(multi_day && list.scope == ListScope::kAllAreas)) PrintHeading(list, names, output);
  if (output->OutputOk()) {
    for (const PrintedAppointment& appointment : list.appointments) {
      const std::string prefix = Prefix(appointment, multi_day, names);
      if (!prefix.empty()) {
        output->WriteText(prefix);
        output->Indent(kPrefixIndent);
        output->AdjustColumn(-kPrefixIndent);
      }
      if (print_department) {
        output->WriteText(names.DepartmentName(appointment.department));
        if (area_names) {
          output->EndLine();
        } else {
          output->WriteText(" ");
        }
      }
      if (print_area) {
        output->WriteText(area_names ? names.AreaName(appointment.area)
                                     : std::string(1, names.AreaSymbol(appointment.area)));
        output->EndLine();
      }
      output->WriteText(appointment.text);
      if (!prefix.empty()) output->Indent(-kPrefixIndent);
      output->EndLine();
      output->NewLine();
    }
  }
  output->CloseOutput();
}
