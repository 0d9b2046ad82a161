#include "planner/appointments/appointment_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <system_error>
#include <thread>

#include "common/contract.h"
#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/appointments/import_journal.h"
#include "planner/files/file_helpers.h"
#include "planner/storage/status.h"
#include "platform/os/file.h"
#include "platform/os/process.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace {

// Bulk reads: at most this many records per read (a scan reads the whole file in such runs,
// straight from it; a query's shorter runs come through the data file's blocks kept), and
// neighbours at most this far apart are fetched together (reading a few records more costs less
// than another system call).
constexpr std::int32_t kRecordsPerRead = storage::kScanRecords;
constexpr std::int32_t kLargestGap = 128;

constexpr auto kSaveQuestion = "\x03Änderungen in der Termindatei speichern?"_cp;

// The modification time of `path`; zero when it cannot be read.
timespec FileTime(const std::string& path) {
  timespec time{};
  if (os::GetFileTime(path, &time) != os::kOk) return timespec{};
  return time;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

AppointmentFile::AppointmentFile(const std::string& directory)
    : directory_(directory),
      data_path_(directory + "PLAN.TER"),
      index_paths_{directory + "PLANDAT.IDX", directory + "PLANABT.IDX", directory + "PLANBER.IDX"},
      marker_path_(directory + "PLAN.TER.open~"),
      new_data_path_(directory + "PLAN.TER.new~") {}

AppointmentFile::~AppointmentFile() { Close(changed_); }

std::string (*const AppointmentFile::kKeyOf[kIndexCount])(const AppointmentRecord&) = {DateKey, DepartmentKey, AreaKey};

bool AppointmentFile::Retry(const std::string& file, const std::function<int()>& operation) {
  return RetryFileOperation(file, operation);
}

bool AppointmentFile::OpenData() {
  return Retry(data_path_, [this] { return data_.Open(data_path_, kAppointmentRecordLength); });
}

bool AppointmentFile::CloseData() {
  return !data_.IsOpen() || Retry(data_path_, [this] { return data_.Close(); });
}

bool AppointmentFile::Open() {
  os::EraseFile(new_data_path_);  // left by a pack or restore that never finished; PLAN.TER is whole
  if (os::FileExists(data_path_)) {
    if (!OpenData()) return false;
    const bool closed_cleanly = !os::FileExists(marker_path_);
    indexes_in_step_ = (closed_cleanly && IndexesTrusted()) || RebuildIndexes();
  } else {
    indexes_in_step_ = MarkInUse() && CreateIndexes() && ReplaceDataFile(CreateEmptyDataFile) && OpenData();
  }
  return indexes_in_step_;
}

bool AppointmentFile::CreateEmptyDataFile(const std::string& path) {
  storage::RecordFile file;
  return Retry(path, [&] { return file.Create(path, kAppointmentRecordLength); }) &&
         Retry(path, [&] { return file.Close(); });
}

bool AppointmentFile::ReplaceDataFile(const std::function<bool(const std::string& path)>& write, bool* replaced) {
  const bool renamed = write(new_data_path_) &&
                       Retry(new_data_path_, [this] { return os::SyncFile(new_data_path_); }) &&
                       Retry(data_path_, [this] { return os::ReplaceFile(new_data_path_, data_path_); });
  if (replaced != nullptr) *replaced = renamed;
  if (!renamed) {
    os::EraseFile(new_data_path_);
    return false;
  }
  indexes_in_step_ = false;  // they describe the file just replaced
  return Retry(data_path_, [this] { return os::SyncDirectory(directory_); });
}

bool AppointmentFile::MarkInUse() {
  if (marked_in_use_) return true;
  marked_in_use_ = Retry(marker_path_,
                         [this] {
                           os::BlockFile marker;
                           const int status = marker.Create(marker_path_, 1);
                           return status == os::kOk ? marker.Close() : status;
                         }) &&
                   Retry(marker_path_, [this] { return os::SyncDirectory(directory_); });
  return marked_in_use_;
}

bool AppointmentFile::MarkClosedCleanly() {
  timespec data_time{};
  if (os::GetFileTime(data_path_, &data_time) != os::kOk) return false;
  for (const std::string& path : index_paths_) os::SetFileTime(path, data_time);
  if (!marked_in_use_) return true;  // nothing changed since the last clean close
  if (!Retry(data_path_, [this] { return os::SyncFile(data_path_); })) return false;
  for (const std::string& path : index_paths_) {
    if (!Retry(path, [&] { return os::SyncFile(path); })) return false;
  }
  if (!Retry(marker_path_, [this] { return os::EraseFile(marker_path_); })) return false;
  marked_in_use_ = false;
  return true;
}

bool AppointmentFile::ReopenDataFile() { return data_.IsOpen() || OpenData(); }

// Trusted: all four files carry the same, non-zero time, and each index opens (an index file of
// another program may carry the right time by chance).
bool AppointmentFile::IndexesTrusted() {
  const timespec data_time = FileTime(data_path_);
  if (data_time.tv_sec == 0 && data_time.tv_nsec == 0) return false;
  for (int which = 0; which < kIndexCount; ++which) {
    if (!SameTime(FileTime(index_paths_[which]), data_time)) return false;
  }
  for (int which = 0; which < kIndexCount; ++which) {
    storage::IndexFile& index = indexes_[which];
    if (index.Open(index_paths_[which], kAppointmentKeyLength, true) != storage::kOk) return false;
    if (index.Close() != storage::kOk) return false;
  }
  return true;
}

bool AppointmentFile::UseIndex(Which which) {
  if (indexes_[which].IsOpen()) return true;
  for (int other = 0; other < kIndexCount; ++other) {
    if (other != which && !CloseIndex(static_cast<Which>(other))) return false;
  }
  return Retry(index_paths_[which],
               [this, which] { return indexes_[which].Open(index_paths_[which], kAppointmentKeyLength, true); });
}

bool AppointmentFile::CloseIndex(Which which) {
  return !indexes_[which].IsOpen() || Retry(index_paths_[which], [this, which] { return indexes_[which].Close(); });
}

bool AppointmentFile::CloseIndexes() {
  return CloseIndex(kDepartmentIndex) && CloseIndex(kAreaIndex) && CloseIndex(kDateIndex);
}

bool AppointmentFile::CreateIndex(Which which) {
  storage::IndexFile& index = indexes_[which];
  const std::string& path = index_paths_[which];
  return Retry(path, [&] { return index.Create(path, kAppointmentKeyLength, true); }) &&
         Retry(path, [&] { return index.Close(); });
}

bool AppointmentFile::CreateIndexes() {
  if (!CloseIndexes()) return false;
  for (int which = 0; which < kIndexCount; ++which) {
    if (!CreateIndex(static_cast<Which>(which))) return false;
  }
  return true;
}

bool AppointmentFile::CloseFiles() {
  const auto is_open = [](const storage::IndexFile& index) { return index.IsOpen(); };
  const bool was_open =
      data_.IsOpen() || marked_in_use_ || std::any_of(std::begin(indexes_), std::end(indexes_), is_open);
  bool closed = CloseData();
  closed = CloseIndexes() && closed;
  // Indexes out of step (a store that gave up half-way) keep the marker: the next start repairs.
  if (closed && was_open && indexes_in_step_) closed = MarkClosedCleanly();
  return closed;
}

bool AppointmentFile::Close(bool ask) {
  bool closed = CloseFiles();
  if (ask && changed_) {
    const int answer = MessageBox(kSaveQuestion, kMfConfirmation | kMfYesNoCancel);
    if (answer == kCmCancel) return false;
    if (answer == kCmNo) closed = RestoreBackup() && closed;
  }
  changed_ = false;
  backup_taken_ = false;
  return closed;
}

// Brings back PLAN.TER as it was at the start of the run, with indexes to match, and leaves all
// four files closed and consistent.
bool AppointmentFile::RestoreBackup() {
  indexes_in_step_ = false;  // until the rebuild has run on the restored file
  const std::string backup = BackupName(data_path_, ".TE~");
  const bool restored = MarkInUse() &&
                        ReplaceDataFile([&](const std::string& path) { return CopyFile(backup, path); }) &&
                        OpenData() && RebuildIndexes();
  const bool closed = CloseFiles();
  return restored && closed;
}

bool AppointmentFile::TakeBackup() {
  if (!CloseData()) return false;
  const bool copied = MakeBackupCopy(data_path_, ".TE~");
  if (!OpenData()) return false;
  backup_taken_ = copied;
  return copied;
}

bool AppointmentFile::ReadRecordAt(std::int32_t record_number, Appointment* appointment) {
  if (record_number < 1) {  // only a damaged index names the header or less
    FileErrorDialog(os::kReadError, data_path_);
    return false;
  }
  std::uint8_t bytes[kAppointmentRecordLength];
  if (!Retry(data_path_, [&] { return data_.ReadRecord(record_number, bytes); })) return false;
  appointment->record_number = record_number;
  appointment->record = DecodeRecord(bytes);
  appointment->RefreshSortKey();
  return true;
}

bool AppointmentFile::ReadAppointment(Appointment* appointment) {
  return ReadRecordAt(appointment->record_number, appointment);
}

bool AppointmentFile::InsertKey(Which which, std::int32_t record, std::string_view key) {
  return UseIndex(which) && Retry(index_paths_[which], [&] { return indexes_[which].InsertKey(record, key); });
}

bool AppointmentFile::RemoveKey(Which which, std::int32_t record, const std::string& key) {
  return UseIndex(which) && Retry(index_paths_[which], [&] {
           std::int32_t removed = record;
           return indexes_[which].RemoveKey(&removed, key);
         });
}

bool AppointmentFile::AddKeys(const Appointment& appointment) {
  const std::int32_t record = appointment.record_number;
  return InsertKey(kDateIndex, record, DateKey(appointment.record)) &&
         InsertKey(kAreaIndex, record, AreaKey(appointment.record)) &&
         InsertKey(kDepartmentIndex, record, DepartmentKey(appointment.record));
}

bool AppointmentFile::RemoveKeys(const Appointment& appointment) {
  const std::int32_t record = appointment.record_number;
  return RemoveKey(kDepartmentIndex, record, DepartmentKey(appointment.record)) &&
         RemoveKey(kAreaIndex, record, AreaKey(appointment.record)) &&
         RemoveKey(kDateIndex, record, DateKey(appointment.record));
}

bool AppointmentFile::StoreAppointment(Appointment* appointment) {
  // A day outside 1582-2399 has no weekday and no holidays, and no list can reach it.
  const JulianDay date = appointment->record.date;
  if (!appointment->delete_on_store &&
      (date < CalendarSystem::kFirstJulianDay || date > CalendarSystem::kLastJulianDay)) {
    return false;
  }
  if (!appointment->delete_on_store && appointment->record.start_time != kNoTime) {
    int longest = 0;
    switch (CheckConflict(*appointment, &longest)) {
      case kConflictFree: break;
      case kConflictDuration:
      case kConflictTaken:
        if (!conflict_dialog_ || !conflict_dialog_(appointment, longest)) return false;
        break;
      default: return false;
    }
  }
  if (!MarkInUse() || (!backup_taken_ && !TakeBackup())) return false;
  appointment->record.free_mark = 0;
  if (appointment->record.text.size() > kMaxAppointmentText) appointment->record.text.resize(kMaxAppointmentText);
  appointment->RefreshSortKey();
  std::uint8_t bytes[kAppointmentRecordLength];
  EncodeRecord(appointment->record, bytes);

  Appointment stored;
  stored.record_number = appointment->record_number;
  // A copy of an appointment deleted meanwhile names a released record: it is stored anew, and
  // deleting it again has nothing left to do.
  if (stored.record_number != 0) {
    if (!ReadAppointment(&stored)) return false;
    if (stored.record.free_mark != 0) stored.record_number = 0;
  }
  if (stored.record_number != 0) {
    if (listener_ != nullptr) listener_->AppointmentRemoved(stored);
    indexes_in_step_ = false;
    if (!RemoveKeys(stored)) return false;
    if (appointment->delete_on_store) {
      if (!Retry(data_path_, [&] { return data_.ReleaseRecord(stored.record_number); })) return false;
      indexes_in_step_ = true;
      changed_ = true;
      return true;
    }
    if (!AddKeys(*appointment) ||
        !Retry(data_path_, [&] { return data_.WriteRecord(appointment->record_number, bytes); })) {
      return false;
    }
  } else {
    if (appointment->delete_on_store) return true;
    std::int32_t number = 0;
    if (!Retry(data_path_, [&] { return data_.StoreNewRecord(&number, bytes); })) return false;
    appointment->record_number = number;
    changed_ = true;  // the record is in the file even if a key below cannot be added
    indexes_in_step_ = false;
    if (!AddKeys(*appointment)) return false;
  }
  indexes_in_step_ = true;
  if (listener_ != nullptr) listener_->AppointmentStored(*appointment);
  changed_ = true;
  return true;
}

bool AppointmentFile::Seek(Which which, const std::string& key, std::int32_t* record, std::string* found_key,
                           bool* found) {
  if (!UseIndex(which)) return false;
  if (!Retry(index_paths_[which], [&] {
        *found_key = key;
        return indexes_[which].SeekKey(record, found_key);
      })) {
    return false;
  }
  *found = storage::ResultOk();
  return true;
}

bool AppointmentFile::Step(Which which, bool forward, std::int32_t* record, std::string* found_key, bool* found) {
  if (!UseIndex(which)) return false;
  storage::IndexFile& index = indexes_[which];
  if (!Retry(index_paths_[which],
             [&] { return forward ? index.StepForward(record, found_key) : index.StepBackward(record, found_key); })) {
    return false;
  }
  *found = storage::ResultOk();
  return true;
}

// The entries in range come first, then their records in file order, and the appointments go
// into the set in index order.
bool AppointmentFile::Query(Which which, const std::string& low, const std::string& high, AppointmentSet* set) {
  std::vector<std::int32_t> in_index_order;
  storage::IndexFile& index = indexes_[which];
  // The scan in one retry loop; a retry scans again from the start.
  if (!UseIndex(which) || !Retry(index_paths_[which], [&] {
        in_index_order.clear();
        std::int32_t record = 0;
        std::string key = low;
        for (index.SeekKey(&record, &key); storage::NoError() && storage::ResultOk() && key <= high;
             index.StepForward(&record, &key)) {
          in_index_order.push_back(record);
        }
        return storage::StorageStatus();
      })) {
    return false;
  }
  std::vector<std::int32_t> in_file_order = in_index_order;
  std::sort(in_file_order.begin(), in_file_order.end());
  in_file_order.erase(std::unique(in_file_order.begin(), in_file_order.end()), in_file_order.end());
  std::vector<std::unique_ptr<Appointment>> read;  // in file order
  read.reserve(in_file_order.size());
  if (!ReadRecords(in_file_order, [&](std::int32_t number, const std::uint8_t* bytes) {
        auto appointment = std::make_unique<Appointment>();
        appointment->record_number = number;
        appointment->record = DecodeRecord(bytes);
        appointment->RefreshSortKey();
        read.push_back(std::move(appointment));
      })) {
    return false;
  }
  // Only a damaged index names a record twice; then each entry gets a copy.
  const bool each_once = in_file_order.size() == in_index_order.size();
  for (std::int32_t number : in_index_order) {
    auto& appointment =
        read[std::lower_bound(in_file_order.begin(), in_file_order.end(), number) - in_file_order.begin()];
    if (appointment->record.free_mark != 0) continue;  // only a damaged index names a free record
    set->Insert(each_once ? std::move(appointment) : std::make_unique<Appointment>(*appointment));
  }
  return true;
}

namespace {

// The first and last possible keys of `number` (department or area) from date `from` to `to`.
void NumberRangeKeys(int number, JulianDay from, JulianDay to, std::string* low, std::string* high) {
  AppendKey16(low, static_cast<std::int16_t>(number));
  AppendKey32(low, from);
  AppendKey32(low, 0);
  AppendKey16(high, static_cast<std::int16_t>(number));
  AppendKey32(high, to);
  AppendKey32(high, -1);
}

}  // namespace

bool AppointmentFile::QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) {
  set->date_from = from;
  set->date_to = to;
  set->department_from = set->department_to = static_cast<std::int16_t>(department);
  std::string low, high;
  NumberRangeKeys(department, from, to, &low, &high);
  if (!Query(kDepartmentIndex, low, high, set)) return false;
  set->query_kind = QueryKind::kDepartment;
  return true;
}

bool AppointmentFile::QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) {
  set->date_from = from;
  set->date_to = to;
  set->area_from = set->area_to = static_cast<std::int16_t>(area);
  std::string low, high;
  NumberRangeKeys(area, from, to, &low, &high);
  if (!Query(kAreaIndex, low, high, set)) return false;
  set->query_kind = QueryKind::kArea;
  return true;
}

bool AppointmentFile::AnyInRange(Which which, const std::string& low, const std::string& high, bool* any) {
  std::int32_t record = 0;
  std::string key;
  bool found = false;
  if (!Seek(which, low, &record, &key, &found)) return false;
  *any = found && key <= high;
  return true;
}

bool AppointmentFile::AnyOfDepartment(int department, bool* any) {
  std::string low, high;
  NumberRangeKeys(department, 0, 2147483647, &low, &high);
  return AnyInRange(kDepartmentIndex, low, high, any);
}

bool AppointmentFile::AnyOfArea(int area, bool* any) {
  std::string low, high;
  NumberRangeKeys(area, 0, 2147483647, &low, &high);
  return AnyInRange(kAreaIndex, low, high, any);
}

bool AppointmentFile::QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) {
  set->date_from = from;
  set->date_to = to;
  std::string low, high;
  AppendKey32(&low, from);
  AppendKey32(&low, 0);
  AppendKey16(&low, 0);
  AppendKey32(&high, to);
  AppendKey32(&high, -1);
  AppendKey16(&high, -1);
  if (!Query(kDateIndex, low, high, set)) return false;
  set->query_kind = QueryKind::kDate;
  return true;
}

bool AppointmentFile::ReadAllRecords(const RecordVisitor& visit) {
  std::vector<std::int32_t> numbers(std::max(data_.RecordSlots() - 1, 0));
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<std::int32_t>(i + 1);
  return ReadRecords(numbers, visit);
}

bool AppointmentFile::ForEachRecord(const std::function<void(const Appointment&)>& visit,
                                    const std::function<bool(std::string_view text)>& wanted) {
  Appointment appointment;
  return ReadAllRecords([&](std::int32_t number, const std::uint8_t* bytes) {
    if (wanted && !wanted(RecordText(bytes))) return;
    DecodeRecord(bytes, &appointment.record);
    if (appointment.record.free_mark != 0) return;
    appointment.record_number = number;
    appointment.RefreshSortKey();
    visit(appointment);
  });
}

// Records are read through PLAN.TER's own handle: the record file writes every record straight
// to the file. Where it keeps the blocks it reads, each record is looked at there, without a copy;
// otherwise many are read with one read. While PLAN.TER is closed (a save question was cancelled
// and the file not yet reopened), a read-only handle of its own reads it.
bool AppointmentFile::ReadRecords(const std::vector<std::int32_t>& numbers, const RecordVisitor& visit) {
  if (numbers.empty()) return true;
  if (numbers.front() < 1) {  // only a damaged index names the header or less
    FileErrorDialog(os::kReadError, data_path_);
    return false;
  }
  if (data_.IsOpen() && data_.ReadsThroughBlocks()) {
    std::size_t next = 0;  // a retry goes on with the record that failed
    return Retry(data_path_, [&] {
      for (; next < numbers.size(); ++next) {
        const std::uint8_t* bytes = nullptr;
        if (const int status = data_.ViewRecord(numbers[next], &bytes); status != storage::kOk) return status;
        visit(numbers[next], bytes);
      }
      return static_cast<int>(storage::kOk);
    });
  }
  os::BlockFile own;
  if (!data_.IsOpen() && !Retry(data_path_, [&] { return own.Open(data_path_, kAppointmentRecordLength, true); })) {
    return false;
  }
  const auto read_run = [&](std::int32_t first, int count, void* buffer) {
    return data_.IsOpen() ? data_.ReadRun(first, count, buffer) : own.ReadBlocksAt(first, count, buffer);
  };
  // The buffer lives on from query to query: getting (and clearing) fresh memory for every query
  // cost more than many a query. It is taken out while in use, so that a visit that reads again
  // gets one of its own.
  std::vector<std::uint8_t> buffer = std::move(read_buffer_);
  bool read = true;
  for (std::size_t i = 0; read && i < numbers.size();) {
    const std::int32_t first = numbers[i];
    std::size_t end = i + 1;
    while (end < numbers.size() && numbers[end] - first < kRecordsPerRead &&
           numbers[end] - numbers[end - 1] <= kLargestGap) {
      ++end;
    }
    const int count = numbers[end - 1] - first + 1;
    const std::size_t bytes = static_cast<std::size_t>(count) * kAppointmentRecordLength;
    if (buffer.size() < bytes) buffer.resize(bytes);
    read = Retry(data_path_, [&] { return read_run(first, count, buffer.data()); });
    for (; read && i < end; ++i) visit(numbers[i], buffer.data() + (numbers[i] - first) * kAppointmentRecordLength);
  }
  read_buffer_ = std::move(buffer);
  return read;
}

AppointmentFile::RecordKeys::RecordKeys(std::int32_t capacity) : records_(std::max(capacity, 0)) {
  for (std::vector<char>& keys : keys_) keys.resize(records_.size() * kAppointmentKeyLength);
}

void AppointmentFile::RecordKeys::Add(std::int32_t number, const AppointmentRecord& record) {
  KORVADEX_ASSERT(added_ < records_.size());
  records_[added_] = number;
  for (int which = 0; which < kIndexCount; ++which) {
    const std::string key = kKeyOf[which](record);
    std::copy(key.begin(), key.end(),
              keys_[which].begin() + static_cast<std::ptrdiff_t>(added_ * kAppointmentKeyLength));
  }
  ++added_;
}

void AppointmentFile::RecordKeys::Publish() {
  published_.store(added_, std::memory_order_release);
  published_.notify_all();
}

void AppointmentFile::RecordKeys::Finish() {
  published_.store(added_ | kFinished, std::memory_order_release);
  published_.notify_all();
}

std::uint64_t AppointmentFile::RecordKeys::AwaitMoreThan(std::size_t seen) const {
  std::uint64_t published = published_.load(std::memory_order_acquire);
  while (published == seen) {
    published_.wait(published, std::memory_order_acquire);
    published = published_.load(std::memory_order_acquire);
  }
  return published;
}

// The keys of the live records are collected first and then inserted one index at a time, in
// record order: the same pages as adding each record's keys in turn, without switching indexes
// for every record. The same scan finds the free records, which the free list must chain.
bool AppointmentFile::RebuildIndexes() {
  indexes_in_step_ = false;
  if (!MarkInUse()) return false;
  RecordKeys keys(data_.RecordSlots() - 1);
  std::vector<storage::FreeRecord> free_records;
  AppointmentRecord record;
  const bool read = ReadAllRecords([&](std::int32_t number, const std::uint8_t* bytes) {
    DecodeRecord(bytes, &record);
    if (record.free_mark != 0) {
      free_records.push_back({number, record.free_mark});
      return;
    }
    keys.Add(number, record);
  });
  if (!read || !Retry(data_path_, [&] { return data_.RepairFreeList(free_records); })) return false;
  return BuildIndexes(keys);
}

template <typename InsertRun>
int AppointmentFile::RecordKeys::EachRun(std::size_t next, InsertRun insert_run) const {
  for (;;) {
    const std::uint64_t published = AwaitMoreThan(next);
    const std::size_t ready = published & ~kFinished;
    if (const int status = insert_run(next, ready); status != storage::kOk) return status;
    next = ready;
    if ((published & kFinished) != 0) return storage::kOk;
  }
}

const char* AppointmentFile::RecordKeys::KeyAt(int which, std::size_t key) const {
  return keys_[which].data() + key * kAppointmentKeyLength;
}

int AppointmentFile::RecordKeys::InsertInto(storage::IndexFile& index, int which, std::size_t* next) const {
  return EachRun(*next, [&](std::size_t, std::size_t ready) -> int {
    for (; *next < ready; ++*next) {
      if (index.InsertKey(records_[*next], {KeyAt(which, *next), kAppointmentKeyLength}) != storage::kOk) {
        return storage::StorageStatus();
      }
    }
    return storage::kOk;
  });
}

int AppointmentFile::RecordKeys::BuildInto(storage::IndexFile& index, int which) const {
  return EachRun(0, [&](std::size_t first, std::size_t ready) {
    return index.InsertInOrder(records_.data() + first, KeyAt(which, first), ready - first);
  });
}

// In one retry loop, which goes on with the key that failed.
bool AppointmentFile::FillIndex(Which which, const RecordKeys& keys) {
  std::size_t next = 0;
  return UseIndex(which) && Retry(index_paths_[which], [&] { return keys.InsertInto(indexes_[which], which, &next); });
}

namespace {

// A worker's outcome, where no worker ran.
constexpr int kNoWorker = -1;

// The indexes are built side by side on files that threads may share, when more than one core is
// there, and when this thread has a page cache whose size the workers can take.
bool BuildSideBySide() { return os::FilesAllowThreads() && os::UsableCores() > 1 && storage::PageCacheSlots() > 0; }

// Starts `work` on a thread of its own, which leaves the signals of the process to this thread;
// when the system has no thread to give, it is not done.
void StartWorker(std::vector<std::jthread>* workers, std::function<void()> work) {
  const os::SignalsBlockedForNewThreads signals;
  try {
    workers->emplace_back(std::move(work));
  } catch (const std::system_error&) {}
}

}  // namespace

int AppointmentFile::BuildOnWorker(const std::string& path, const RecordKeys& keys, int which, int cache_slots) {
  try {
    const storage::WorkerPageCache cache(cache_slots);
    if (!storage::NoError()) return storage::StorageStatus();
    storage::IndexFile index;
    if (index.Create(path, kAppointmentKeyLength, true) != storage::kOk ||
        keys.BuildInto(index, which) != storage::kOk) {
      return storage::StorageStatus();
    }
    return index.Close();
  } catch (const std::bad_alloc&) {
    return os::kOutOfMemory;
  }
}

// Side by side (BuildSideBySide), each index file is made and filled by a worker thread while
// this thread does `beside` and waits. Workers ask nobody: an index whose worker failed is made
// anew here, where the file-error question may be asked. Otherwise this thread does `beside` and
// makes them one after the other, in the order of Which.
bool AppointmentFile::BuildIndexes(RecordKeys& keys, const std::function<bool()>& beside) {
  indexes_in_step_ = false;
  if (!CloseIndexes()) return false;
  std::array<int, kIndexCount> on_worker;  // the engine status of each index's worker
  on_worker.fill(kNoWorker);
  {
    std::vector<std::jthread> workers;  // joined at the end of the block, also when `beside` fails
    if (BuildSideBySide()) {
      const int slots = storage::PageCacheSlots();
      for (const Which which : {kDateIndex, kDepartmentIndex, kAreaIndex}) {
        StartWorker(&workers,
                    [&, which, slots] { on_worker[which] = BuildOnWorker(index_paths_[which], keys, which, slots); });
      }
    }
    // The keys are finished before the workers are joined, also when `beside` fails or throws.
    struct FinishAtEnd {
      RecordKeys& keys;
      ~FinishAtEnd() { keys.Finish(); }
    } const finish{keys};
    if (beside && !beside()) return false;
  }
  for (const Which which : {kDateIndex, kDepartmentIndex, kAreaIndex}) {
    if (on_worker[which] == storage::kOk) continue;
    if (!CreateIndex(which) || !FillIndex(which, keys)) return false;
  }
  indexes_in_step_ = true;
  return true;
}

std::string AppointmentFile::CheckConsistency() {
  std::vector<AppointmentRecord> records;  // by record number; free ones with a non-zero mark
  if (!ReadAllRecords([&](std::int32_t, const std::uint8_t* bytes) { records.push_back(DecodeRecord(bytes)); })) {
    return "PLAN.TER cannot be read";
  }
  std::vector<storage::FreeRecord> free_records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    if (records[i].free_mark != 0) free_records.push_back({number, records[i].free_mark});
  }
  if (!data_.FreeListIs(free_records)) {
    return "PLAN.TER: the free list does not chain its " + std::to_string(free_records.size()) + " free records";
  }
  const std::int64_t live = static_cast<std::int64_t>(records.size() - free_records.size());
  for (int which = 0; which < kIndexCount; ++which) {
    const std::string name = index_paths_[which].substr(directory_.size());
    if (!UseIndex(static_cast<Which>(which))) return name + " cannot be opened";
    std::int64_t entries = 0;
    const std::string tree = indexes_[which].CheckIntegrity(&entries);
    if (!tree.empty()) return name + ": " + tree;
    if (entries != live)
      return name + ": " + std::to_string(entries) + " entries for " + std::to_string(live) + " records";
    std::int32_t record = 0;
    std::string key;
    bool found = false;
    if (!Seek(static_cast<Which>(which), std::string(), &record, &key, &found)) return name + " cannot be read";
    std::vector<bool> seen(records.size() + 1);
    for (; found; Step(static_cast<Which>(which), true, &record, &key, &found)) {
      if (record < 1 || record > static_cast<std::int32_t>(records.size()) || seen[record]) {
        return name + ": entry of record " + std::to_string(record) + " out of place";
      }
      seen[record] = true;
      const AppointmentRecord& stored = records[record - 1];
      if (stored.free_mark != 0 || kKeyOf[which](stored) != key) {
        return name + ": entry of record " + std::to_string(record) + " does not match it";
      }
    }
  }
  return "";
}

int ReadLiveAppointments(const std::string& data_path, std::vector<Appointment>* appointments) {
  appointments->clear();
  os::BlockFile file;
  std::int64_t slots = 0;
  int status = file.Open(data_path, kAppointmentRecordLength, true);
  if (status == os::kOk) status = file.SizeInBlocks(&slots);
  // No larger than the file needs: a full buffer (139 KB) costs a fresh mapping under the sanitizers.
  const std::int64_t buffered = std::min<std::int64_t>(kRecordsPerRead, slots);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(buffered) * kAppointmentRecordLength);
  Appointment appointment;
  for (std::int64_t first = 1; status == os::kOk && first < slots; first += kRecordsPerRead) {
    const int count = static_cast<int>(std::min<std::int64_t>(kRecordsPerRead, slots - first));
    status = file.ReadBlocksAt(first, count, buffer.data());
    for (int i = 0; status == os::kOk && i < count; ++i) {
      DecodeRecord(buffer.data() + i * kAppointmentRecordLength, &appointment.record);
      if (appointment.record.free_mark != 0) continue;
      appointment.record_number = static_cast<std::int32_t>(first + i);
      appointment.RefreshSortKey();
      appointments->push_back(appointment);
    }
  }
  return status;
}

std::unique_ptr<AppointmentFile> OpenAppointmentFile(const std::string& directory) {
  auto file = std::make_unique<AppointmentFile>(directory);
  if (!file->Open()) return nullptr;
  // What an interrupted import stored of an event goes; a failure leaves it for the next opener.
  RemoveInterruptedImport(*file);
  return file;
}
