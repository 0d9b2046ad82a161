// Packing: PLAN.TER is moved aside, made anew with only its live records (in their old order,
// so they get the numbers 1, 2, 3 …), and the indexes are rebuilt. Until the copy is made nothing
// changes; after that a failure leaves the copy on disk and says so.
#include <algorithm>
#include <vector>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/files/file_helpers.h"
#include "planner/appointments/appointment_file.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace {

constexpr auto kNotNeeded = "\x03Packen nicht erforderlich!"_cp;
constexpr auto kBackupQuestion = "\x03Haben Sie die Datensicherung durchgeführt\r\x03(SICHERN.BAT aufgerufen)?"_cp;
constexpr auto kFailure =
    "\x03Irgendwas ist schief gelaufen. Sie sollten jetzt die Sicherungsdisketten aus dem Schrank holen!"_cp;

constexpr int kPackRecordsPerRead = 1024;

void ShowFailure() { MessageBox(kFailure, kMfError | kMfOkButton); }

}  // namespace

// Appends the live records of the first `record_count` records of `copy_path` to the new, empty
// PLAN.TER (closed), in their order and many at a time.
bool AppointmentFile::CopyLiveRecords(const std::string& copy_path, std::int32_t record_count) {
  os::BlockFile copy, packed;
  if (!Retry(copy_path, [&] { return copy.Open(copy_path, kAppointmentRecordLength, true); }) ||
      !Retry(data_path_, [&] { return packed.Open(data_path_, kAppointmentRecordLength); })) {
    return false;
  }
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kPackRecordsPerRead) * kAppointmentRecordLength);
  std::vector<std::uint8_t> live(chunk.size());
  std::int32_t next = 1;  // the next record number of the packed file
  for (std::int32_t first = 1; first <= record_count; first += kPackRecordsPerRead) {
    const int count = std::min(kPackRecordsPerRead, record_count - first + 1);
    if (!Retry(copy_path, [&] { return ReadBlocks(copy, first, count, chunk.data()); })) return false;
    int live_count = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* record = chunk.data() + i * kAppointmentRecordLength;
      if (DecodeRecord(record).free_mark != 0) continue;
      std::copy(record, record + kAppointmentRecordLength, live.data() + live_count++ * kAppointmentRecordLength);
    }
    if (!Retry(data_path_, [&] { return WriteBlocks(packed, next, live_count, live.data()); })) return false;
    next += live_count;
  }
  return Retry(data_path_, [&] { return packed.Close(); });
}

void AppointmentFile::Pack(const std::function<void()>& close_views) {
  if (data_.RecordSlots() - 1 == data_.LiveRecords()) {
    MessageBox(kNotNeeded, kMfWarning | kMfOkButton);
    return;
  }
  if (MessageBox(kBackupQuestion, kMfInformation | kMfYesButton | kMfNoButton) != kCmYes) return;
  if (close_views) close_views();
  if (!CloseIndexes()) return;
  // The copy goes beside PLAN.TER (the unique file is only wanted for its name).
  std::string copy_path;
  if (os::CreateUniqueFile(directory_, &copy_path) != os::kOk) return;
  os::EraseFile(copy_path);
  const std::int32_t record_count = data_.RecordSlots() - 1;
  if (!CloseData()) return;
  // The old file itself becomes the copy (a rename within the directory).
  if (!MoveFile(data_path_, copy_path)) {
    OpenData();
    return;
  }

  indexes_in_step_ = false;
  if (!Retry(data_path_, [this] { return data_.Create(data_path_, kAppointmentRecordLength); }) || !CloseData() ||
      !CopyLiveRecords(copy_path, record_count)) {
    ShowFailure();
    return;
  }
  if (!OpenData()) {
    ShowFailure();
    return;
  }
  // New index files with the keys of the new numbers, made as after an unclean end.
  if (!RebuildIndexes()) {
    ShowFailure();
    return;
  }
  os::EraseFile(copy_path);
}

void PackAppointmentFile(AppointmentFile& file, const std::function<void()>& close_views) { file.Pack(close_views); }
