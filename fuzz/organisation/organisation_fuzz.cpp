// Arbitrary bytes as PLAN.ABT and as PLAN.BER: reading never fails in a way that leaves a list
// unusable. Whatever loads has a capacity within its bounds and writes out again as a file that
// reads back to the same list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/silent_prompter.h"
#include "planner/organisation/organisation.h"

namespace {

template <typename List>
void CheckList(const List& list) {
  if (list.Count() > kMaxCollectionCapacity || list.Capacity() < list.Count() ||
      list.Capacity() > kMaxCollectionCapacity) {
    std::abort();
  }
  for (const auto& item : list) {
    if (item == nullptr || item->name.size() > 255) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  DepartmentCollection departments;
  DecodeDepartments(bytes, "PLAN.ABT", &departments);
  CheckList(departments);
  const std::string department_image = EncodeDepartments(departments);
  DepartmentCollection departments_again;
  if (!DecodeDepartments(department_image, "PLAN.ABT", &departments_again) ||
      EncodeDepartments(departments_again) != department_image) {
    std::abort();
  }

  AreaCollection areas;
  DecodeAreas(bytes, "PLAN.BER", &areas);
  CheckList(areas);
  const std::string area_image = EncodeAreas(areas);
  AreaCollection areas_again;
  if (!DecodeAreas(area_image, "PLAN.BER", &areas_again) || EncodeAreas(areas_again) != area_image) std::abort();
  NextFreeNumber(areas);
  return 0;
}
