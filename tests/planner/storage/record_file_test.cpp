/*
 * Tests a file of fixed-length records, both through its calls and byte by byte on disk. Slot 0
 * holds the header, records count from 1, and released records form a linked list whose head and
 * length the header keeps. Some tests start from Create and use the file normally; others open
 * images built by Image, whose header fields and links can be set to damaged values. The last test
 * compares thousands of random steps with a copy of the records kept in memory.
 */
#include "planner/storage/record_file.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "planner/storage/status.h"
#include "platform/os/fault_file_system.h"
#include "platform/os/memory_file_system.h"
#include "tests/support/temp_dir.h"

namespace storage {
namespace {

// Image writes this length into its header as the literal byte 0x14, so the two must change
// together.
constexpr int kLength = 20;

std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  // Lowest byte first, whatever the machine's own order: 300 (0x12c) gives 2c 01 00 00. Through
  // the unsigned cast, -1, the link that ends a list, becomes four ff bytes.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
  return bytes;
}

// A record of kLength bytes whose first 4 bytes are 0 (live) and whose rest shows `mark`.
std::vector<char> Live(char mark) {
  std::vector<char> record(kLength, mark);
  std::memset(record.data(), 0, 4);
  return record;
}

// A data file image: a header with the given free-list fields, then `records` (4-byte links
// padded to kLength).
std::string Image(std::int32_t first_free, std::int32_t free_count, const std::vector<std::int32_t>& links) {
  // The fields take 4 + 4 + 4 + 2 = 14 bytes; padding them to a whole slot makes record n start at
  // n * kLength. The explicit 2 is needed because the zero byte would otherwise end the literal.
  std::string header = Int32Bytes(first_free) + Int32Bytes(free_count) + Int32Bytes(0) + std::string("\x14\0", 2);
  header.resize(kLength, '\0');
  for (std::int32_t link : links) header += Int32Bytes(link) + std::string(kLength - 4, '\0');
  return header;
}

TEST(RecordFile, NewFileHasOnlyItsHeader) {
  TempDir dir;
  RecordFile file;
  ASSERT_EQ(file.Create(dir.File("PLAN.TER"), 136), kOk);
  EXPECT_TRUE(ResultOk());
  // The header takes a slot but is no live record, hence 1 slot and 0 live records.
  EXPECT_EQ(file.RecordSlots(), 1);
  EXPECT_EQ(file.LiveRecords(), 0);
  EXPECT_EQ(file.FirstFree(), -1);
  ASSERT_EQ(file.Close(), kOk);

  std::string expected = Image(-1, 0, {});
  expected.resize(136, '\0');
  // Image put 20 here. 136 still fits in the low byte, so byte 13 stays 0.
  expected[12] = static_cast<char>(136);
  // The leading 0x20 is 32, the number of characters after it, so 33 bytes replace 33 and the
  // image stays 136 bytes long.
  expected.replace(19, 33, std::string("\x20K2 Termindatei Format 1.00     \x1a"));
  EXPECT_EQ(dir.Read("PLAN.TER"), expected);
}

TEST(RecordFile, ShortRecordsCutTheSignature) {
  TempDir dir;
  RecordFile file;
  ASSERT_EQ(file.Create(dir.File("short"), kMinRecordLength), kOk);
  ASSERT_EQ(file.Close(), kOk);
  // Just the header fields: the signature would start at byte 19, which a slot this short does not
  // have.
  EXPECT_EQ(dir.Read("short").size(), 14u);
}

TEST(RecordFile, FreeListIsAStack) {
  TempDir dir;
  const std::string path = dir.File("data");
  RecordFile file;
  ASSERT_EQ(file.Create(path, kLength), kOk);
  for (std::int32_t expected = 1; expected <= 10; ++expected) {
    std::int32_t number = 0;
    ASSERT_EQ(file.StoreNewRecord(&number, Live('a').data()), kOk);
    EXPECT_EQ(number, expected);
  }
  // Each release puts its record at the head, so after 5 and 9 the list runs 9, 5, end. Close
  // saves that head, and the reopened file hands out 9, then 5, and only then grows by record 11.
  ASSERT_EQ(file.ReleaseRecord(5), kOk);
  ASSERT_EQ(file.ReleaseRecord(9), kOk);
  EXPECT_EQ(file.LiveRecords(), 8);
  ASSERT_EQ(file.Close(), kOk);

  ASSERT_EQ(file.Open(path, kLength), kOk);
  EXPECT_EQ(file.FreeCount(), 2);
  for (std::int32_t expected : {9, 5, 11}) {
    std::int32_t number = 0;
    ASSERT_EQ(file.StoreNewRecord(&number, Live('b').data()), kOk);
    EXPECT_EQ(number, expected);
  }
  std::vector<char> read(kLength);
  ASSERT_EQ(file.ReadRecord(9, read.data()), kOk);
  EXPECT_EQ(read, Live('b'));
  EXPECT_EQ(file.LiveRecords(), 11);
}

TEST(RecordFile, ReadingBeyondTheEndGives100) {
  TempDir dir;
  RecordFile file;
  ASSERT_EQ(file.Create(dir.File("data"), kLength), kOk);
  std::vector<char> read(kLength);
  // The slot count is one more than the highest record number, so this read starts exactly at the
  // end of the file.
  EXPECT_EQ(file.ReadRecord(file.RecordSlots(), read.data()), 100);
  EXPECT_EQ(StorageStatus(), 100);
  EXPECT_FALSE(NoError());
}

TEST(RecordFile, WrongRecordLengthsAreRefused) {
  TempDir dir;
  // A Create that emptied the file before checking the length would lose this text.
  const std::string existing = dir.Write("existing", "precious");
  struct Case {
    const char* name;
    bool create;
    int length;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {"create 137", true, 137, kRecordTooLong},       {"create 13", true, 13, kRecordTooShort},
      {"open 137", false, 137, kRecordTooLong},        {"open 13", false, 13, kRecordTooShort},
  };
  // clang-format on
  for (const Case& c : cases) {
    RecordFile file;
    const int status = c.create ? file.Create(existing, c.length) : file.Open(existing, c.length);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_FALSE(ResultOk()) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  EXPECT_EQ(dir.Read("existing"), "precious");  // refused before the file was touched
}

TEST(RecordFile, OpenRefusesOtherFiles) {
  TempDir dir;
  {
    RecordFile file;
    ASSERT_EQ(file.Create(dir.File("data"), kLength), kOk);
    ASSERT_EQ(file.Close(), kOk);
  }
  struct Case {
    const char* name;
    std::string path;
    int length;
    int status;
  };
  // The header and the file size are enough to refuse the damaged images. With the links {-1} a
  // file has two slots, so a first free record of 7 lies outside it and a count of 5 cannot be
  // true. An empty list needs both -1 and 0; one without the other is refused.
  const Case cases[] = {
      {"other record length", dir.File("data"), 21, kRecordLengthMismatch},
      {"missing file", dir.File("missing"), kLength, 2},
      {"missing directory", dir.File("no/data"), kLength, 3},
      {"empty file", dir.Write("empty", ""), kLength, 100},
      {"first free outside", dir.Write("a", Image(7, 1, {-1})), kLength, kDamagedFreeList},
      {"first free is the header", dir.Write("b", Image(0, 1, {-1})), kLength, kDamagedFreeList},
      {"count without list", dir.Write("c", Image(-1, 1, {0})), kLength, kDamagedFreeList},
      {"list without count", dir.Write("d", Image(1, 0, {-1})), kLength, kDamagedFreeList},
      {"count beyond the file", dir.Write("e", Image(1, 5, {-1})), kLength, kDamagedFreeList},
  };
  for (const Case& c : cases) {
    RecordFile file;
    EXPECT_EQ(file.Open(c.path, c.length), c.status) << c.name;
    EXPECT_FALSE(ResultOk()) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
}

TEST(RecordFile, BrokenFreeListsAreFoundBeforeARecordIsHandedOut) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string image;
    int good_allocations;  // before the damage shows
  };
  // These headers pass Open, and the damage shows only when a link is followed. In the cycle,
  // records 1 and 2 are handed out because their links look valid; the third allocation comes back
  // to record 1 with a count of one left, yet its link leads on to 2 instead of ending the list.
  const Case cases[] = {
      {"link outside the file", Image(1, 2, {99, 0}), 0},
      {"link to the header", Image(1, 2, {0, 0}), 0},
      {"cycle", Image(1, 3, {2, 1, 0}), 2},
      {"list shorter than its count", Image(1, 2, {-1, 0}), 0},
      {"list longer than its count", Image(1, 1, {2, -1}), 0},
  };
  for (const Case& c : cases) {
    RecordFile file;
    ASSERT_EQ(file.Open(dir.Write("data", c.image), kLength), kOk) << c.name;
    std::int32_t number = 0;
    for (int i = 0; i < c.good_allocations; ++i) ASSERT_EQ(file.AllocateRecordNumber(&number), kOk) << c.name;
    // A value no allocation gives, to show that a failed call leaves the caller's number alone.
    number = -5;
    EXPECT_EQ(file.StoreNewRecord(&number, Live('x').data()), kDamagedFreeList) << c.name;
    EXPECT_EQ(number, -5) << c.name;
  }
}

TEST(RecordFile, ReleasingARecordOutsideTheFileIsRefused) {
  TempDir dir;
  RecordFile file;
  ASSERT_EQ(file.Create(dir.File("data"), kLength), kOk);
  std::int32_t number = 0;
  ASSERT_EQ(file.StoreNewRecord(&number, Live('a').data()), kOk);
  // 0 is the header, and 2 is the first number past the end, as only record 1 exists.
  for (std::int32_t bad : {0, -1, 2}) EXPECT_EQ(file.ReleaseRecord(bad), kDamagedFreeList) << bad;
  EXPECT_EQ(file.FreeCount(), 0);
}

TEST(RecordFile, AfterACrashTheRecordCountComesFromTheFileSize) {
  TempDir dir;
  const std::string path = dir.File("data");
  {
    RecordFile file;
    ASSERT_EQ(file.Create(path, kLength), kOk);
    std::int32_t number = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(file.StoreNewRecord(&number, Live('a').data()), kOk);
    ASSERT_EQ(file.ReleaseRecord(2), kOk);
  }  // never closed: the header still says the list is empty
  RecordFile file;
  ASSERT_EQ(file.Open(path, kLength), kOk);
  // The header and three records make 80 bytes, or 4 slots. The release of record 2 is forgotten,
  // so it counts as live again.
  EXPECT_EQ(file.RecordSlots(), 4);
  EXPECT_EQ(file.FreeCount(), 0);
  EXPECT_EQ(file.LiveRecords(), 3);
}

// After a crash the header's free list may be stale; a scan tells which records are free, and
// the list is made to chain exactly those, rewriting nothing when it already does.
TEST(RecordFile, RepairFreeListChainsTheFreeRecordsOfAScan) {
  struct Case {
    const char* what;
    std::string image;
    std::vector<FreeRecord> free_records;  // as a scan of the image finds them
    std::string repaired;                  // the file afterwards
  };
  // In the stale case record 2 links to 4, which is live, so the chain is rebuilt in ascending
  // order: header to 2, 2 to 3, 3 to the end. The sound list runs downwards, 3 then 2, and keeps
  // that order because it already covers exactly the free records.
  const Case cases[] = {
      {"a sound list stays as it is", Image(3, 2, {0, -1, 2}), {{2, -1}, {3, 2}}, Image(3, 2, {0, -1, 2})},
      {"a stale empty list", Image(-1, 0, {0, 4, -1, 0}), {{2, 4}, {3, -1}}, Image(2, 2, {0, 3, -1, 0})},
      {"a list that starts at a live record", Image(1, 1, {0, -1}), {{2, -1}}, Image(2, 1, {0, -1})},
      {"a list of records no longer free", Image(2, 1, {0, 0}), {}, Image(-1, 0, {0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Write("data", c.image);
    RecordFile file;
    ASSERT_EQ(file.Open(path, kLength), kOk);
    ASSERT_EQ(file.RepairFreeList(c.free_records), kOk);
    // The file is still open here, so the repair must write the header itself and not leave it to
    // Close. Header bytes 14 to 19 are not compared: Image leaves them zero, while a signature
    // would begin at byte 19.
    EXPECT_EQ(dir.Read("data").substr(0, 14) + dir.Read("data").substr(kLength),
              c.repaired.substr(0, 14) + c.repaired.substr(kLength));
  }
  TempDir dir;
  RecordFile file;
  ASSERT_EQ(file.Open(dir.Write("data", Image(-1, 0, {0, 0})), kLength), kOk);
  EXPECT_EQ(file.RepairFreeList({{3, -1}}), kDamagedFreeList);          // beyond the file
  EXPECT_EQ(file.RepairFreeList({{2, -1}, {1, 2}}), kDamagedFreeList);  // not ascending
}

// Runs read through the blocks kept show what the file holds after every kind of write: records
// stored, changed and released, and writes that failed; with only three blocks kept, blocks go
// and come back all the time. Long runs are read straight from the file.
TEST(RecordFile, RunsReadThroughTheBlocksKeptFollowEveryWrite) {
  os::MemoryFileSystem memory;
  os::FaultFileSystem faults(memory);
  os::UseFileSystem use(faults);
  RecordFile file;
  file.LimitReadCache(3);
  ASSERT_EQ(file.Create("RUNS.DAT", kLength), kOk);
  std::vector<std::vector<char>> model(1);  // by record number; record 0, the header, unused
  std::mt19937 random(21);
  // Needs at least one record, or the modulus would be zero; the loop only stores until the model
  // has 20 entries.
  const auto any_record = [&] { return 1 + static_cast<std::int32_t>(random() % (model.size() - 1)); };
  // Live records start with four zero bytes; a free one holds its link there.
  const auto live = [&](std::int32_t number) {
    // A link is -1 or a record number from 1 up, so a free record never starts with four zero
    // bytes.
    return std::all_of(model[number].begin(), model[number].begin() + 4, [](char c) { return c == 0; });
  };
  for (int step = 0; step < 4000; ++step) {
    const std::vector<char> bytes = Live(static_cast<char>('a' + random() % 26));
    const int what = model.size() < 20 ? 0 : static_cast<int>(random() % 10);
    if (what <= 2) {
      std::int32_t number = 0;
      ASSERT_EQ(file.StoreNewRecord(&number, bytes.data()), kOk);
      // A number equal to the model's size means the file grew; a smaller one is a released record
      // used again.
      if (number == static_cast<std::int32_t>(model.size())) model.emplace_back();
      model[number] = bytes;
    } else if (what == 3) {
      const std::int32_t number = any_record();
      if (!live(number)) continue;
      // Taken before the release, which makes this record the new head and the old head its link.
      const std::string link = Int32Bytes(file.FirstFree());
      ASSERT_EQ(file.ReleaseRecord(number), kOk);
      model[number].assign(kLength, '\0');
      std::memcpy(model[number].data(), link.data(), 4);
    } else if (what == 4) {
      const std::int32_t number = any_record();
      // The next write fails and the model stays unchanged, so later runs must still show the old
      // bytes. A free record may be picked too, since nothing reaches it.
      faults.FailOperation(os::Operation::kWrite, 1, os::kWriteError);
      ASSERT_EQ(file.WriteRecord(number, bytes.data()), os::kWriteError);
    } else if (what == 5) {
      const std::int32_t number = any_record();
      // Writing over a free record would destroy its link and break the list.
      if (!live(number)) continue;
      ASSERT_EQ(file.WriteRecord(number, bytes.data()), kOk);
      model[number] = bytes;
    } else {
      const std::int32_t first = any_record();
      const int longest = static_cast<int>(model.size()) - first;
      // The run never passes the last record: with 20 entries and first = 19, longest is 1 and so
      // is count. Only case 9 allows up to 400 records, to get runs too long for the blocks kept.
      const int count = 1 + static_cast<int>(random() % std::min(what == 9 ? 400 : 12, longest));
      std::vector<char> run(static_cast<std::size_t>(count) * kLength);
      ASSERT_EQ(file.ReadRun(first, count, run.data()), kOk);
      for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(std::equal(model[first + i].begin(), model[first + i].end(), run.begin() + i * kLength))
            << "step " << step << ", record " << first + i;
      }
    }
  }
  // Guards the test itself: with few records, the long runs would hardly occur.
  EXPECT_GT(model.size(), 500u);
  std::vector<char> beyond(kLength);
  EXPECT_EQ(file.ReadRun(static_cast<std::int32_t>(model.size()), 1, beyond.data()), os::kReadError);
}

}  // namespace
}  // namespace storage
