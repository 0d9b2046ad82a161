// The storage engine's status, shared by record files and index files: one for each thread, so
// that threads working on files of their own (the index files of a rebuild, built side by side)
// each see the outcome of their own operations.
//
// Every engine operation starts by clearing the status and then records the outcome of the last
// thing it did: 0, a system file code passed through unchanged from platform/os/file.h, or one of
// the engine's own codes below. Operations also return that status, so a caller may test either.
// `ResultOk` is the logical answer of the operations that have one (file opened or created, key
// found, key inserted or removed).
//
//   code  name                   cause
//   0     kOk                    no error
//   2-162 (system)               the file codes of platform/os/file.h, unchanged
//   100   (system)               a read transferred nothing (record beyond the end of the file)
//   101   (system)               a write transferred nothing (disk full)
//   1000  kRecordTooLong         record length above kMaxRecordLength
//   1001  kRecordTooShort        record length below kMinRecordLength
//   1002  kBadKeyLength          index key length outside 1 to kMaxKeyLength
//   1003  kRecordLengthMismatch  the header's record length differs from the one asked for
//   1004  kIndexLengthMismatch   the header's record length differs from the key length's
//   1005  kNoPageCache           the page cache is missing (InitPageCache failed or not called)
//   1006  kDamagedPage           an index page holds impossible bytes: entry count 0 or above
//                                80, a key longer than the key length, a child page number
//                                outside the file, a leaf entry with a child or an inner entry
//                                without one
//   1007  kDamagedTree           the pages do not form a tree: a page reachable twice (met again
//                                below itself, or as its own sibling), more than four levels, a
//                                root outside the file, a page too small for the borrow-or-merge
//                                repair
//   1008  kDamagedFreeList       the free list is broken: a link outside the file, a cycle, or a
//                                length other than the header's free count
//   1009  kTreeFull              an insertion refused because the tree would need a fifth level
//   1010  kIndexFileFull         an insertion refused because it would need a page beyond 32767
//
// Codes 1006 to 1008 come from files damaged or written by something else; the engine then
// stops the operation without touching memory outside its buffers. 1009 and 1010 leave the
// index exactly as it was.
#pragma once

namespace storage {

enum StorageCode : int {
  kOk = 0,
  kRecordTooLong = 1000,
  kRecordTooShort = 1001,
  kBadKeyLength = 1002,
  kRecordLengthMismatch = 1003,
  kIndexLengthMismatch = 1004,
  kNoPageCache = 1005,
  kDamagedPage = 1006,
  kDamagedTree = 1007,
  kDamagedFreeList = 1008,
  kTreeFull = 1009,
  kIndexFileFull = 1010,
};

namespace internal {
inline thread_local int status = kOk;       // the status of the thread's last operation
inline thread_local bool result_ok = true;  // its logical result
}  // namespace internal

// The status of the calling thread's last engine operation (0 = no error).
inline int StorageStatus() { return internal::status; }
// True exactly when StorageStatus() is 0.
inline bool NoError() { return internal::status == kOk; }
// The logical result of the last operation that sets one.
inline bool ResultOk() { return internal::result_ok; }

// For the engine's own use: every operation begins with BeginOperation (status 0) and records
// its outcome with SetStatus (which returns the status it set) and SetResult.
inline void BeginOperation() { internal::status = kOk; }
inline int SetStatus(int status) { return internal::status = status; }
inline void SetResult(bool ok) { internal::result_ok = ok; }

}  // namespace storage
