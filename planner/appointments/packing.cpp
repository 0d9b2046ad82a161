// Packing: PLAN.TER is copied aside, made anew with only its live records (in their old order,
// so they get the numbers 1, 2, 3 …), and the indexes are rebuilt. Until the copy is made nothing
// changes; after that a failure leaves the copy on disk and says so.
#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/app/file_helpers.h"
#include "planner/appointments/appointment_file.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace {

constexpr auto kNotNeeded = "\x03Packen nicht erforderlich!"_cp;
constexpr auto kBackupQuestion = "\x03Haben Sie die Datensicherung durchgeführt\r\x03(SICHERN.BAT aufgerufen)?"_cp;
constexpr auto kFailure =
    "\x03Irgendwas ist schief gelaufen. Sie sollten jetzt die Sicherungsdisketten aus dem Schrank holen!"_cp;

void ShowFailure() { MessageBox(kFailure, kMfError | kMfOkButton); }

}  // namespace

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
  if (!CopyFile(data_path_, copy_path)) {
    OpenData();
    return;
  }

  indexes_in_step_ = false;
  if (!Retry(data_path_, [this] { return data_.Create(data_path_, kAppointmentRecordLength); }) ||
      !CreateIndexes()) {
    ShowFailure();
    return;
  }
  os::BlockFile copy;
  if (!Retry(copy_path, [&] { return copy.Open(copy_path, kAppointmentRecordLength, true); })) {
    ShowFailure();
    return;
  }
  std::uint8_t bytes[kAppointmentRecordLength];
  for (std::int32_t number = 1; number <= record_count; ++number) {
    const bool read = Retry(copy_path, [&] {
      int transferred = 0;
      int status = copy.Seek(number);
      if (status == os::kOk) status = copy.Read(bytes, 1, &transferred);
      return status == os::kOk && transferred != 1 ? os::kReadError : status;
    });
    if (!read) {
      ShowFailure();
      return;
    }
    if (DecodeRecord(bytes).free_mark != 0) continue;
    std::int32_t new_number = 0;
    if (!Retry(data_path_, [&] { return data_.StoreNewRecord(&new_number, bytes); })) {
      ShowFailure();
      return;
    }
  }
  copy.Close();
  // The keys of the new numbers, built the same way as after an unclean end.
  if (!RebuildIndexes()) {
    ShowFailure();
    return;
  }
  os::EraseFile(copy_path);
}
