/*
 * Turns appointments into instants and keeps track of which reminders are still to be given. A
 * caller sets lead time and areas with Configure, fills the schedule with Replace and keeps it
 * current with Stored and Removed; TakeDue then hands out what is due, and NextDue tells how long
 * to wait. The schedule compares instants that Stored computes once for each appointment it holds.
 * The starts already reminded of are kept apart from the watched appointments, so reading
 * everything again does not repeat a reminder.
 */
#include "planner/reminders/reminder_schedule.h"

#include <algorithm>

#include "common/text.h"

namespace {

constexpr JulianDay kJulianDayOf1970 = 2440588;  // 1 January 1970

}  // namespace

std::time_t LocalInstant(JulianDay day, int minute) {
  // mktime counts the days on from 1 January 1970 itself; -1 lets it find summer time.
  std::tm local{};
  local.tm_year = 70;
  // Day 2440619 gives 32, which mktime turns into 1 February 1970.
  local.tm_mday = 1 + (day - kJulianDayOf1970);
  local.tm_hour = minute / 60;
  local.tm_min = minute % 60;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

JulianDay LocalDay(std::time_t instant) {
  std::tm local{};
  ::localtime_r(&instant, &local);
  std::tm midnight{};
  midnight.tm_year = local.tm_year;
  midnight.tm_mon = local.tm_mon;
  midnight.tm_mday = local.tm_mday;
  midnight.tm_hour = 12;  // noon of the day in UTC counts whole days whatever the zone's offset
  // Noon of 2 January 1970 is 129600 seconds; 129600 / 86400 drops the half day and gives 1, so
  // the result is 2440589.
  return kJulianDayOf1970 + static_cast<JulianDay>(timegm(&midnight) / 86400);
}

std::string ReminderLine(const AppointmentRecord& record, const AreaCollection& areas, JulianDay today) {
  std::string line;
  if (record.date != today) {
    std::tm local{};
    // Noon is far from both ends of the day, so going to an instant and back cannot land on a
    // neighbouring date.
    const std::time_t noon = LocalInstant(record.date, 12 * 60);
    ::localtime_r(&noon, &local);
    line = std::to_string(local.tm_mday) + "." + std::to_string(local.tm_mon + 1) + ". ";
  }
  return line + TimeText(record.start_time) + " " + NameOfNumber(areas, record.area_id) + " " + record.text;
}

std::vector<int> WatchedAreaNumbers(const std::vector<std::string>& names, const AreaCollection& areas) {
  std::vector<int> numbers;
  const auto add_every = [&](const auto& same) {
    bool any = false;
    for (const auto& area : areas) {
      if (!same(area->name)) continue;
      numbers.push_back(area->number);
      any = true;
    }
    return any;
  };
  for (const std::string& name : names) {
    // With areas "Labor" and "LABOR", the name "Labor" takes the first alone, while "labor"
    // matches neither exactly and takes both. A name that fits no area adds nothing. Two names for
    // one area add its number twice, which the set in ReminderSchedule::Configure folds into one.
    if (add_every([&](const std::string& candidate) { return candidate == name; })) continue;
    const std::string upper = UpperCaseText(name);
    add_every([&](const std::string& candidate) { return UpperCaseText(candidate) == upper; });
  }
  return numbers;
}

std::vector<AppointmentRecord> UpcomingAppointments(const std::vector<Appointment>& all, const std::vector<int>& areas,
                                                    std::time_t now, std::size_t count) {
  const JulianDay today = LocalDay(now);
  std::vector<const Appointment*> candidates;
  for (const Appointment& appointment : all) {
    const AppointmentRecord& record = appointment.record;
    // Past days go by their date alone, without a conversion; earlier starts of today still pass
    // here and drop out in the last loop.
    if (record.start_time == kNoTime || record.date < today) continue;
    if (areas.empty() || std::find(areas.begin(), areas.end(), record.area_id) != areas.end()) {
      candidates.push_back(&appointment);
    }
  }
  // The instant of a start never falls as its wall-clock time rises, so the wall-clock order is
  // the order of the starts; only the few first need their instant.
  const auto earlier = [](const Appointment* a, const Appointment* b) {
    return std::tie(a->record.date, a->record.start_time, a->record_number) <
           std::tie(b->record.date, b->record.start_time, b->record_number);
  };
  std::sort(candidates.begin(), candidates.end(), earlier);
  std::vector<AppointmentRecord> upcoming;
  for (const Appointment* appointment : candidates) {
    // Tested before the push, so a count of 0 gives an empty list.
    if (upcoming.size() == count) break;
    if (LocalInstant(appointment->record.date, appointment->record.start_time) > now) {
      upcoming.push_back(appointment->record);
    }
  }
  return upcoming;
}

void ReminderSchedule::Configure(int lead_minutes, std::vector<int> areas) {
  lead_minutes_ = lead_minutes;
  areas_ = std::set<int>(areas.begin(), areas.end());
  // Only removes: appointments of a newly watched area come in with the next Replace or Stored, so
  // the caller has to read again after a change of areas.
  std::erase_if(watched_, [this](const auto& entry) { return !Takes(entry.second.record); });
}

bool ReminderSchedule::Watches(int area) const { return areas_.contains(area); }

bool ReminderSchedule::Takes(const AppointmentRecord& record) const {
  return record.start_time != kNoTime && Watches(record.area_id);
}

void ReminderSchedule::Replace(const std::vector<Appointment>& appointments) {
  watched_.clear();
  for (const Appointment& appointment : appointments) Stored(appointment);
}

void ReminderSchedule::Stored(const Appointment& appointment) {
  // The record may be held from an earlier state, before it lost its time or moved to an unwatched
  // area, so it is erased and not just skipped.
  if (!Takes(appointment.record)) {
    watched_.erase(appointment.record_number);
    return;
  }
  const AppointmentRecord& record = appointment.record;
  watched_[appointment.record_number] = {record, LocalInstant(record.date, record.start_time)};
}

void ReminderSchedule::Removed(const Appointment& appointment) { watched_.erase(appointment.record_number); }

std::vector<AppointmentRecord> ReminderSchedule::TakeDue(std::time_t now) {
  // Sorts by start, since watched_ runs by record number; equal starts keep the record number
  // order.
  std::multimap<std::time_t, AppointmentRecord> due;
  for (const auto& [record_number, watched] : watched_) {
    // With a lead of 10 minutes and a start at 10:00 this holds from 09:50:00 to 09:59:59; from
    // 10:00:00 on the reminder is no longer given.
    const bool in_lead = watched.start - std::time_t{lead_minutes_} * 60 <= now && now < watched.start;
    // The insert both asks and marks, so it must stay behind in_lead: otherwise a reminder not yet
    // due would count as given.
    if (in_lead && given_.insert(GivenFor(record_number, watched.record)).second) {
      due.emplace(watched.start, watched.record);
    }
  }
  std::vector<AppointmentRecord> records;
  for (auto& [start, record] : due) records.push_back(std::move(record));
  return records;
}

std::optional<AppointmentRecord> ReminderSchedule::Next(std::time_t now) const {
  const Watched* next = nullptr;
  for (const auto& [record_number, watched] : watched_) {
    // Strictly less keeps the lowest record number among equal starts, as the map runs in
    // ascending order. Appointments already reminded of count here too.
    if (watched.start > now && (next == nullptr || watched.start < next->start)) next = &watched;
  }
  if (next == nullptr) return std::nullopt;
  return next->record;
}

std::optional<std::time_t> ReminderSchedule::NextDue(std::time_t now) const {
  std::optional<std::time_t> next;
  for (const auto& [record_number, watched] : watched_) {
    if (watched.start <= now || given_.contains(GivenFor(record_number, watched.record))) continue;
    // A lead time that has already begun yields now, not a moment in the past. RunReminderLoop
    // calls TakeDue with the same now first, so what remains for its wait lies later.
    const std::time_t due = std::max(now, watched.start - std::time_t{lead_minutes_} * 60);
    if (!next || due < *next) next = due;
  }
  return next;
}
