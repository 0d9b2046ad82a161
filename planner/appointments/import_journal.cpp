/*
 * Keeps the encoded records of an import on the disk and uses them to undo an import that did not
 * finish. Both undo paths get their records from JournalRecords and compare them in encoded form,
 * so a single differing byte makes two appointments different. RemoveInterruptedImport deletes
 * through the open file and then ends the journal, while DropInterruptedImport filters a list in
 * memory and leaves the journal for a later opener.
 */
#include "planner/appointments/import_journal.h"

#include <unordered_set>

#include "planner/appointments/appointment_file.h"
#include "platform/os/file.h"

namespace {

constexpr char kMagic[] = "KVIMPORT";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
// Larger than any event may be (a series is cut at a few hundred thousand occurrences).
constexpr std::size_t kMaxJournalSize = std::size_t{1} << 30;

std::string JournalPath(const std::string& directory) { return directory + "PLAN.TER.import~"; }

std::string Encoded(const AppointmentRecord& record) {
  std::uint8_t bytes[kAppointmentRecordLength];
  EncodeRecord(record, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The journal's records, encoded; empty when there is none or it is damaged.
std::vector<std::string> JournalRecords(const std::string& directory) {
  std::string bytes;
  if (os::ReadWholeFile(JournalPath(directory), &bytes, kMaxJournalSize) != os::kOk) return {};
  // The magic is compared first: a file shorter than it fails there, so the unsigned subtraction
  // cannot wrap. With 136-byte records, 280 bytes give 272 % 136 = 0 and two records, while 281
  // bytes reject the whole journal.
  if (bytes.compare(0, kMagicLength, kMagic) != 0 || (bytes.size() - kMagicLength) % kAppointmentRecordLength != 0) {
    return {};
  }
  std::vector<std::string> records;
  for (std::size_t at = kMagicLength; at < bytes.size(); at += kAppointmentRecordLength) {
    records.push_back(bytes.substr(at, kAppointmentRecordLength));
  }
  return records;
}

}  // namespace

int BeginImportJournal(const std::string& directory, std::span<const AppointmentRecord> records) {
  std::string bytes(kMagic, kMagicLength);
  for (const AppointmentRecord& record : records) bytes += Encoded(record);
  return os::WriteFileReplacing(JournalPath(directory), bytes);
}

int EndImportJournal(const std::string& directory) {
  // Its removal reaches the disk before the caller goes on: a journal coming back after a
  // power cut would remove an event that was whole.
  const int status = os::EraseFile(JournalPath(directory));
  // A journal already gone counts as removed, so ending twice succeeds.
  if (status != os::kOk && status != os::kFileNotFound) return status;
  return os::SyncDirectory(directory);
}

bool RemoveInterruptedImport(AppointmentFile& file) {
  const std::string& directory = file.Directory();
  if (!os::FileExists(JournalPath(directory))) return true;
  for (const std::string& wanted : JournalRecords(directory)) {
    const AppointmentRecord record = DecodeRecord(reinterpret_cast<const std::uint8_t*>(wanted.data()));
    AppointmentSet day;
    if (!file.QueryByArea(&day, record.area_id, record.date, record.date)) return false;
    for (int i = 0; i < day.Count(); ++i) {
      Appointment* stored = day.At(i);
      if (Encoded(stored->record) != wanted) continue;
      stored->delete_on_store = true;
      if (!file.StoreAppointment(stored)) return false;
      // One deletion per journal record; an equal second record queries again and deletes another.
      break;
    }
  }
  // Reached only after every deletion succeeded. After an earlier failure the next run repeats the
  // list, and records already deleted find no match.
  return EndImportJournal(directory) == os::kOk;
}

void DropInterruptedImport(const std::string& directory, std::vector<Appointment>* appointments) {
  std::unordered_multiset<std::string> journal;
  for (std::string& record : JournalRecords(directory)) journal.insert(std::move(record));
  if (journal.empty()) return;
  std::erase_if(*appointments, [&](const Appointment& appointment) {
    const auto found = journal.find(Encoded(appointment.record));
    if (found == journal.end()) return false;
    // Each entry is used up by one match: two equal entries against three equal appointments leave
    // one.
    journal.erase(found);
    return true;
  });
}
