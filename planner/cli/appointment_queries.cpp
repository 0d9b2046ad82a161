/*
 * Turns the commands' questions into AppointmentStore queries and copies what comes back out of
 * the AppointmentSet, so callers get appointments of their own. The store's success flag is passed
 * on unchanged, and the two list queries fill their vector even when it is false. Names are
 * compared and lines built in code page 437; AppointmentLine converts to UTF-8 as its last step.
 */
#include "planner/cli/appointment_queries.h"

#include "common/cp437.h"
#include "common/text.h"
#include "planner/appointments/text_search.h"

namespace {

std::vector<Appointment> Copies(const AppointmentSet& set) {
  std::vector<Appointment> copies;
  for (int i = 0; i < set.Count(); ++i) copies.push_back(*set.At(i));
  return copies;
}

}  // namespace

bool AppointmentsInPeriod(AppointmentStore& store, const PeriodQuery& query, std::vector<Appointment>* found) {
  AppointmentSet set;
  bool complete = false;
  // The area wins over the department here. With area 3 and department 2 the store narrows the
  // period to area 3, and the loop below then drops the appointments of other departments.
  if (query.area) {
    complete = store.QueryByArea(&set, *query.area, query.from, query.to);
  } else if (query.department) {
    complete = store.QueryByDepartment(&set, *query.department, query.from, query.to);
  } else {
    complete = store.QueryByDate(&set, query.from, query.to);
  }
  found->clear();
  for (Appointment& appointment : Copies(set)) {
    if (!query.department || appointment.record.department_id == *query.department) {
      found->push_back(std::move(appointment));
    }
  }
  return complete;
}

bool AppointmentsMatching(AppointmentStore& store, std::string_view typed_pattern, bool match_case,
                          std::vector<Appointment>* found) {
  AppointmentSet set;
  // The pattern and the search get the same ignore-case flag; if they differed, a folded pattern
  // could meet unfolded text.
  const bool complete = store.SearchText(CompilePattern(typed_pattern, !match_case), !match_case, &set);
  *found = Copies(set);
  return complete;
}

bool FreeSlotsOfArea(AppointmentStore& store, int area, JulianDay day, int duration,
                     const WorkingHoursFn& working_hours, std::vector<FreeSlot>* slots) {
  Appointment wanted;
  wanted.record.area_id = static_cast<std::int16_t>(area);
  wanted.record.date = day;
  wanted.record.duration = static_cast<std::int16_t>(duration);
  return store.FindFreeSlots(wanted, working_hours, slots);
}

template <typename Item>
std::optional<int> NumberOfName(const OrganisationList<Item>& list, std::string_view name) {
  // An exact match anywhere in the list beats an earlier entry that differs in letter case: with
  // "RAUM" before "Raum", the name "Raum" finds the second.
  const Item* item = list.FirstThat([&](const Item& candidate) { return candidate.name == name; });
  if (item == nullptr) {
    const std::string upper = UpperCaseText(name);
    item = list.FirstThat([&](const Item& candidate) { return UpperCaseText(candidate.name) == upper; });
  }
  return item != nullptr ? std::optional<int>(item->number) : std::nullopt;
}

// The template's body is in a source file, so its item types are instantiated here; a further type
// needs its own line or its callers do not link.
template std::optional<int> NumberOfName(const OrganisationList<Department>&, std::string_view);
template std::optional<int> NumberOfName(const OrganisationList<Area>&, std::string_view);

std::string AppointmentLine(const AppointmentRecord& record, const CalendarSystem& calendar,
                            const DepartmentCollection& departments, const AreaCollection& areas) {
  std::string line = calendar.WeekdayNameOf(record.date).substr(0, 2) + "., " + calendar.DateText(record.date);
  if (record.start_time != kNoTime) {
    line += ", " + TimeText(record.start_time) + " - " + TimeText(record.start_time + record.duration);
  }
  line += "  " + NameOfNumber(departments, record.department_id) + " / " + NameOfNumber(areas, record.area_id) + "  " +
          record.text;
  return cp437::ToUtf8(line);
}
