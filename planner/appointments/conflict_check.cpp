// The conflict check of a store and the candidate search of the free-slot search: both walk the
// area index around the wanted time.
#include "planner/appointments/appointment_file.h"

#include <algorithm>
#include "planner/calendar/holiday_calendar.h"
#include "planner/settings/working_hours.h"

namespace {

// The area index key of `area` on `date` at `start`, department 0: the first possible key there.
std::string AreaTimeKey(std::int16_t area, JulianDay date, std::int16_t start) {
  std::string key;
  AppendKey16(&key, area);
  AppendKey32(&key, date);
  AppendKey16(&key, start);
  AppendKey16(&key, 0);
  return key;
}

bool HasTime(const std::string& area_key) {
  return area_key.size() >= 8 && !(area_key[6] == '\xFF' && area_key[7] == '\xFF');
}

DayKind KindOfDay(JulianDay day, const HolidayCalendar& calendar) {
  if (calendar.IsNonWorkingJulianDay(day)) return DayKind::kNonWorkingDay;
  if (day % 7 == calendar.GetWeekend().first_day) return DayKind::kFirstWeekendDay;
  return DayKind::kWorkingDay;
}

}  // namespace

int WorkdayStart(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar) {
  return WorkingHoursOf(hours, KindOfDay(day, calendar)).start;
}

int WorkdayEnd(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar) {
  return WorkingHoursOf(hours, KindOfDay(day, calendar)).end;
}

WorkingHoursFn CalendarWorkingHours(const WorkingHours& hours, const HolidayCalendar& calendar) {
  return [&hours, &calendar](JulianDay day, int* start, int* end) {
    *start = WorkdayStart(day, hours, calendar);
    *end = WorkdayEnd(day, hours, calendar);
  };
}

int JudgeNeighbours(const AppointmentRecord& wanted, const AppointmentRecord* before, const AppointmentRecord* after,
                    int* longest_duration) {
  // The appointment before must end by the wanted start.
  if (before != nullptr && before->date == wanted.date && before->area_id == wanted.area_id &&
      before->start_time != kNoTime && wanted.start_time - before->start_time < before->duration) {
    return kConflictTaken;
  }
  // The appointment after must start at or after the wanted end. What the index puts behind the
  // wanted time but starts before it is no following neighbour and blocks nothing: a start before
  // midnight (from a file made elsewhere), which the index orders behind every time of the day,
  // or a record that no longer matches its trusted index entry.
  if (after == nullptr || after->date != wanted.date || after->start_time == kNoTime ||
      after->start_time < wanted.start_time || after->area_id != wanted.area_id) {
    return kConflictFree;
  }
  if (after->start_time == wanted.start_time) return kConflictTaken;
  if (after->start_time - wanted.start_time >= wanted.duration) return kConflictFree;
  *longest_duration = after->start_time - wanted.start_time;
  return kConflictDuration;
}

// Only the two neighbours in the area index are looked at: since every timed appointment passed
// this check, the timed appointments of an area never overlap, and the neighbours suffice.
int AppointmentFile::CheckConflict(const Appointment& appointment, int* longest_duration) {
  const AppointmentRecord& wanted = appointment.record;
  const std::string key = AreaTimeKey(wanted.area_id, wanted.date, wanted.start_time);
  std::int32_t record = 0;
  std::string found_key;
  bool found = false;
  Appointment before, after;
  bool have_before = false;

  // The appointment before the wanted time, skipping the appointment itself.
  if (!Seek(kAreaIndex, key, &record, &found_key, &found) || !Step(kAreaIndex, false, &record, &found_key, &found)) {
    return kConflictFileError;
  }
  if (found && record == appointment.record_number && !Step(kAreaIndex, false, &record, &found_key, &found)) {
    return kConflictFileError;
  }
  if (found) {
    if (!ReadRecordAt(record, &before)) return kConflictFileError;
    have_before = true;
  }

  // The appointment at or after it, likewise.
  if (!Seek(kAreaIndex, key, &record, &found_key, &found)) return kConflictFileError;
  if (found && record == appointment.record_number && !Step(kAreaIndex, true, &record, &found_key, &found)) {
    return kConflictFileError;
  }
  if (found && !ReadRecordAt(record, &after)) return kConflictFileError;
  return JudgeNeighbours(wanted, have_before ? &before.record : nullptr, found ? &after.record : nullptr,
                         longest_duration);
}

namespace {

// The last day of the search from `date`: six days on, but never past the calendar's end.
JulianDay LastSearchDay(JulianDay date) { return std::min(date + 6, CalendarSystem::kLastJulianDay); }

}  // namespace

// Collects the timed appointments of the area in the week from the wanted date (the index order
// is the time order) and walks them with FreeSlotsAmong.
bool AppointmentFile::FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                                    std::vector<FreeSlot>* slots) {
  slots->clear();
  const AppointmentRecord& wanted = appointment.record;
  const JulianDay last_day = LastSearchDay(wanted.date);
  std::int32_t record = 0;
  std::string key;
  bool found = false;
  const std::string area_prefix = AreaTimeKey(wanted.area_id, 0, 0).substr(0, 2);
  std::string low = area_prefix;
  AppendKey32(&low, wanted.date);
  AppendKey32(&low, 0);
  if (!Seek(kAreaIndex, low, &record, &key, &found)) return false;
  std::vector<AppointmentRecord> booked;
  Appointment next;
  for (; found && key.compare(0, 2, area_prefix) == 0;) {
    // The appointment itself and appointments without a time never block.
    if (record != appointment.record_number && HasTime(key)) {
      if (!ReadRecordAt(record, &next)) return false;
      if (next.record.date > last_day) break;
      booked.push_back(next.record);
    }
    if (!Step(kAreaIndex, true, &record, &key, &found)) return false;
  }
  *slots = FreeSlotsAmong(wanted, booked, working_hours);
  return true;
}

// Walks the booked appointments in time order and offers the working time between them. `time`
// is the earliest free minute of `day`.
std::vector<FreeSlot> FreeSlotsAmong(const AppointmentRecord& wanted, std::span<const AppointmentRecord> booked,
                                     const WorkingHoursFn& working_hours) {
  std::vector<FreeSlot> slots;
  const int duration = wanted.duration;
  const JulianDay last_day = LastSearchDay(wanted.date);
  JulianDay day = wanted.date;
  int start = 0, end = 0;
  working_hours(day, &start, &end);
  int time = start;
  for (std::size_t i = 0;; ++i) {
    const bool have_next = i < booked.size();
    const JulianDay next_day = have_next ? booked[i].date : last_day + 1;
    // Whole days up to the next appointment's day.
    while (day < next_day && day <= last_day) {
      working_hours(day, &start, &end);
      if (time < end && end - time >= duration) slots.push_back({day, time, end - time - duration});
      ++day;
      working_hours(day, &start, &end);
      time = start;
    }
    if (!have_next) break;
    const AppointmentRecord& next = booked[i];
    const int next_start = next.start_time;
    if (day <= last_day) {
      working_hours(day, &start, &end);
      if (next_start > end) {
        // The rest of the day is offered only when it is longer than the duration.
        if (end - time > duration) slots.push_back({day, time, end - time - duration});
      } else if (time < next_start && next_start - time >= duration) {
        slots.push_back({day, time, next_start - time - duration});
      }
    }
    if (next_start + next.duration > time) time = next_start + next.duration;
    if (day > last_day) break;
  }
  return slots;
}
