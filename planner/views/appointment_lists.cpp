/*
 * Turns a choice of period and group into a filled set of appointments and into the texts shown
 * for it. PeriodOf and ChosenGroup supply the dates and the number that FillList queries with;
 * afterwards the set itself carries its filter, which NextPeriod, ReadListAgain and BelongsInList
 * read back to step, reload or test it. Search lists are filled through FillSearchList instead.
 * Nothing is kept between calls, so the caller holds the compiled pattern and the title.
 */
#include "planner/views/appointment_lists.h"

#include <algorithm>
#include <cstdint>

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "planner/appointments/text_search.h"
#include "planner/organisation/organisation.h"
#include "planner/recurrence/recurrence_description.h"
#include "planner/recurrence/recurrence_rule.h"

using namespace text_literals;

namespace {

constexpr JulianDay kAllDatesLast = 2147483647;
constexpr int kWeekDays = 7;
constexpr std::size_t kMaxMonthName = 20;
constexpr std::size_t kMaxSearchTitle = 20;
constexpr std::size_t kCutSearchTitle = 17;
constexpr std::size_t kDepartmentColumn = 10;

// The remainder 0-6 is compared with the calendar's second_day, so both must number the weekdays
// alike.
int WeekdayOf(JulianDay day) { return static_cast<int>(day % 7); }

// The week of `date` ends on the calendar's second weekend day.
ListPeriod WeekOf(const HolidayCalendar& calendar, JulianDay date) {
  const int last_weekday = calendar.GetWeekend().second_day;
  // Steps forward at most six days, provided second_day is 0-6; any other value would keep the
  // loop from ending. With second_day 6, day 10 (remainder 3) runs to 13, and the week is 7 to 13.
  JulianDay end = date;
  while (WeekdayOf(end) != last_weekday) ++end;
  return {end - (kWeekDays - 1), end};
}

ListPeriod MonthOf(const HolidayCalendar& calendar, JulianDay date) {
  int day = 0, month = 0, year = 0;
  calendar.JulianToDate(date, &day, &month, &year);
  const JulianDay first = calendar.DateToJulian(1, month, year);
  return {first, first + calendar.DaysInMonth(month, year) - 1};
}

}  // namespace

std::optional<ListPeriod> PeriodOf(const HolidayCalendar& calendar, JulianDay date, int kind) {
  if (kind == kPeriodAll) return ListPeriod{0, kAllDatesLast};
  // Today replaces the date before the week or month is worked out, since both helpers need a day
  // the calendar can convert.
  if (!calendar.IsJulianDayValid(date)) date = calendar.TodayJulian();
  ListPeriod period{date, date};
  if (kind == kPeriodWeek) period = WeekOf(calendar, date);
  if (kind == kPeriodMonth) period = MonthOf(calendar, date);
  // A valid date is not enough: a week or month at the edge of the calendar's range can begin or
  // end outside it.
  if (!calendar.IsJulianDayValid(period.first) || !calendar.IsJulianDayValid(period.last)) {
    MessageBox("Kalendarium für gewählten Zeitraum ungültig!"_cp, kMfError | kMfOkButton);
    return std::nullopt;
  }
  return period;
}

std::string PeriodText(const HolidayCalendar& calendar, const ListPeriod& period, int kind) {
  int day = 0, month = 0, year = 0;
  if (kind != kPeriodAll) calendar.JulianToDate(period.first, &day, &month, &year);
  switch (kind) {
    case kPeriodDay: return "Tag (" + calendar.DateText(period.first) + ")";
    case kPeriodWeek: return std::to_string(calendar.WeekNumber(day, month, year)) + ". Woche";
    case kPeriodMonth: return calendar.MonthName(month).substr(0, kMaxMonthName);
    default: return "Gesamt";
  }
}

std::optional<ListPeriod> NextPeriod(const HolidayCalendar& calendar, const AppointmentSet& set, bool forward) {
  // A list of every date stays as it is. A set without an end (a search list) ends on the largest
  // number, whose next day is no number: every date past the calendar's range counts as today.
  if (set.period_kind == kPeriodAll) return PeriodOf(calendar, set.date_from, kPeriodAll);
  // Summed in 64 bits, because date_to may already be the largest 32-bit number. From a week 7 to
  // 13, forward asks for day 14 and back for day 6.
  const std::int64_t next = forward ? std::int64_t{set.date_to} + 1 : std::int64_t{set.date_from} - 1;
  // Clamped to one day outside the range, so the value fits JulianDay and PeriodOf still sees it
  // as not covered.
  const auto date = static_cast<JulianDay>(
      std::clamp<std::int64_t>(next, CalendarSystem::kFirstJulianDay - 1, CalendarSystem::kLastJulianDay + 1));
  return PeriodOf(calendar, date, set.period_kind);
}

bool ChosenGroup(const DepartmentCollection& departments, const AreaCollection& areas, int group_kind, int line,
                 int* number, std::string* name) {
  const OrganisationItem* item = nullptr;
  if (group_kind == kGroupDepartment && line >= 0 && line < departments.Count()) item = departments.At(line);
  if (group_kind == kGroupArea && line >= 0 && line < areas.Count()) item = areas.At(line);
  // Needs no line of a name list, so it must return before the check for a missing item below.
  if (group_kind == kGroupAll) {
    *number = 0;
    *name = "Gesamt";
    return true;
  }
  if (item == nullptr) {
    const std::string text = group_kind == kGroupDepartment ? "\x03Keine Abteilung ausgewählt!"_cp.str()
                                                            : "\x03Kein Bereich ausgewählt!"_cp.str();
    MessageBox(text, kMfError | kMfOkButton);
    return false;
  }
  *number = item->number;
  *name = item->name;
  return true;
}

// Every query kind other than department or area, a search list's included, counts as all.
GroupKind GroupOf(const AppointmentSet& set) {
  if (set.query_kind == QueryKind::kDepartment) return kGroupDepartment;
  if (set.query_kind == QueryKind::kArea) return kGroupArea;
  return kGroupAll;
}

int GroupNumberOf(const AppointmentSet& set) {
  switch (GroupOf(set)) {
    case kGroupDepartment: return set.department_from;
    case kGroupArea: return set.area_from;
    default: return 0;
  }
}

bool FillList(AppointmentStore& store, AppointmentSet* set, int group_kind, int number, const ListPeriod& period) {
  set->FreeAll();
  switch (group_kind) {
    case kGroupDepartment: return store.QueryByDepartment(set, number, period.first, period.last);
    case kGroupArea: return store.QueryByArea(set, number, period.first, period.last);
    default: return store.QueryByDate(set, period.first, period.last);
  }
}

bool FillSearchList(AppointmentStore& store, std::string_view text, bool ignore_case, AppointmentSet* set) {
  const bool complete = store.SearchText(CompilePattern(text, ignore_case), ignore_case, set);
  // A list of all dates and all areas, whatever the search left in the set.
  set->period_kind = kPeriodAll;
  set->query_kind = QueryKind::kDate;
  return complete;
}

bool ReadListAgain(AppointmentStore& store, AppointmentSet* set, std::string_view pattern, bool ignore_case) {
  std::vector<std::int32_t> marked;
  // Marks are remembered by record number, since freeing the set destroys the lines and the new
  // read builds others.
  for (const auto& line : *set) {
    if (line->marked) marked.push_back(line->record_number);
  }
  bool complete = false;
  if (pattern.empty()) {
    // The group, number and dates are read from the set before the call, so FillList can empty it
    // without losing them.
    complete = FillList(store, set, GroupOf(*set), GroupNumberOf(*set), {set->date_from, set->date_to});
  } else {
    const QueryKind query_kind = set->query_kind;
    set->FreeAll();
    complete = store.SearchText(pattern, ignore_case, set);
    set->query_kind = query_kind;  // a search list stays one of all dates and areas
  }
  // Runs even after an incomplete read, so the lines that did arrive keep their marks; records no
  // longer found are passed over.
  for (const std::int32_t record_number : marked) {
    if (Appointment* line = FindInSet(*set, record_number)) line->marked = true;
  }
  return complete;
}

std::string ListTitle(std::string_view period_text, std::string_view group_text) {
  return std::string(period_text) + " - " + std::string(group_text);
}

std::string SearchTitle(std::string_view text) {
  std::string shown(text);
  // A text of 25 characters shows as 17 plus the three dots, 20 in all, so the cut form is no
  // longer than the limit.
  if (shown.size() > kMaxSearchTitle) shown = shown.substr(0, kCutSearchTitle) + "...";
  return "Gesamt - \"" + shown + "\"";
}

std::string SteppedTitle(std::string_view period_text, std::string_view old_title) {
  // Only the first " - " splits the title, so a group name containing another stays whole: "2.
  // Woche - A - B" stepped to "3. Woche" becomes "3. Woche - A - B".
  const std::size_t dash = old_title.find(" - ");
  return std::string(period_text) + std::string(dash == std::string_view::npos ? "" : old_title.substr(dash));
}

bool BelongsInList(const AppointmentSet& set, std::string_view pattern, bool ignore_case,
                   const Appointment& appointment) {
  const AppointmentRecord& r = appointment.record;
  return r.date >= set.date_from && r.date <= set.date_to && r.department_id >= set.department_from &&
         r.department_id <= set.department_to && r.area_id >= set.area_from && r.area_id <= set.area_to &&
         MatchPattern(r.text, pattern, ignore_case);
}

std::string ListLine(const LineNames& names, const AppointmentSet& set, const Appointment& appointment, int text_offset,
                     int width) {
  const AppointmentRecord& r = appointment.record;
  std::string line = names.calendar.DateText(r.date) + ", ";
  // An untimed appointment gets five blanks so that the mark keeps its column: 11 characters of
  // date, 2 of separator and 5 of time put it at 18, or 19 behind the indent.
  line += r.start_time >= 0 ? TimeText(r.start_time) : std::string(5, ' ');
  line += appointment.marked ? '\xFB' : ' ';
  if (set.query_kind != QueryKind::kArea) {
    line += AreaSymbolOf(names.areas, r.area_id);
    line += ' ';
  }
  if (set.query_kind != QueryKind::kDepartment) {
    // Cut to 10 and padded to 11, so at least one blank parts the name from the text.
    std::string name = NameOfNumber(names.departments, r.department_id).substr(0, kDepartmentColumn);
    name.resize(kDepartmentColumn + 1, ' ');
    line += name;
  }
  const std::size_t offset = static_cast<std::size_t>(std::max(0, text_offset));
  // An offset at or past the end adds nothing; substr would throw for one beyond the text.
  if (offset < r.text.size()) line += r.text.substr(offset, static_cast<std::size_t>(std::max(0, width)));
  if (static_cast<int>(line.size()) > width) line.resize(static_cast<std::size_t>(std::max(0, width)));
  return line;
}

std::string InfoRecurrenceRow(const HolidayCalendar* calendar, const Appointment& appointment) {
  std::string row = "Wiedervorlage:";
  row.resize(15, ' ');
  return row + "~" + RecurrenceDescription(RecurrenceRule(appointment.record.recurrence), calendar) + "~";
}

std::string InfoDurationRow(const HolidayCalendar* calendar, const Appointment& appointment) {
  std::string duration = std::to_string(appointment.record.duration);
  // Right-aligned to four places, so 30 gets two blanks in front; longer numbers are left whole.
  if (duration.size() < 4) duration.insert(0, 4 - duration.size(), ' ');
  std::string row = "Dauer:~" + duration + "~ min";
  if (calendar != nullptr && calendar->IsJulianDayValid(appointment.record.date)) {
    row += "  " + calendar->WeekdayNameOf(appointment.record.date).substr(0, 10) + "~";
  }
  return row;
}
