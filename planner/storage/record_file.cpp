/*
 * Keeps fixed-length records in a file whose record 0 is a header with the free list's head and
 * count, a root page and the record length. Released records are chained through their first four
 * bytes, and new numbers come from that chain before the file is extended. In keeping mode reads
 * and writes work on copies in memory; Close writes the changed ones and hands the copies to a
 * table by path, from which the next open takes them back if the file's stamp still matches.
 * Otherwise writes go to the file at once. Steps report through a shared status, and later steps
 * run only while it shows no error.
 */
#include "planner/storage/record_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "common/contract.h"
#include "planner/storage/bytes.h"
#include "planner/storage/status.h"

namespace storage {
namespace {

// Big enough for every record: the longest index page (index_file.h) is 1525 bytes.
constexpr std::size_t kScratchSize = 1534;
using Scratch = std::array<std::uint8_t, kScratchSize>;

constexpr int kSignatureOffset = 19;
constexpr std::string_view kSignatureText = "K2 Termindatei Format 1.00     \x1a";
// The header stores a length byte at offset 19 and the text at 20 to 51, so another length would
// change the layout.
static_assert(kSignatureText.size() == 32);

// The records of files kept in memory, retained after their close by path, with the file's stamp
// at that moment.
struct Retained {
  os::FileStamp stamp;
  // The copies are laid out by this length, so only an open with the same one may take them back.
  int record_length = 0;
  std::unordered_map<std::int32_t, std::size_t> places;  // of the records in `bytes`, by number
  KeptBytes bytes;
};

// Threads close and open index files of their own, so the map is only touched under its lock.
struct RetainedTable {
  std::mutex lock;
  std::unordered_map<std::string, Retained> by_path;
};

// The table is made on first use; callers must hold its lock for as long as they use anything in
// it.
RetainedTable& RetainedRecords() {
  static RetainedTable retained;
  return retained;
}

// The record length in the header of the file at `path`, -1 when the header is not there.
int StoredRecordLength(const std::string& path) {
  // Opened apart from the caller's file and with the shortest record length, so that a header can
  // be read even where one record of the expected length does not fit.
  os::BlockFile file;
  std::uint8_t header[kMinRecordLength];
  int transferred = 0;
  if (file.Open(path, kMinRecordLength, true) != os::kOk || file.Read(header, 1, &transferred) != os::kOk ||
      transferred != 1) {
    return -1;
  }
  return LoadInt16(&header[12]);
}

}  // namespace

// Returns to the state without a file. Kept changes not yet written are lost, so Close calls this
// only after writing them. `keep_in_memory_` is taken over here alone, which keeps the mode the
// same from open to close.
void RecordFile::Clear() {
  keeping_ = keep_in_memory_;
  read_cache_.Reset(0);
  kept_.clear();
  kept_bytes_.Clear();
  changed_.clear();
  first_free_ = -1;
  free_count_ = 0;
  root_page_ = 0;
  record_length_ = 0;
  record_total_ = 0;
  highest_record_ = INT32_MAX;
}

// Turns the byte budget of the read cache into a number of blocks, unless a limit was set
// explicitly. The length must not be zero, as it is a divisor.
void RecordFile::SetRecordLength(int record_length) {
  record_length_ = record_length;
  read_cache_.Reset(record_length);
  const int limit = kReadCacheBytes / (BlockCache::kBlockRecords * record_length);
  read_cache_.Limit(read_cache_limit_ > 0 ? read_cache_limit_ : limit);
}

// Record 0 is the header and never free: with a total of 5, numbers 1 to 4 qualify.
bool RecordFile::MayBeFree(std::int32_t number) const {
  return number >= 1 && number < record_total_ && number <= highest_record_;
}

// The length is checked before anything is touched, so a refused call leaves a file that is
// already open as it was.
int RecordFile::Create(const std::string& path, int record_length) {
  BeginOperation();
  if (record_length > kMaxRecordLength || record_length < kMinRecordLength) {
    SetStatus(record_length > kMaxRecordLength ? kRecordTooLong : kRecordTooShort);
    SetResult(false);
    return StorageStatus();
  }
  return CreateFile(path, record_length, INT32_MAX);
}

int RecordFile::CreateFile(const std::string& path, int record_length, std::int32_t highest_record) {
  if (file_.IsOpen()) file_.Close();
  Clear();
  {
    const std::lock_guard hold(RetainedRecords().lock);
    // Copies retained for this path describe the contents about to be replaced.
    RetainedRecords().by_path.erase(path);
  }
  SetStatus(file_.Create(path, record_length));
  if (NoError()) {
    SetRecordLength(record_length);
    highest_record_ = highest_record;
    // In keeping mode this only puts the header into memory; it reaches the file at Close.
    SetStatus(WriteHeader());
  }
  if (NoError()) {
    // The header counts as a record, so the first number handed out is 1.
    record_total_ = 1;
  } else {
    file_.Close();
  }
  SetResult(NoError());
  return StorageStatus();
}

int RecordFile::Open(const std::string& path, int record_length) {
  BeginOperation();
  if (record_length > kMaxRecordLength || record_length < kMinRecordLength) {
    SetStatus(record_length > kMaxRecordLength ? kRecordTooLong : kRecordTooShort);
    SetResult(false);
    return StorageStatus();
  }
  return OpenFile(path, record_length, kRecordLengthMismatch, INT32_MAX);
}

int RecordFile::OpenFile(const std::string& path, int record_length, int mismatch_status, std::int32_t highest_record) {
  if (file_.IsOpen()) file_.Close();
  Clear();
  SetStatus(file_.Open(path, record_length));
  std::int64_t blocks = 0;
  if (NoError()) SetStatus(file_.SizeInBlocks(&blocks));
  Scratch header{};
  if (NoError()) {
    SetRecordLength(record_length);
    highest_record_ = highest_record;
    record_total_ = static_cast<std::int32_t>(std::min<std::int64_t>(blocks, INT32_MAX));
    // Needs the record length set above, and comes before the first read so that the header too
    // can come from the retained copies.
    TakeBackRetained();
    // A file shorter than one record is most likely one of shorter records.
    if (ReadRecord(0, header.data()) == os::kReadError) {
      // A stored length that differs replaces the read error by the mismatch status; if no header
      // can be read, or the lengths agree, the read error stands.
      const int stored = StoredRecordLength(path);
      if (stored != -1 && stored != record_length) SetStatus(mismatch_status);
    }
  }
  if (NoError()) {
    first_free_ = LoadInt32(&header[0]);
    free_count_ = LoadInt32(&header[4]);
    root_page_ = LoadInt32(&header[8]);
    // After the length, the free list is checked as far as the header allows: the head is -1
    // exactly when the count is 0, and the count stays below the total because the header is never
    // free. With 10 records a count of 9 can pass, 10 cannot.
    if (LoadInt16(&header[12]) != record_length) {
      SetStatus(mismatch_status);
    } else if (free_count_ < 0 || free_count_ >= record_total_ || (first_free_ == -1) != (free_count_ == 0) ||
               (first_free_ != -1 && !MayBeFree(first_free_))) {
      SetStatus(kDamagedFreeList);
    }
  }
  if (!NoError()) {
    file_.Close();
    Clear();
  }
  SetResult(NoError());
  return StorageStatus();
}

// Goes through WriteRecord, so in keeping mode the header becomes one more changed record. The
// buffer starts as zeros, which fills the rest of the record.
int RecordFile::WriteHeader() {
  Scratch header{};
  StoreInt32(&header[0], first_free_);
  StoreInt32(&header[4], free_count_);
  StoreInt32(&header[8], root_page_);
  StoreInt16(&header[12], static_cast<std::int16_t>(record_length_));
  header[kSignatureOffset] = static_cast<std::uint8_t>(kSignatureText.size());
  std::memcpy(&header[kSignatureOffset + 1], kSignatureText.data(), kSignatureText.size());
  return WriteRecord(0, header.data());
}

void ForgetRetainedRecords() {
  const std::lock_guard hold(RetainedRecords().lock);
  RetainedRecords().by_path.clear();
}

// The order matters: the header joins the changed records before they are written, and the stamp
// is taken after the writes so that it covers them. If a write fails, the file stays open and what
// is still unwritten stays in `changed_`, so nothing is retained or cleared.
int RecordFile::Close() {
  BeginOperation();
  WriteHeader();
  if (NoError()) SetStatus(WriteKeptRecords());
  os::FileStamp stamp;
  const bool stamped = keeping_ && NoError() && file_.Stamp(&stamp) == os::kOk;
  const std::string path = file_.Path();
  if (NoError()) SetStatus(file_.Close());
  if (NoError()) {
    if (stamped) RetainKept(path, stamp);
    Clear();
  }
  return StorageStatus();
}

void RecordFile::RetainKept(const std::string& path, const os::FileStamp& stamp) {
  const std::lock_guard hold(RetainedRecords().lock);
  Retained& retained = RetainedRecords().by_path[path];
  retained.stamp = stamp;
  retained.record_length = record_length_;
  // Swapped rather than copied; whatever the table held for this path comes back into the members,
  // and Close clears it right after.
  retained.places.swap(kept_);
  std::swap(retained.bytes, kept_bytes_);
}

void RecordFile::TakeBackRetained() {
  const std::lock_guard hold(RetainedRecords().lock);
  auto& all = RetainedRecords().by_path;
  const auto found = all.find(file_.Path());
  if (found == all.end()) return;
  os::FileStamp stamp;
  Retained& retained = found->second;
  if (keeping_ && retained.record_length == record_length_ && file_.Stamp(&stamp) == os::kOk &&
      stamp == retained.stamp) {
    kept_.swap(retained.places);
    std::swap(kept_bytes_, retained.bytes);
  }
  // Removed whether or not the copies were usable, so they serve one open at most and outdated
  // ones do not linger.
  all.erase(found);
}

// Writes the changed records in ascending order, joining neighbours into one write. Keep notes a
// number at every write, hence the removal of duplicates: 7, 3, 4, 4 becomes 3, 4, 7 and takes two
// writes, one for 3 and 4 and one for 7.
int RecordFile::WriteKeptRecords() {
  // Runs of at most this many neighbours, gathered in one buffer that stays small.
  constexpr std::size_t kRecordsPerWrite = 64;
  if (changed_.empty()) return kOk;
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  std::vector<std::uint8_t> run(kRecordsPerWrite * record_length_);
  for (std::size_t first = 0; first < changed_.size();) {
    std::size_t end = first + 1;
    while (end < changed_.size() && end - first < kRecordsPerWrite && changed_[end] == changed_[end - 1] + 1) ++end;
    for (std::size_t i = first; i < end; ++i) {
      const std::uint8_t* bytes = kept_bytes_.At(kept_.at(changed_[i]), record_length_);
      std::memcpy(run.data() + (i - first) * record_length_, bytes, record_length_);
    }
    const int status = file_.WriteBlocksAt(changed_[first], static_cast<int>(end - first), run.data());
    if (status != kOk) {
      // Drops the runs already written, so that another attempt starts with the one that failed.
      changed_.erase(changed_.begin(), changed_.begin() + static_cast<std::ptrdiff_t>(first));
      return status;
    }
    first = end;
  }
  changed_.clear();
  return kOk;
}

// The size is worked out in 64 bits, as 3,000,000 records of 1,000 bytes would overflow 32.
bool RecordFile::ReadsThroughBlocks() const {
  // In a file larger than the blocks kept, a query's scattered records would each bring a block
  // of neighbours, pushing out one another.
  return !keeping_ && std::int64_t{record_total_} * record_length_ <= kReadCacheBytes;
}

int RecordFile::ReadRun(std::int32_t first, int count, void* buffer) {
  // A scan copied out would only push out the blocks that later queries need.
  if (count >= kScanRecords || !ReadsThroughBlocks()) return SetStatus(file_.ReadBlocksAt(first, count, buffer));
  auto* to = static_cast<std::uint8_t*>(buffer);
  for (std::int32_t number = first; number < first + count; ++number, to += record_length_) {
    const std::uint8_t* cached = nullptr;
    if (ViewRecord(number, &cached) != kOk) return StorageStatus();
    // Copied before the next record is looked up, since loading another block may push this one
    // out.
    std::memcpy(to, cached, record_length_);
  }
  return SetStatus(kOk);
}

// Reads the whole block around `number`; the last block of a file may be shorter. If blocks had 8
// records and the file 21, record 18 would lie in block 2, which starts at 16 and has 5 records,
// while 21 would be refused.
int RecordFile::LoadBlock(std::int32_t number, const std::uint8_t** record) {
  KORVADEX_ASSERT(ReadsThroughBlocks());
  const std::int32_t block = number / BlockCache::kBlockRecords;
  const std::int32_t first = block * BlockCache::kBlockRecords;
  const auto count =
      static_cast<int>(std::min<std::int64_t>(BlockCache::kBlockRecords, std::int64_t{record_total_} - first));
  // Negative numbers need their own test: division rounds towards zero, so a small negative number
  // would land in block 0 and pass the second one.
  if (number < 0 || count <= number - first) return SetStatus(os::kReadError);  // as the file would say
  if (SetStatus(file_.ReadBlocksAt(first, count, read_cache_.Add(block, count))) != kOk) {
    // The block was entered in the cache before the read filled it, and must not be found there
    // after a failure.
    read_cache_.Drop(number);
    return StorageStatus();
  }
  *record = read_cache_.Find(number);
  return kOk;
}

int RecordFile::ReadRecord(std::int32_t number, void* buffer) {
  if (keeping_) {
    if (const auto kept = kept_.find(number); kept != kept_.end()) {
      std::memcpy(buffer, kept_bytes_.At(kept->second, record_length_), record_length_);
      return SetStatus(kOk);
    }
  }
  SetStatus(file_.Seek(number));
  int transferred = 0;
  if (NoError()) SetStatus(file_.Read(buffer, 1, &transferred));
  if (NoError() && transferred == 0) SetStatus(os::kReadError);
  // Only a record read without error is kept; it is not marked as changed, so Close does not write
  // it back.
  if (NoError() && keeping_) Keep(number, buffer, false);
  return StorageStatus();
}

int RecordFile::WriteRecord(std::int32_t number, const void* buffer) {
  // Nothing touches the file here, so a disk error shows only when Close writes the record.
  if (keeping_ && file_.IsOpen() && number >= 0) {
    Keep(number, buffer, true);
    return SetStatus(kOk);
  }
  SetStatus(file_.Seek(number));
  int transferred = 0;
  if (NoError()) SetStatus(file_.Write(buffer, 1, &transferred));
  if (NoError() && transferred == 0) SetStatus(os::kWriteError);
  if (NoError()) {
    read_cache_.Update(number, buffer);
  } else {
    read_cache_.Drop(number);  // what the file holds there is not known now
  }
  return StorageStatus();
}

void RecordFile::Keep(std::int32_t number, const void* buffer, bool changed) {
  auto at = kept_.find(number);
  // A record keeps its place in `kept_bytes_` from the first time it is kept; later writes replace
  // the bytes there.
  if (at == kept_.end()) at = kept_.emplace(number, kept_bytes_.Add(record_length_)).first;
  std::memcpy(kept_bytes_.At(at->second, record_length_), buffer, record_length_);
  if (changed) changed_.push_back(number);
}

// With an empty list the file grows by one number: a total of 5 hands out 5 and becomes 6. The
// record has no contents until the caller writes it.
int RecordFile::AllocateRecordNumber(std::int32_t* number) {
  BeginOperation();
  if (first_free_ == -1) {
    if (free_count_ != 0) return SetStatus(kDamagedFreeList);
    *number = record_total_++;
    return StorageStatus();
  }
  if (!MayBeFree(first_free_) || free_count_ <= 0) return SetStatus(kDamagedFreeList);
  Scratch record{};
  if (ReadRecord(first_free_, record.data()) != kOk) return StorageStatus();
  // A link outside the file, or a list that does not end exactly after FreeCount records (a
  // cycle, or a live record met), means the list is broken; nothing is taken from it then.
  const std::int32_t next = LoadInt32(&record[0]);
  const bool last = free_count_ == 1;
  if (last ? next != -1 : !MayBeFree(next)) return SetStatus(kDamagedFreeList);
  *number = first_free_;
  // Changed only after every check has passed. With head 7, count 2 and a link to 3, number 7 is
  // handed out and 3 becomes the head; as the last one, 3 must then link to -1.
  first_free_ = next;
  --free_count_;
  return StorageStatus();
}

int RecordFile::StoreNewRecord(std::int32_t* number, const void* buffer) {
  BeginOperation();
  std::int32_t fresh = 0;
  // `*number` is set only when both steps succeed, so after an error the caller's value is
  // unchanged.
  if (AllocateRecordNumber(&fresh) == kOk && WriteRecord(fresh, buffer) == kOk) *number = fresh;
  return StorageStatus();
}

int RecordFile::ReleaseRecord(std::int32_t number) {
  BeginOperation();
  if (!MayBeFree(number)) return SetStatus(kDamagedFreeList);
  Scratch record{};
  StoreInt32(&record[0], first_free_);
  // The link is written before the head moves, so a failed write leaves the chain as it was.
  // Releasing 7 while 3 is the head stores 3 in record 7 and makes 7 the head.
  if (WriteRecord(number, record.data()) == kOk) {
    first_free_ = number;
    ++free_count_;
  }
  return StorageStatus();
}

// Follows the chain through the links given in `free_records`, without reading the file. The
// records must be in ascending order for the binary search, and the step count limits the walk
// even if the links form a circle.
bool RecordFile::FreeListIs(const std::vector<FreeRecord>& free_records) const {
  if (free_count_ != static_cast<std::int32_t>(free_records.size())) return false;
  std::int32_t next = first_free_;
  for (std::size_t step = 0; step < free_records.size(); ++step) {
    const auto below = [](const FreeRecord& record, std::int32_t number) { return record.number < number; };
    const auto at = std::lower_bound(free_records.begin(), free_records.end(), next, below);
    if (at == free_records.end() || at->number != next) return false;
    next = at->link;
  }
  // A list that revisits a record never reaches its end, so ending here means each was met once.
  return next == -1;
}

int RecordFile::RepairFreeList(const std::vector<FreeRecord>& free_records) {
  BeginOperation();
  // The whole list is checked before the first write; strictly ascending numbers also rule out
  // duplicates.
  for (std::size_t i = 0; i < free_records.size(); ++i) {
    if (!MayBeFree(free_records[i].number) || (i > 0 && free_records[i].number <= free_records[i - 1].number)) {
      return SetStatus(kDamagedFreeList);
    }
  }
  // A chain that already covers exactly these records is accepted in whatever order it runs.
  if (FreeListIs(free_records)) return StorageStatus();
  for (std::size_t i = 0; i < free_records.size(); ++i) {
    const std::int32_t link = i + 1 < free_records.size() ? free_records[i + 1].number : -1;
    // Records that already hold the right link are not rewritten. For 3, 7 and 9 the links become
    // 7, 9 and -1.
    if (free_records[i].link == link) continue;
    Scratch record{};
    StoreInt32(&record[0], link);
    if (WriteRecord(free_records[i].number, record.data()) != kOk) return StorageStatus();
  }
  // Head and count change only once all links are written, and the header comes last.
  first_free_ = free_records.empty() ? -1 : free_records.front().number;
  free_count_ = static_cast<std::int32_t>(free_records.size());
  return WriteHeader();
}

}  // namespace storage
