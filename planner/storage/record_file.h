// Record files: files of equal-sized records numbered from 0, record 0 being a header. Records
// given back are chained into a free list (a stack: the record released last is reused first)
// and taken again before the file grows. Index files (index_file.h) are record files whose
// records are B-tree pages.
//
// Record 0, the header (RecordLength bytes; integers little-endian, signed):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       4     FirstFree: number of the first free record, -1 when the list is empty
//   4       4     FreeCount: number of records in the free list
//   8       4     RootPage: root page of an index file (index_file.h); 0 in data files
//   12      2     RecordLength: length of every record in bytes
//   14      5     zero
//   19      33    signature: length byte 32, "K2 Termindatei Format 1.00", five blanks, 1Ah
//                 (cut at the end of the record when the record is shorter than 52 bytes)
//   52      ...   zero up to RecordLength
//
// Records 1 to RecordSlots() - 1 hold data. A free record holds in its first 4 bytes the number
// of the next free record (-1 at the end); its other bytes are zero. Users keep the first 4 bytes
// of every live record at 0, so that a scan over all record numbers tells live records from free
// ones. The signature is written but never checked.
//
// A file may keep its records in memory (KeepInMemory, used by index files, whose pages change
// many times): each record is read from the file once, and changes reach the file only at
// Close(), in record order. The records stay in memory after the close, and opening the same
// file again (on any thread) takes them back when its stamp (os::FileStamp) shows that nobody
// changed it in between: the appointment file closes and opens its indexes for every store.
// Otherwise every write goes straight to the file, and, in a file of at most kReadCacheBytes, runs
// read by ReadRun and records looked at by ViewRecord are read a block of neighbours at a time and
// kept for later reads (block_cache.h; every write passes through it, so it always holds what the
// file holds).
//
// The header on disk is brought up to date by Close() only; while the file is open its free-list
// fields on disk may be stale. RecordSlots() is computed from the file size at every open, so it
// is right even after a crash, and RebuildFreeList makes the free list right again from the
// records themselves.
//
// Every operation sets the engine status (status.h) and returns it; Create and Open also set
// ResultOk. After an error nothing is undone: the operation stops where the error occurred.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "planner/storage/block_cache.h"
#include "planner/storage/status.h"
#include "platform/os/file.h"

namespace storage {

// A record found free by a scan over a record file: its number and the link it holds now.
struct FreeRecord {
  std::int32_t number = 0;
  std::int32_t link = 0;
};

inline constexpr int kMaxRecordLength = 136;       // largest record length of a data file
inline constexpr int kMinRecordLength = 14;        // smallest record length (the header fields fit)
inline constexpr int kReadCacheBytes = 256 << 20;  // most bytes of blocks kept for reading, and
                                                   // the largest file read through them (a
                                                   // file of 10^6 appointments is 136 MB)
inline constexpr int kScanRecords = 1024;          // a run read of this many records is a scan

// The bytes of the records a file keeps in memory, in blocks that never move: keeping one more
// record copies none of the others.
class KeptBytes {
 public:
  // Room for one more record of `length` bytes (the same for every record until Clear); its place.
  std::size_t Add(int length) {
    if (count_ % kPerBlock == 0) blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kPerBlock * length));
    return count_++;
  }
  std::uint8_t* At(std::size_t place, int length) const {
    return blocks_[place / kPerBlock].get() + place % kPerBlock * length;
  }
  void Clear() {
    blocks_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::size_t kPerBlock = 64;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t count_ = 0;
};

// Forgets the records that closed files keep for their next open, giving their memory back: for a
// process that will not open those files again, such as a fuzz target whose every run brings new files.
void ForgetRetainedRecords();

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates the file (an existing one is emptied) with a fresh header. A record length outside
  // kMinRecordLength..kMaxRecordLength is refused (1001, 1000) before the file is touched.
  int Create(const std::string& path, int record_length);
  // Opens an existing file and reads its header: 1003 when the header's record length differs
  // from `record_length`, 1008 when its free-list fields cannot be right. A failed open leaves
  // the file closed.
  int Open(const std::string& path, int record_length);
  // Writes the header (and the records kept in memory) and closes the file. When they cannot be
  // written the file stays open, so that the close can be repeated.
  int Close();
  // Keeps the records in memory from their first read or write until Close (see above). Takes
  // effect at the next Create or Open.
  void KeepInMemory(bool keep) { keep_in_memory_ = keep; }

  // Reads record `number` into `buffer` (RecordLength bytes); 100 beyond the end of the file.
  int ReadRecord(std::int32_t number, void* buffer);
  // Reads the `count` records from `first`: for files whose records are not kept in memory.
  // A run shorter than kScanRecords of a file of at most kReadCacheBytes comes through the blocks
  // kept (see above); a scan, or a run of a larger file, with one read straight from the file.
  // 100 when the file ends before the last.
  int ReadRun(std::int32_t first, int count, void* buffer);
  // True when the records of the file are read through the blocks kept (see above): the file
  // keeps no records in memory and is no larger than kReadCacheBytes.
  bool ReadsThroughBlocks() const;
  // Points *record at record `number` in the blocks kept, reading its block when it is not there;
  // valid until the next read of another record. REQUIRES: ReadsThroughBlocks(). 100 beyond the
  // end of the file.
  int ViewRecord(std::int32_t number, const std::uint8_t** record) {
    *record = read_cache_.Find(number);  // inline: a scan looks at every record
    return *record != nullptr ? SetStatus(kOk) : LoadBlock(number, record);
  }
  // Keeps at most `blocks` blocks for reading (tests use a few to reach the paths that drop
  // them); takes effect at the next Create or Open.
  void LimitReadCache(int blocks) { read_cache_limit_ = blocks; }
  // Writes `buffer` (RecordLength bytes) as record `number`.
  int WriteRecord(std::int32_t number, const void* buffer);
  // Takes a record number (AllocateRecordNumber) and writes `buffer` there; *number tells which.
  int StoreNewRecord(std::int32_t* number, const void* buffer);
  // Puts record `number` into the free list. A number outside 1..RecordSlots() - 1 is refused
  // with 1008, as it would break the list.
  int ReleaseRecord(std::int32_t number);
  // The record number for a new record: the top of the free list, else the end of the file
  // (the record comes into being when it is written). 1008 when the free list is broken.
  int AllocateRecordNumber(std::int32_t* number);
  // Makes the free list agree with `free_records`, the records a scan found free (ascending
  // numbers, each in 1..RecordSlots() - 1): a list that chains exactly these is kept as it is;
  // otherwise they are chained anew in ascending order (the lowest is reused first), the links
  // that change are rewritten and the header is written. For recovery after an unclean end, when
  // the header's free-list fields may be stale. 1008 for a number that cannot be free.
  int RepairFreeList(const std::vector<FreeRecord>& free_records);
  // True when the free list chains exactly `free_records` (as RepairFreeList takes them).
  bool FreeListIs(const std::vector<FreeRecord>& free_records) const;

  // Records in the file, the header included.
  std::int32_t RecordSlots() const { return record_total_; }
  // Records in use: RecordSlots() - FreeCount() - 1.
  std::int32_t LiveRecords() const { return record_total_ - free_count_ - 1; }
  std::int32_t FirstFree() const { return first_free_; }
  std::int32_t FreeCount() const { return free_count_; }
  std::int32_t RootPage() const { return root_page_; }
  int RecordLength() const { return record_length_; }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  friend class IndexFile;

  // Create and Open without the record length limits of data files; Open reports a header of
  // another record length with `mismatch_status`. `highest_record` bounds the record numbers
  // the free list may name.
  int CreateFile(const std::string& path, int record_length, std::int32_t highest_record);
  int OpenFile(const std::string& path, int record_length, int mismatch_status, std::int32_t highest_record);
  int WriteHeader();
  // Takes the record length and sets up the read cache for it.
  void SetRecordLength(int record_length);
  // Forgets the fields and the records kept in memory (not KeepInMemory itself).
  void Clear();
  // After a close: hands the records kept to the records retained for the file's path. After an
  // open: takes them back when the file is as it was at that close.
  void RetainKept(const std::string& path, const os::FileStamp& stamp);
  void TakeBackRetained();
  // Writes the changed records kept in memory to the file, runs of neighbours at once.
  int WriteKeptRecords();
  // Takes record `number` into memory as it is in the file, or as changed.
  void Keep(std::int32_t number, const void* buffer, bool changed);
  // Reads the block of record `number` into the read cache and points *record at the record
  // there.
  int LoadBlock(std::int32_t number, const std::uint8_t** record);
  // True when `number` may stand in the free list.
  bool MayBeFree(std::int32_t number) const;

  os::BlockFile file_;
  std::int32_t first_free_ = -1;             // first record of the free list, -1 when empty
  std::int32_t free_count_ = 0;              // records in the free list
  std::int32_t root_page_ = 0;               // root page of an index file; 0 in data files
  int record_length_ = 0;                    // bytes per record
  std::int32_t record_total_ = 0;            // records in the file, header included
  std::int32_t highest_record_ = INT32_MAX;  // largest record number the file may use

  // Records kept in memory: their places in kept_bytes_, by number.
  bool keep_in_memory_ = false;
  bool keeping_ = false;  // KeepInMemory was on at the last Create or Open
  std::unordered_map<std::int32_t, std::size_t> kept_;
  KeptBytes kept_bytes_;
  std::vector<std::int32_t> changed_;  // the records changed since they were read or written, in
                                       // no order, some more than once

  BlockCache read_cache_;     // blocks read by ReadRun, when records are not kept
  int read_cache_limit_ = 0;  // blocks it may hold; 0: kReadCacheBytes worth
};

}  // namespace storage
