/*
 * Answers the queries of the command line by scanning a vector of appointments already in memory.
 * The period and text queries filter copies and then sort them with AppointmentOrder, so both list
 * their results alike. The search for free time only prepares its input here and leaves the work
 * to FreeSlotsAmong. Names and texts stay in code page 437 until AppointmentLine converts the
 * finished line.
 */
#include "planner/cli/appointment_queries.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/text.h"
#include "planner/appointments/text_search.h"

namespace {

void SortLikeLists(std::vector<Appointment>* appointments) {
  std::stable_sort(appointments->begin(), appointments->end(), AppointmentOrder());
}

}  // namespace

std::vector<Appointment> AppointmentsInPeriod(const std::vector<Appointment>& all, const PeriodQuery& query) {
  std::vector<Appointment> found;
  for (const Appointment& appointment : all) {
    const AppointmentRecord& record = appointment.record;
    // Both ends belong to the period, so from == to selects a single day.
    if (record.date < query.from || record.date > query.to) continue;
    if (query.department && record.department_id != *query.department) continue;
    if (query.area && record.area_id != *query.area) continue;
    found.push_back(appointment);
  }
  SortLikeLists(&found);
  return found;
}

std::vector<Appointment> AppointmentsMatching(const std::vector<Appointment>& all, std::string_view typed_pattern,
                                              bool match_case) {
  // The pattern is compiled once for all texts. CompilePattern and MatchPattern must get the same
  // case flag, or the compiled pattern would not suit the comparison.
  const std::string pattern = CompilePattern(typed_pattern, !match_case);
  std::vector<Appointment> found;
  for (const Appointment& appointment : all) {
    if (MatchPattern(appointment.record.text, pattern, !match_case)) found.push_back(appointment);
  }
  SortLikeLists(&found);
  return found;
}

std::vector<FreeSlot> FreeSlotsOfArea(const std::vector<Appointment>& all, int area, JulianDay day, int duration,
                                      const WorkingHoursFn& working_hours) {
  AppointmentRecord wanted;
  wanted.area_id = static_cast<std::int16_t>(area);
  wanted.date = day;
  wanted.duration = static_cast<std::int16_t>(duration);
  std::vector<const Appointment*> booked;
  for (const Appointment& appointment : all) {
    const AppointmentRecord& record = appointment.record;
    // Takes the seven days from day to day + 6. Appointments without a time are left out and so
    // block no slot.
    if (record.area_id == area && record.start_time != kNoTime && record.date >= day && record.date <= day + 6) {
      booked.push_back(&appointment);
    }
  }
  // The area index's order: date, time, department.
  std::stable_sort(booked.begin(), booked.end(),
                   [](const Appointment* a, const Appointment* b) { return AreaKey(a->record) < AreaKey(b->record); });
  // The sort worked on pointers into `all`; the records are copied only now, in their final order.
  std::vector<AppointmentRecord> records;
  for (const Appointment* appointment : booked) records.push_back(appointment->record);
  return FreeSlotsAmong(wanted, records, working_hours);
}

template <typename Item>
std::optional<int> NumberOfName(const OrganisationList<Item>& list, std::string_view name) {
  // The exact spelling is tried over the whole list first, so of two names that differ only in
  // case the one typed exactly is found, even if it comes second.
  const Item* item = list.FirstThat([&](const Item& candidate) { return candidate.name == name; });
  if (item == nullptr) {
    const std::string upper = UpperCaseText(name);
    item = list.FirstThat([&](const Item& candidate) { return UpperCaseText(candidate.name) == upper; });
  }
  return item != nullptr ? std::optional<int>(item->number) : std::nullopt;
}

// The template's body is in this source file, so other files can link only the instances named
// here. A further item type needs its own line.
template std::optional<int> NumberOfName(const OrganisationList<Department>&, std::string_view);
template std::optional<int> NumberOfName(const OrganisationList<Area>&, std::string_view);

std::string AppointmentLine(const AppointmentRecord& record, const CalendarSystem& calendar,
                            const DepartmentCollection& departments, const AreaCollection& areas) {
  // Cutting to two bytes gives two characters because the text is still in a code page with one
  // byte per character; after ToUtf8 it could split an umlaut.
  std::string line = calendar.WeekdayNameOf(record.date).substr(0, 2) + "., " + calendar.DateText(record.date);
  if (record.start_time != kNoTime) {
    // The end is start plus duration in minutes: 540 + 90 = 630 is printed as 10:30.
    line += ", " + TimeText(record.start_time) + " - " + TimeText(record.start_time + record.duration);
  }
  line += "  " + NameOfNumber(departments, record.department_id) + " / " + NameOfNumber(areas, record.area_id) +
          "  " + record.text;
  return cp437::ToUtf8(line);
}
