// The appointment lists of the list windows, apart from the screen: the choices of the selection
// dialog (ListSettings), the period of a list and its texts, filling a list from the appointment
// file, whether a changed appointment belongs in a list, and the texts of a list's lines and of
// its info panel.
//
// Every date operation uses the active holiday calendar, which the caller passes in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "planner/calendar/holiday_calendar.h"
#include "planner/store/appointment_store.h"

// Kinds of the period of a list (AppointmentSet::period_kind).
enum PeriodKind : std::uint8_t { kPeriodDay = 0, kPeriodWeek = 1, kPeriodMonth = 2, kPeriodAll = 3 };
// Kinds of the group of a list: the appointments of one department, of one area or of all.
enum GroupKind : std::uint8_t { kGroupDepartment = 0, kGroupArea = 1, kGroupAll = 2 };

// The last choices of the selection dialog, kept for the run (not saved).
struct ListSettings {
  std::uint8_t group_kind = kGroupAll;
  std::int16_t line = 0;  // the chosen line of the name list
  std::uint8_t period_kind = kPeriodAll;
  JulianDay date = 0;  // 0: today
};

struct ListPeriod {
  JulianDay first = 0;
  JulianDay last = 2147483647;
  bool operator==(const ListPeriod&) const = default;
};

// The period of `kind` that contains `date` (a date the calendar does not cover is replaced by
// today first). No period, after "Kalendarium für gewählten Zeitraum ungültig!", when the
// calendar does not cover its first or last day.
std::optional<ListPeriod> PeriodOf(const HolidayCalendar& calendar, JulianDay date, int kind);
// "Tag ( 5. 1. 2026)", "2. Woche", the month's name, or "Gesamt".
std::string PeriodText(const HolidayCalendar& calendar, const ListPeriod& period, int kind);
// The period after (forward) or before the one of `set` (see PeriodOf); for a list of all dates
// that same period.
std::optional<ListPeriod> NextPeriod(const HolidayCalendar& calendar, const AppointmentSet& set, bool forward);

// The group of a new list: for a department or area list the one in line `line` of the name list
// (its number and name), else all areas ("Gesamt"). False, after a message, when the name list
// has no such line.
bool ChosenGroup(const DepartmentCollection& departments, const AreaCollection& areas, int group_kind, int line,
                 int* number, std::string* name);

// The group of a filled list and its department's or area's number (0 for all areas).
GroupKind GroupOf(const AppointmentSet& set);
int GroupNumberOf(const AppointmentSet& set);

// Empties `set` and fills it with the appointments of the group (`number` is the department's or
// area's number) in `period`; true when the query completed.
bool FillList(AppointmentStore& store, AppointmentSet* set, int group_kind, int number, const ListPeriod& period);
// Fills `set` with the appointments whose text matches the typed `text`, as a list of all dates
// and all areas; true when every record was read.
bool FillSearchList(AppointmentStore& store, std::string_view text, bool ignore_case, AppointmentSet* set);

// Reads a filled list again, when changes to it may have been missed: a search list (`pattern`,
// compiled, not empty) searches again, a period list queries its group and period again. The
// lines still there keep their marks. True when the read completed.
bool ReadListAgain(AppointmentStore& store, AppointmentSet* set, std::string_view pattern, bool ignore_case);

// The title of a list: period text, " - " and group text.
std::string ListTitle(std::string_view period_text, std::string_view group_text);
// The title of a search list: "Gesamt - " and the text in double quotes, cut to 17 characters and
// "..." when longer than 20.
std::string SearchTitle(std::string_view text);
// The title after a period step: `period_text` followed by `old_title` from its first " - " on.
std::string SteppedTitle(std::string_view period_text, std::string_view old_title);

// Whether the stored `appointment` belongs in `set`: its date, department and area within the
// set's filter, and the compiled `pattern` found in its text (the empty pattern matches all).
bool BelongsInList(const AppointmentSet& set, std::string_view pattern, bool ignore_case,
                   const Appointment& appointment);

// The column of the mark in the list view (the line text starts behind a one-column indent).
inline constexpr int kMarkColumn = 19;

// What the lines take their texts from; everything must outlive the use.
struct LineNames {
  const HolidayCalendar& calendar;
  const DepartmentCollection& departments;
  const AreaCollection& areas;
};

// The text of a line of `set` (after the list's one-column indent): date, time, mark, area
// symbol (unless an area list), department name (unless a department list) and the text from
// character `text_offset` on, the whole cut to `width`.
std::string ListLine(const LineNames& names, const AppointmentSet& set, const Appointment& appointment, int text_offset,
                     int width);
// The two rows of the info panel about `appointment`, with "~" switching to the highlight.
std::string InfoRecurrenceRow(const HolidayCalendar* calendar, const Appointment& appointment);
std::string InfoDurationRow(const HolidayCalendar* calendar, const Appointment& appointment);
