/*
 * Works on list lines by record number: LineSet or PlannableLines picks the records, and the
 * delete and redate commands store changed copies of them. The numbers stay usable if the set is
 * read again in between, as each is looked up afresh.
 */
#include "planner/views/list_commands.h"

#include "planner/recurrence/planning.h"

namespace {

// Stores a changed copy of each line of `records` still in `set`; false at the first failure.
template <typename Change>
bool StoreChangedLines(AppointmentStore& store, const AppointmentSet& set, const std::vector<std::int32_t>& records,
                       Change change) {
  for (const std::int32_t record : records) {
    const Appointment* line = FindInSet(set, record);
    if (line == nullptr) continue;
    // The change is made to a copy, not to the set's own line. A failed store ends the loop with
    // earlier lines already stored.
    Appointment working = *line;
    change(&working);
    if (!store.StoreAppointment(&working)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::int32_t> LineSet(const AppointmentSet& set, int focused) {
  std::vector<std::int32_t> records;
  for (const auto& line : set) {
    if (line->marked) records.push_back(line->record_number);
  }
  // The focused line counts only when nothing is marked.
  if (records.empty() && focused >= 0 && focused < set.Count()) records.push_back(set.At(focused)->record_number);
  return records;
}

bool DeleteLines(AppointmentStore& store, const AppointmentSet& set, const std::vector<std::int32_t>& records) {
  return StoreChangedLines(store, set, records, [](Appointment* a) { a->delete_on_store = true; });
}

bool RedateLines(AppointmentStore& store, const AppointmentSet& set, const std::vector<std::int32_t>& records,
                 JulianDay date, bool copy) {
  return StoreChangedLines(store, set, records, [&](Appointment* a) {
    // Without its number the copy no longer refers to the original's record.
    if (copy) a->record_number = 0;
    a->marked = false;
    a->record.date = date;
  });
}

void SetAllMarks(AppointmentSet* set, bool marked) {
  for (const auto& line : *set) line->marked = marked;
}

std::vector<std::int32_t> PlannableLines(const AppointmentSet& set, bool marked_only) {
  std::vector<std::int32_t> records;
  for (const auto& line : set) {
    // There is no fallback to the focused line here, so the result can be empty.
    if ((line->marked || !marked_only) && IsPlannable(*line)) records.push_back(line->record_number);
  }
  return records;
}
