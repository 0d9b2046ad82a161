// The answers of the file set's indexes, given over appointments in memory: the stores that do
// not walk PLAN.TER's indexes (the snapshot, the server) sort and check with these, so that they
// answer as the file set does.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "planner/appointments/appointment_file.h"

// The key of one of the three indexes (DateKey, DepartmentKey, AreaKey).
using IndexKeyFn = std::string (*)(const AppointmentRecord&);

// Sorts `appointments` as the index of `key` holds them: by key, equal keys by record number.
void SortByIndex(std::vector<Appointment>* appointments, IndexKeyFn key);

// Inserts copies of `appointments` (in index order) into `set`, which orders them for the views.
void InsertAll(const std::vector<Appointment>& appointments, AppointmentSet* set);

// The conflict check of AppointmentFile::CheckConflict for the timed `wanted`, given the
// appointments of its area on its day (timed or not, `wanted` itself among them or not) sorted
// by SortByIndex with AreaKey: its two neighbours in the area index decide (JudgeNeighbours). A ConflictResult;
// for kConflictDuration, *longest_duration is the longest duration that fits.
int ConflictAmong(const Appointment& wanted, std::span<const Appointment> area_day, int* longest_duration);

// The timed appointments of `area_week` (the appointments of `wanted`'s area in the week of the
// free-slot search, sorted by SortByIndex with AreaKey) other than `wanted` itself, as
// FreeSlotsAmong wants them.
std::vector<AppointmentRecord> BookedAmong(const Appointment& wanted, std::span<const Appointment> area_week);
