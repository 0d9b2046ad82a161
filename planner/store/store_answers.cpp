/*
 * Sorts appointments by an index key and evaluates the sorted result. ConflictAmong and
 * BookedAmong rely on the order that SortByIndex gives with AreaKey, and both recognise the wanted
 * appointment by its record number, so that it does not stand in its own way.
 */
#include "planner/store/store_answers.h"

#include <algorithm>

void SortByIndex(std::vector<Appointment>* appointments, IndexKeyFn key) {
  // Each key is built once, and positions are sorted instead of appointments. The comparison reads
  // record numbers from the source, so the appointments may be moved out only after the sort.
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
    // The key must be fresh before the set receives the copy and orders it.
    copy->RefreshSortKey();
    set->Insert(std::move(copy));
  }
}

int ConflictAmong(const Appointment& wanted_appointment, std::span<const Appointment> area_day, int* longest_duration) {
  const AppointmentRecord& wanted = wanted_appointment.record;
  AppointmentRecord probe = wanted;
  probe.department_id = 0;  // the first possible key at the wanted time
  const std::string key = AreaKey(probe);
  const auto is_self = [&](std::size_t i) { return area_day[i].record_number == wanted_appointment.record_number; };
  // The first entry at or behind the wanted time, as the index's seek finds it.
  std::size_t next = 0;
  while (next < area_day.size() && AreaKey(area_day[next].record) < key) ++next;

  // `before` is one past the earlier neighbour, so 0 means none. With A, the wanted one itself, B
  // and next = 1, the second check raises next to 2, leaving A and B as neighbours.
  std::size_t before = next;
  if (before > 0 && is_self(before - 1)) --before;
  if (next < area_day.size() && is_self(next)) ++next;
  return JudgeNeighbours(wanted, before > 0 ? &area_day[before - 1].record : nullptr,
                         next < area_day.size() ? &area_day[next].record : nullptr, longest_duration);
}

std::vector<AppointmentRecord> BookedAmong(const Appointment& wanted, std::span<const Appointment> area_week) {
  std::vector<AppointmentRecord> booked;
  for (const Appointment& appointment : area_week) {
    // Entries without a time occupy no period, so they must not block a slot.
    if (appointment.record_number != wanted.record_number && appointment.record.start_time != kNoTime) {
      booked.push_back(appointment.record);
    }
  }
  return booked;
}
