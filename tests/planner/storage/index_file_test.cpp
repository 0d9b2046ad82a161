#include "planner/storage/index_file.h"

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "planner/storage/status.h"
#include "platform/os/file.h"
#include "tests/planner/storage/index_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace storage {
namespace {

using testing::Item;
using testing::Key;
using testing::Walk;

class IndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk); }

  // A fresh index with key length 10 in the test directory.
  void CreateIndex(bool duplicates) { ASSERT_EQ(index_.Create(dir_.File("INDEX.IDX"), 10, duplicates), kOk); }

  void Insert(std::int32_t record, const std::string& key) {
    ASSERT_EQ(index_.InsertKey(record, key), kOk);
    ASSERT_TRUE(ResultOk()) << key << " " << record;
  }

  TempDir dir_;
  IndexFile index_;
};

TEST_F(IndexFileTest, AnEmptyIndexHasNoEntries) {
  CreateIndex(true);
  std::int32_t record = 0;
  std::string key = "x";
  EXPECT_EQ(index_.StepForward(&record, &key), kOk);
  EXPECT_FALSE(ResultOk());
  EXPECT_EQ(index_.StepBackward(&record, &key), kOk);
  EXPECT_FALSE(ResultOk());
  EXPECT_EQ(index_.SeekKey(&record, &key), kOk);
  EXPECT_FALSE(ResultOk());
  EXPECT_EQ(index_.Root(), 0);
  int depth = -1;
  EXPECT_EQ(index_.CheckIntegrity(nullptr, &depth), "");
  EXPECT_EQ(depth, 0);
}

TEST_F(IndexFileTest, The81stEntrySplitsAFullRoot) {
  CreateIndex(false);
  for (int i = 1; i <= 80; ++i) Insert(i, Key(i));
  int depth = 0;
  EXPECT_EQ(index_.CheckIntegrity(nullptr, &depth), "");
  EXPECT_EQ(depth, 1);
  Insert(81, Key(81));
  EXPECT_EQ(index_.CheckIntegrity(nullptr, &depth), "");
  EXPECT_EQ(depth, 2);
  ASSERT_EQ(index_.Close(), kOk);

  // Read the pages straight from the file: the new root holds one entry, its children 40 each.
  const std::string bytes = dir_.Read("INDEX.IDX");
  const int length = 1525;
  auto int32_at = [&](std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint8_t>(bytes[at + 3]) << 24);
  };
  ASSERT_EQ(bytes.size(), 4u * length);
  const std::int32_t root = int32_at(8);
  ASSERT_EQ(root, 3);
  const std::size_t root_at = root * length;
  EXPECT_EQ(bytes[root_at], 1);
  EXPECT_EQ(bytes.substr(root_at + 5 + 8, 11), "\x0a" + Key(41));
  for (std::int32_t child : {int32_at(root_at + 1), int32_at(root_at + 5 + 4)}) {
    ASSERT_TRUE(child == 1 || child == 2);
    EXPECT_EQ(bytes[child * length], 40) << child;
  }
}

TEST_F(IndexFileTest, DuplicateKeysComeInRecordNumberOrder) {
  CreateIndex(true);
  Insert(9, Key(1));
  for (std::int32_t record : {7, 3, 5}) Insert(record, Key(2));
  Insert(1, Key(3));
  EXPECT_EQ(Walk(index_), (std::vector<Item>{{Key(1), 9}, {Key(2), 3}, {Key(2), 5}, {Key(2), 7}, {Key(3), 1}}));
  std::int32_t record = 0;
  std::string key = Key(2);
  ASSERT_EQ(index_.SeekKey(&record, &key), kOk);
  EXPECT_TRUE(ResultOk());
  EXPECT_EQ(record, 3);
}

TEST_F(IndexFileTest, AnEntryIsInsertedOnlyOnce) {
  struct Case {
    const char* name;
    bool duplicates;
    std::int32_t second_record;
    bool inserted;
  };
  const Case cases[] = {
      {"duplicates, same record", true, 4, false},
      {"duplicates, other record", true, 5, true},
      {"unique, other record", false, 5, false},
  };
  for (const Case& c : cases) {
    CreateIndex(c.duplicates);
    Insert(4, Key(1));
    EXPECT_EQ(index_.InsertKey(c.second_record, Key(1)), kOk) << c.name;
    EXPECT_EQ(ResultOk(), c.inserted) << c.name;
    EXPECT_EQ(Walk(index_).size(), c.inserted ? 2u : 1u) << c.name;
    ASSERT_EQ(index_.Close(), kOk);
  }
}

TEST_F(IndexFileTest, SeekFindsTheFirstEntryNotBelowTheKey) {
  CreateIndex(true);
  for (int i = 1; i <= 400; ++i) Insert(i, Key(2 * i));  // three levels' worth of splits
  struct Case {
    std::string key;
    bool found;
    std::int32_t record;
  };
  // clang-format off
  const Case cases[] = {
      {"", true, 1},                  // below everything
      {Key(2), true, 1},              // the first
      {Key(161), true, 81},           // between two entries
      {Key(162), true, 81},           // exactly
      {"k00000001", true, 5},         // a prefix sorts before the longer key
      {Key(800), true, 400},          // the last
      {Key(801), false, 0},           // above everything
      {"k000000800xyz", true, 400},   // cut to the key length first
  };
  // clang-format on
  for (const Case& c : cases) {
    std::int32_t record = 0;
    std::string key = c.key;
    ASSERT_EQ(index_.SeekKey(&record, &key), kOk) << c.key;
    EXPECT_EQ(ResultOk(), c.found) << c.key;
    if (c.found) {
      EXPECT_EQ(record, c.record) << c.key;
      EXPECT_EQ(key, Key(2 * c.record)) << c.key;
    }
  }
}

TEST_F(IndexFileTest, StepBackwardAfterSeekingPastTheEndGivesTheLastEntry) {
  CreateIndex(false);
  for (int i = 1; i <= 200; ++i) Insert(i, Key(i));
  std::int32_t record = 0;
  std::string key = Key(999);
  ASSERT_EQ(index_.SeekKey(&record, &key), kOk);
  EXPECT_FALSE(ResultOk());
  ASSERT_EQ(index_.StepBackward(&record, &key), kOk);
  EXPECT_TRUE(ResultOk());
  EXPECT_EQ(record, 200);
}

TEST_F(IndexFileTest, InsertAndRemoveLeaveNoCurrentEntry) {
  CreateIndex(false);
  for (int i = 1; i <= 100; ++i) Insert(i, Key(i));
  for (bool insert : {true, false}) {
    std::int32_t record = 0;
    std::string key = Key(50);
    ASSERT_EQ(index_.SeekKey(&record, &key), kOk);
    std::int32_t removed = 0;
    ASSERT_EQ(insert ? index_.InsertKey(500, Key(500)) : index_.RemoveKey(&removed, Key(500)), kOk);
    ASSERT_EQ(index_.StepForward(&record, &key), kOk);
    EXPECT_EQ(record, 1) << insert;
  }
}

TEST_F(IndexFileTest, RemoveReportsTheRecordNumber) {
  CreateIndex(false);
  Insert(17, Key(1));
  std::int32_t record = 0;
  ASSERT_EQ(index_.RemoveKey(&record, Key(2)), kOk);
  EXPECT_FALSE(ResultOk());  // missing: no error
  ASSERT_EQ(index_.RemoveKey(&record, Key(1)), kOk);
  EXPECT_TRUE(ResultOk());
  EXPECT_EQ(record, 17);
  EXPECT_EQ(index_.Root(), 0);
  EXPECT_EQ(index_.Pages().FreeCount(), 1);
}

TEST_F(IndexFileTest, EveryKeyLengthKeepsItsEntriesAcrossClose) {
  for (int key_length = 1; key_length <= 10; ++key_length) {
    const std::string path = dir_.File("K" + std::to_string(key_length));
    ASSERT_EQ(index_.Create(path, key_length, true), kOk);
    std::vector<Item> expected;
    for (int i = 0; i < 300; ++i) {
      // Ten distinct characters per position; shorter keys too.
      std::string key;
      for (int n = i * 7919, digits = 1 + i % 12; digits > 0; --digits, n /= 10) key += static_cast<char>('0' + n % 10);
      Insert(i + 1, key);
      expected.push_back({key.substr(0, key_length), i + 1});
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(index_.Close(), kOk);
    EXPECT_EQ(dir_.Read("K" + std::to_string(key_length)).size() % (80 * key_length + 725), 0u);

    ASSERT_EQ(index_.Open(path, key_length, true), kOk) << key_length;
    EXPECT_EQ(Walk(index_), expected) << key_length;
    EXPECT_EQ(index_.CheckIntegrity(), "") << key_length;
    ASSERT_EQ(index_.Close(), kOk);
  }
}

TEST_F(IndexFileTest, KeyLengthsAreChecked) {
  struct Case {
    const char* name;
    int create_length;
    int open_length;
    int status;
  };
  const Case cases[] = {
      {"create 11", 11, 0, kBadKeyLength},
      {"create 0", 0, 0, kBadKeyLength},
      {"open 11", 10, 11, kBadKeyLength},
      {"open with another key length", 10, 9, kIndexLengthMismatch},
      {"open a single-page index of longer keys", 10, 1, kIndexLengthMismatch},
  };
  for (const Case& c : cases) {
    const int created = index_.Create(dir_.File("I"), c.create_length, true);
    if (c.open_length == 0) {
      EXPECT_EQ(created, c.status) << c.name;
      EXPECT_FALSE(index_.IsOpen()) << c.name;
      continue;
    }
    Insert(1, "a");
    ASSERT_EQ(index_.Close(), kOk);
    EXPECT_EQ(index_.Open(dir_.File("I"), c.open_length, true), c.status) << c.name;
    EXPECT_FALSE(ResultOk()) << c.name;
    EXPECT_FALSE(index_.IsOpen()) << c.name;
  }
}

TEST_F(IndexFileTest, WithoutAPageCacheEveryOperationFails) {
  CreateIndex(false);
  Insert(1, Key(1));
  ASSERT_EQ(index_.Close(), kOk);
  ReleasePageCache();
  std::int32_t record = 0;
  std::string key = Key(1);
  IndexFile other;
  EXPECT_EQ(other.Create(dir_.File("OTHER"), 10, false), kNoPageCache);
  EXPECT_EQ(index_.Open(dir_.File("INDEX.IDX"), 10, false), kNoPageCache);
  EXPECT_FALSE(ResultOk());
  EXPECT_EQ(index_.InsertKey(2, Key(2)), kNoPageCache);
  EXPECT_EQ(index_.RemoveKey(&record, Key(1)), kNoPageCache);
  EXPECT_EQ(index_.SeekKey(&record, &key), kNoPageCache);
  EXPECT_EQ(index_.StepForward(&record, &key), kNoPageCache);
  EXPECT_EQ(index_.StepBackward(&record, &key), kNoPageCache);
  EXPECT_EQ(index_.Close(), kNoPageCache);
  EXPECT_FALSE(ResultOk());
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  ASSERT_EQ(index_.Open(dir_.File("INDEX.IDX"), 10, false), kOk);
  EXPECT_EQ(Walk(index_), (std::vector<Item>{{Key(1), 1}}));
}

TEST_F(IndexFileTest, AnIndexLeftOpenIsClosedWhenItGoesAway) {
  {
    IndexFile index;
    ASSERT_EQ(index.Create(dir_.File("LEFT.IDX"), 10, false), kOk);
    for (int i = 1; i <= 500; ++i) ASSERT_EQ(index.InsertKey(i, Key(i)), kOk);
  }
  ASSERT_EQ(index_.Open(dir_.File("LEFT.IDX"), 10, false), kOk);
  EXPECT_EQ(Walk(index_).size(), 500u);
  EXPECT_EQ(index_.CheckIntegrity(), "");
}

TEST_F(IndexFileTest, IndexesShareTheCache) {
  // Two indexes changed in turn evict each other's dirty pages; both come out whole.
  IndexFile second;
  CreateIndex(false);
  ASSERT_EQ(second.Create(dir_.File("SECOND.IDX"), 10, false), kOk);
  for (int i = 1; i <= 3000; ++i) {
    Insert(i, Key(i));
    ASSERT_EQ(second.InsertKey(i, Key(3001 - i)), kOk);
  }
  ASSERT_EQ(second.Close(), kOk);
  ASSERT_EQ(second.Open(dir_.File("SECOND.IDX"), 10, false), kOk);
  EXPECT_EQ(Walk(index_).size(), 3000u);
  EXPECT_EQ(Walk(second).size(), 3000u);
  EXPECT_EQ(index_.CheckIntegrity(), "");
  EXPECT_EQ(second.CheckIntegrity(), "");
}

// Each thread has a page cache and a status of its own: two threads making an index file each at
// the same time, on caches so small that pages go back to their files and come again, make the
// same file; a thread without a cache of its own has none, whatever the other thread has.
TEST_F(IndexFileTest, ThreadsWorkOnIndexFilesOfTheirOwn) {
  const auto run = [](IndexFile& index, const std::string& path) {
    if (index.Create(path, 10, true) != kOk) return StorageStatus();
    for (int i = 0; i < 3000; ++i) {
      if (index.InsertKey(i, Key(i * 7919 % 1009)) != kOk) return StorageStatus();
      std::int32_t record = i - 1;
      if (i % 3 == 2 && index.RemoveKey(&record, Key((i - 1) * 7919 % 1009)) != kOk) return StorageStatus();
    }
    return index.Close();
  };
  int without_cache = kOk, worker_status = kNoPageCache;
  std::thread worker([&] {
    IndexFile none;
    without_cache = none.Create(dir_.File("NONE.IDX"), 10, true);
    const WorkerPageCache cache(kMinPageCacheSlots);
    IndexFile index;
    worker_status = run(index, dir_.File("WORKER.IDX"));
  });
  EXPECT_EQ(run(index_, dir_.File("MAIN.IDX")), kOk);
  worker.join();
  EXPECT_EQ(without_cache, kNoPageCache);
  EXPECT_EQ(worker_status, kOk);
  EXPECT_GT(dir_.Read("MAIN.IDX").size(), 20u * 1525);
  EXPECT_TRUE(dir_.Read("WORKER.IDX") == dir_.Read("MAIN.IDX"));
  ASSERT_EQ(index_.Open(dir_.File("WORKER.IDX"), 10, true), kOk);  // with the pages the worker kept
  EXPECT_EQ(index_.CheckIntegrity(), "");
}

// Pages kept in memory until the close make the same file, byte for byte, as pages written back
// whenever the cache needs their slot: inserts and removes in random order, with the index closed
// and opened again in between.
TEST_F(IndexFileTest, PagesKeptInMemoryMakeTheSameFile) {
  std::string files[2];
  for (const bool kept : {false, true}) {
    KeepIndexPagesInMemory(kept);
    const std::string path = dir_.File(kept ? "KEPT.IDX" : "WRITTEN.IDX");
    ASSERT_EQ(index_.Create(path, 10, true), kOk);
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 3000; ++i) ASSERT_EQ(index_.InsertKey(round * 3000 + i, Key(i * 7919 % 1009)), kOk);
      for (int i = 0; i < 3000; i += 2) {
        std::int32_t record = round * 3000 + i;
        ASSERT_EQ(index_.RemoveKey(&record, Key(i * 7919 % 1009)), kOk);
      }
      ASSERT_EQ(index_.Close(), kOk);
      ASSERT_EQ(index_.Open(path, 10, true), kOk);
    }
    ASSERT_EQ(index_.Close(), kOk);
    files[kept] = dir_.Read(kept ? "KEPT.IDX" : "WRITTEN.IDX");
  }
  EXPECT_GT(files[0].size(), 100u * 1525);
  EXPECT_TRUE(files[0] == files[1]);
}

// The file of a fixed run of inserts and removes, with keys of every length and zero bytes, is
// pinned by the hash of the file the engine wrote before its search was rewritten for speed: the
// engine may get faster, but its files stay byte for byte the same.
TEST_F(IndexFileTest, AFixedRunMakesTheSameFileAsEver) {
  const auto fnv1a = [](const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
    return hash;
  };
  std::mt19937 random(24);
  const auto random_key = [&] {
    std::string key(random() % 12, '\0');
    for (char& c : key) c = "\0\1A\xff"[random() % 4];
    return key;
  };
  std::uint64_t hashes[2];
  for (const bool duplicates : {false, true}) {
    ASSERT_EQ(index_.Create(dir_.File("FIXED.IDX"), 10, duplicates), kOk);
    for (int i = 0; i < 6000; ++i) {
      ASSERT_EQ(index_.InsertKey(i, i % 2 ? Key(i * 7919 % 4001) : random_key()), kOk);
      if (i % 3 == 2) {
        std::int32_t record = i - 1;
        ASSERT_EQ(index_.RemoveKey(&record, Key((i - 1) * 7919 % 4001)), kOk);
      }
    }
    ASSERT_EQ(index_.Close(), kOk);
    hashes[duplicates] = fnv1a(dir_.Read("FIXED.IDX"));
  }
  EXPECT_EQ(hashes[false], 9860880593370079027u);
  EXPECT_EQ(hashes[true], 995766722342818002u);
}

// Pages kept in memory outlive the close; opening the file again takes them back only when
// nobody has changed it in between.
TEST_F(IndexFileTest, KeptPagesComeBackOnlyForAnUnchangedFile) {
  const auto build = [&](const std::string& name, int first) {
    ASSERT_EQ(index_.Create(dir_.File(name), 10, false), kOk);
    for (int i = first; i < first + 2000; ++i) Insert(i, Key(i));
    ASSERT_EQ(index_.Close(), kOk);
  };
  const auto first_key = [&](const std::string& name) {
    EXPECT_EQ(index_.Open(dir_.File(name), 10, false), kOk);
    std::int32_t record = 0;
    std::string key;
    EXPECT_EQ(index_.SeekKey(&record, &key), kOk);
    EXPECT_EQ(index_.Close(), kOk);
    return record;
  };
  build("A.IDX", 1);
  build("B.IDX", 5001);
  EXPECT_EQ(first_key("A.IDX"), 1);
  EXPECT_EQ(first_key("A.IDX"), 1);         // from the pages kept
  dir_.Write("A.IDX", dir_.Read("B.IDX"));  // the same size; within one clock tick even the same time:
  os::SetFileTime(dir_.File("A.IDX"), timespec{1000000000, 0});  // so the test sets one apart
  EXPECT_EQ(first_key("A.IDX"), 5001);
}

// A full disk meets a page written back by the cache (pages written at once) or the close
// (pages kept in memory); either way no entry is lost and the close can be repeated.
TEST_F(IndexFileTest, AFailedWriteLosesNoEntry) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "pages kept in memory" : "pages written at once");
    KeepIndexPagesInMemory(kept);
    CreateIndex(false);
    int inserted = 0;
    {
      FileSizeLimit limit(30 * 1525);
      while (inserted < 5000 && index_.InsertKey(inserted + 1, Key(inserted * 7919 % 10007)) == kOk) {
        ASSERT_TRUE(ResultOk());
        ++inserted;
      }
      if (!kept) {
        EXPECT_EQ(StorageStatus(), 101);
        EXPECT_FALSE(ResultOk());
      }
      EXPECT_EQ(index_.Close(), 101);
      EXPECT_TRUE(index_.IsOpen());  // the close can be repeated
    }
    ASSERT_GT(inserted, 1000);
    ASSERT_EQ(index_.Close(), kOk);
    ASSERT_EQ(index_.Open(dir_.File("INDEX.IDX"), 10, false), kOk);
    std::int64_t entries = 0;
    EXPECT_EQ(index_.CheckIntegrity(&entries), "");
    EXPECT_EQ(entries, inserted);
    ASSERT_EQ(index_.Close(), kOk);
  }
}

}  // namespace
}  // namespace storage
