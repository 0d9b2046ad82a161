// Opens arbitrary bytes as an appointment file set (PLAN.TER and its three index files) and uses
// it: the read-only scan, queries, the conflict check, the free-slot search, the text search, a store, a delete and
// the close. Nothing may crash or hang; a set that opens answers every query.
//
// Input: byte 0 says which files exist (bits 0-3: PLAN.TER, PLANDAT.IDX, PLANABT.IDX,
// PLANBER.IDX) and whether all four get the same time stamp (bit 4), so that the index files are
// trusted as they are (otherwise they are rebuilt, and the file must then be consistent after
// the store and the delete), and whether the marker of a set left open exists (bit 5, which also
// makes the indexes rebuilt); bytes 1-6 are the lengths of the three index files (16-bit,
// little-endian); then the index files, and the rest is PLAN.TER.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/memory_files.h"
#include "fuzz/silent_prompter.h"
#include "planner/appointments/text_search.h"
#include "planner/storage/index_file.h"
#include "planner/storage/record_file.h"
#include "platform/os/file.h"

namespace {

constexpr std::size_t kHeaderSize = 7;
const char* const kNames[] = {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"};

const std::string kDirectory = "set/";

void WriteFiles(const std::uint8_t* data, std::size_t size) {
  const int flags = data[0];
  std::string parts[4];
  std::size_t at = kHeaderSize;
  for (int i = 1; i < 4; ++i) {
    const std::size_t length = data[2 * i - 1] | data[2 * i] << 8;
    const std::size_t taken = std::min(length, size - at);
    parts[i].assign(reinterpret_cast<const char*>(data + at), taken);
    at += taken;
  }
  parts[0].assign(reinterpret_cast<const char*>(data + at), size - at);
  MemoryFiles().Clear();
  for (int i = 0; i < 4; ++i) {
    if (flags & (1 << i)) MemoryFiles().Put(kDirectory + kNames[i], parts[i]);
  }
  if (flags & 0x20) MemoryFiles().Put(kDirectory + "PLAN.TER.open~", "");
  // Either all four carry one time, or each its own, so that the indexes are rebuilt.
  for (int i = 0; i < 4; ++i) os::SetFileTime(kDirectory + kNames[i], timespec{1000000000 + (flags & 0x10 ? 0 : i), 0});
}

void Use(AppointmentFile& file) {
  AppointmentSet set;
  file.QueryByDate(&set, 0, 2147483647);
  file.QueryByArea(&set, 1, 0, 2147483647);
  file.QueryByDepartment(&set, 1, 0, 2147483647);
  Appointment wanted;
  wanted.record.area_id = 1;
  wanted.record.date = 2461046;
  wanted.record.start_time = 600;
  wanted.record.duration = 60;
  wanted.record.text = "Fuzz";
  int longest = 0;
  if (file.CheckConflict(wanted, &longest) == kConflictDuration && (longest <= 0 || longest >= 60)) std::abort();
  std::vector<FreeSlot> slots;
  file.FindFreeSlots(
      wanted, [](JulianDay, int* start, int* end) { *start = 480, *end = 1080; }, &slots);
  for (const FreeSlot& slot : slots) {
    if (slot.slot_date < wanted.record.date || slot.slot_date > wanted.record.date + 6 || slot.start_range < 0) {
      std::abort();
    }
  }
  CollectMatches(file, CompilePattern("F#z^", true), true, &set);
  if (file.StoreAppointment(&wanted)) {
    wanted.delete_on_store = true;
    file.StoreAppointment(&wanted);
  }
}

// Writes the files, reads them as the reading commands do, then opens the set and uses it.
void Run(const std::uint8_t* data, std::size_t size) {
  const ForgetFilesAtEnd forget;
  WriteFiles(data, size);
  // The reading commands' way in, before the open may rebuild anything.
  std::vector<Appointment> read_only;
  ReadLiveAppointments(kDirectory + "PLAN.TER", &read_only);
  auto file = OpenAppointmentFile(kDirectory);
  if (file == nullptr) return;
  file->SetConflictDialog([](Appointment*, int) { return true; });
  Use(*file);
  const bool rebuilt = !(data[0] & 0x10) || (data[0] & 0x20);
  if (rebuilt && !file->CheckConsistency().empty()) std::abort();
  file->Close(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  if (size < kHeaderSize || size > 200000) return 0;
  storage::InitPageCache();
  Run(data, size);
  storage::ForgetRetainedRecords();  // see the index file's fuzz target
  return 0;
}
