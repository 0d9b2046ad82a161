// Printing an appointment list: a heading, then each appointment with its date and time prefix,
// its department and area, and its text, an empty line between appointments.
//
// The list arrives as plain values so that printing needs neither the appointment file nor the
// calendar; names and date texts come through ListNames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/printing/print_output.h"
#include "planner/printing/printer_setup.h"

// One appointment as the printed list needs it.
struct PrintedAppointment {
  std::int32_t date = 0;  // Julian day
  int start = -1;         // minutes since midnight, -1 for an all-day appointment
  int duration = 0;       // minutes
  std::string text;       // code page 437
  int department = 0;     // number
  int area = 0;           // number
};

// Which appointments the list shows.
enum class ListScope { kAllAreas, kDepartment, kArea };

struct PrintedList {
  ListScope scope = ListScope::kAllAreas;
  int number = 0;          // the department's or area's number for those scopes
  bool single_day = true;  // the list's period is one day
  std::int32_t first_day = 0;
  std::vector<PrintedAppointment> appointments;  // in list order
};

// Texts the printed list takes from the calendar and the organisation.
class ListNames {
 public:
  virtual ~ListNames() = default;
  // "Mo., 16.12. 2026": the weekday's first two letters, "., " and the date text.
  virtual std::string DayText(std::int32_t day) const = 0;
  virtual std::string DepartmentName(int number) const = 0;
  virtual std::string AreaName(int number) const = 0;
  virtual char AreaSymbol(int number) const = 0;
};

// Prints `list` through a freshly opened `output` and closes it.
void PrintList(const PrintedList& list, const PrintOptions& options, const ListNames& names, PrintOutput* output);
