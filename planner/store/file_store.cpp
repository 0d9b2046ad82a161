/*
 * SearchText hands the open appointment file to CollectMatches, which fills the set.
 */
#include "planner/store/file_store.h"

#include "planner/appointments/text_search.h"

bool FileStore::SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  return CollectMatches(file_, pattern, ignore_case, set);
}
