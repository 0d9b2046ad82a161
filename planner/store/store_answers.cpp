#include "planner/store/store_answers.h"

#include <algorithm>

void SortByIndex(std::vector<Appointment>* appointments, IndexKeyFn key) {
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(appointments->size());
  for (std::size_t i = 0; i < appointments->size(); ++i) order.emplace_back(key((*appointments)[i].record), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return (*appointments)[a.second].record_number < (*appointments)[b.second].record_number;
  });
  std::vector<Appointment> sorted;
  sorted.reserve(appointments->size());
  for (const auto& entry : order) sorted.push_back(std::move((*appointments)[entry.second]));
  *appointments = std::move(sorted);
}

void InsertAll(const std::vector<Appointment>& appointments, AppointmentSet* set) {
  for (const Appointment& appointment : appointments) {
    auto copy = std::make_unique<Appointment>(appointment);
    copy->RefreshSortKey();
    set->Insert(std::move(copy));
  }
}

int ConflictAmong(const Appointment& wanted_appointment, std::span<const Appointment> area_day,
                  int* longest_duration) {
  const AppointmentRecord& wanted = wanted_appointment.record;
  AppointmentRecord probe = wanted;
  probe.department_id = 0;  // the first possible key at the wanted time
  const std::string key = AreaKey(probe);
  const auto is_self = [&](std::size_t i) { return area_day[i].record_number == wanted_appointment.record_number; };
  // The first entry at or behind the wanted time, as the index's seek finds it.
  std::size_t next = 0;
  while (next < area_day.size() && AreaKey(area_day[next].record) < key) ++next;

  // The appointment before: it must end by the wanted start.
  std::size_t before = next;
  if (before > 0 && is_self(before - 1)) --before;
  if (before > 0) {
    const AppointmentRecord& other = area_day[before - 1].record;
    if (other.date == wanted.date && other.area_id == wanted.area_id && other.start_time != kNoTime &&
        wanted.start_time - other.start_time < other.duration) {
      return kConflictTaken;
    }
  }

  // The appointment after: it must start at or after the wanted end.
  if (next < area_day.size() && is_self(next)) ++next;
  if (next >= area_day.size()) return kConflictFree;
  const AppointmentRecord& after = area_day[next].record;
  if (after.date != wanted.date || after.start_time == kNoTime || after.start_time < wanted.start_time ||
      after.area_id != wanted.area_id) {
    return kConflictFree;
  }
  if (after.start_time == wanted.start_time) return kConflictTaken;
  if (after.start_time - wanted.start_time >= wanted.duration) return kConflictFree;
  *longest_duration = after.start_time - wanted.start_time;
  return kConflictDuration;
}

std::vector<AppointmentRecord> BookedAmong(const Appointment& wanted, std::span<const Appointment> area_week) {
  std::vector<AppointmentRecord> booked;
  for (const Appointment& appointment : area_week) {
    if (appointment.record_number != wanted.record_number && appointment.record.start_time != kNoTime) {
      booked.push_back(appointment.record);
    }
  }
  return booked;
}
