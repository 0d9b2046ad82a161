// Packing: a copy of PLAN.TER with only its live records (in their old order, so they get the
// numbers 1, 2, 3 …) is written beside it and replaces it in one rename; the indexes are built
// from the keys gathered while copying, as the copy is written and goes to the disk. Until the
// rename PLAN.TER is untouched; a kill at any moment leaves a complete PLAN.TER, old or new, and
// the marker of the set makes the next start rebuild the indexes.
#include <algorithm>
#include <vector>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/appointments/appointment_file.h"
#include "platform/os/file.h"

using namespace text_literals;

namespace {

constexpr auto kNotNeeded = "\x03Packen nicht erforderlich!"_cp;
constexpr auto kBackupQuestion = "\x03Haben Sie die Datensicherung durchgeführt\r\x03(SICHERN.BAT aufgerufen)?"_cp;
constexpr auto kFailure =
    "\x03Irgendwas ist schief gelaufen. Sie sollten jetzt die Sicherungsdisketten aus dem Schrank holen!"_cp;

constexpr int kPackRecordsPerRead = 1024;

void ShowFailure() { MessageBox(kFailure, kMfError | kMfOkButton); }

}  // namespace

bool AppointmentFile::WritePackedFile(const std::string& path, std::int32_t record_count, RecordKeys* keys) {
  if (!CreateEmptyDataFile(path)) return false;
  os::BlockFile old_file, packed;
  if (!Retry(data_path_, [&] { return old_file.Open(data_path_, kAppointmentRecordLength, true); }) ||
      !Retry(path, [&] { return packed.Open(path, kAppointmentRecordLength); })) {
    return false;
  }
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kPackRecordsPerRead) * kAppointmentRecordLength);
  std::vector<std::uint8_t> live(chunk.size());
  std::int32_t next = 1;  // the next record number of the packed file
  AppointmentRecord decoded;
  for (std::int32_t first = 1; first <= record_count; first += kPackRecordsPerRead) {
    const int count = std::min(kPackRecordsPerRead, record_count - first + 1);
    if (!Retry(data_path_, [&] { return old_file.ReadBlocksAt(first, count, chunk.data()); })) return false;
    int live_count = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* record = chunk.data() + i * kAppointmentRecordLength;
      DecodeRecord(record, &decoded);
      if (decoded.free_mark != 0) continue;
      keys->Add(next + live_count, decoded);
      std::copy(record, record + kAppointmentRecordLength, live.data() + live_count++ * kAppointmentRecordLength);
    }
    keys->Publish();
    if (!Retry(path, [&] { return packed.WriteBlocksAt(next, live_count, live.data()); })) return false;
    next += live_count;
  }
  keys->Finish();  // every key is there: the workers may finish while the copy goes to the disk
  return Retry(path, [&] { return packed.Close(); });
}

void AppointmentFile::Pack(const std::function<void()>& close_views) {
  if (data_.RecordSlots() - 1 == data_.LiveRecords()) {
    MessageBox(kNotNeeded, kMfWarning | kMfOkButton);
    return;
  }
  if (MessageBox(kBackupQuestion, kMfInformation | kMfYesButton | kMfNoButton) != kCmYes) return;
  if (close_views) close_views();
  const std::int32_t record_count = data_.RecordSlots() - 1;
  if (!CloseIndexes() || !MarkInUse() || !CloseData()) return;
  // The indexes are built from the keys as the copy gathers them (it need not be read again),
  // while this thread writes the copy, brings it to the disk and renames it over PLAN.TER. A copy
  // that cannot be written or put in place leaves PLAN.TER as it was, and its indexes are rebuilt;
  // the file-error question has said why. Once PLAN.TER is replaced, even when its new name could
  // not be synced, the indexes are those of the copy.
  RecordKeys keys(record_count);
  bool replaced = false;
  const auto write = [&](const std::string& path) { return WritePackedFile(path, record_count, &keys); };
  const bool built = BuildIndexes(keys, [&] { return ReplaceDataFile(write, &replaced) || replaced; });
  if (!OpenData() || (!indexes_in_step_ && !(replaced ? built : RebuildIndexes()))) ShowFailure();
}

void PackAppointmentFile(AppointmentFile& file, const std::function<void()>& close_views) { file.Pack(close_views); }
