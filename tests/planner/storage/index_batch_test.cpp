// Inserting in record order a batch at a time (InsertInOrder) against inserting the same entries
// one by one (InsertKey): the files must be the same byte for byte, for keys in every kind of
// order, trees of one to four levels, batches of any size and a cache that holds few pages.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "planner/storage/index_file.h"
#include "planner/storage/status.h"
#include "tests/planner/storage/index_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace storage {
namespace {

using testing::Key;

constexpr int kKeyLength = 10;

// Keys of a run, `key_length` bytes each one after the other (the last bytes of keys of
// kKeyLength), in one of several orders.
enum class Order { kRandom, kAscending, kDescending, kFewKeys, kClustered };

std::string MakeKeys(Order order, int count, int key_length = kKeyLength) {
  std::mt19937 random(count);
  std::string keys;
  for (int i = 0; i < count; ++i) {
    std::string key;
    switch (order) {
      case Order::kRandom:
        key.resize(kKeyLength);
        for (char& c : key) c = static_cast<char>(random());  // zero bytes too
        break;
      case Order::kAscending: key = Key(i); break;
      case Order::kDescending: key = Key(count - i); break;
      case Order::kFewKeys: key = Key(static_cast<int>(random() % 7)); break;  // equal keys by record
      case Order::kClustered:  // a few prefixes, as an area's appointments by date
        key = Key(static_cast<int>(random() % 5) * 100000000 + i * 3 + static_cast<int>(random() % 50));
        break;
    }
    keys += key.substr(kKeyLength - key_length);
  }
  return keys;
}

std::vector<std::int32_t> Records(int count, std::int32_t first) {
  std::vector<std::int32_t> records(count);
  for (int i = 0; i < count; ++i) records[i] = first + 2 * i;  // ascending, with gaps
  return records;
}

class IndexBatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    KeepIndexPagesInMemory(true);
    ReleasePageCache();
  }

  // The file of the entries inserted one by one.
  std::string OneByOne(const std::string& keys, const std::vector<std::int32_t>& records, int key_length) {
    EXPECT_EQ(InitPageCache(kPageCacheSlots), kOk);
    IndexFile index;
    EXPECT_EQ(index.Create(dir_.File("ONE.IDX"), key_length, true), kOk);
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(index.InsertKey(records[i], keys.substr(i * key_length, key_length)), kOk);
    }
    EXPECT_EQ(index.Close(), kOk);
    return dir_.Read("ONE.IDX");
  }

  // The file of the entries inserted in order, handed over in calls of `per_call` entries.
  std::string InOrder(const std::string& keys, const std::vector<std::int32_t>& records, int key_length,
                      int cache_slots, std::size_t per_call, std::size_t batch_keys) {
    EXPECT_EQ(InitPageCache(cache_slots), kOk);
    IndexFile index;
    EXPECT_EQ(index.Create(dir_.File("BATCH.IDX"), key_length, true), kOk);
    for (std::size_t done = 0; done < records.size(); done += per_call) {
      const std::size_t count = std::min(per_call, records.size() - done);
      EXPECT_EQ(index.InsertInOrder(records.data() + done, keys.data() + done * key_length, count, batch_keys), kOk);
      EXPECT_TRUE(ResultOk());
    }
    std::int64_t entries = 0;
    EXPECT_EQ(index.CheckIntegrity(&entries, &depth_), "");
    EXPECT_EQ(entries, static_cast<std::int64_t>(records.size()));
    EXPECT_EQ(index.Close(), kOk);
    return dir_.Read("BATCH.IDX");
  }

  TempDir dir_;
  int depth_ = 0;  // of the last tree made in order
};

TEST_F(IndexBatchTest, InOrderMakesTheFileOfOneByOne) {
  struct Case {
    Order order;
    int count;
    int depth;
    int key_length = kKeyLength;
  };
  const Case cases[] = {
      {Order::kRandom, 0, 0},        {Order::kRandom, 1, 1},        {Order::kRandom, 80, 1},
      {Order::kRandom, 81, 2},       {Order::kRandom, 3000, 2},     {Order::kRandom, 30000, 3},
      {Order::kAscending, 5000, 3},  {Order::kDescending, 5000, 3}, {Order::kFewKeys, 20000, 3},
      {Order::kClustered, 20000, 3}, {Order::kRandom, 20000, 3, 1}, {Order::kAscending, 20000, 3, 3},
  };
  for (const Case& c : cases) {
    const std::string keys = MakeKeys(c.order, c.count, c.key_length);
    const std::vector<std::int32_t> records = Records(c.count, 7);
    const std::string expected = OneByOne(keys, records, c.key_length);
    struct Way {
      int cache_slots;
      std::size_t per_call, batch_keys;
    };
    for (const Way way : {Way{kPageCacheSlots, 1024, 0}, Way{kPageCacheSlots, 100000, 1},
                          Way{kPageCacheSlots, 100000, 97}, Way{kMinPageCacheSlots, 333, 0}}) {
      SCOPED_TRACE(::testing::Message() << "order " << static_cast<int>(c.order) << ", " << c.count << " keys of "
                                        << c.key_length << ", " << way.cache_slots << " slots, " << way.per_call
                                        << " a call, " << way.batch_keys << " a batch");
      EXPECT_TRUE(InOrder(keys, records, c.key_length, way.cache_slots, way.per_call, way.batch_keys) == expected);
      EXPECT_EQ(depth_, c.depth);
    }
  }
}

// Four levels: the root splits while the middle entries of a batch go up.
TEST_F(IndexBatchTest, InOrderGrowsAFourthLevel) {
  const int count = 150000;
  const std::string keys = MakeKeys(Order::kAscending, count);
  const std::vector<std::int32_t> records = Records(count, 1);
  const std::string expected = OneByOne(keys, records, kKeyLength);
  EXPECT_TRUE(InOrder(keys, records, kKeyLength, kPageCacheSlots, count, 0) == expected);
  EXPECT_EQ(depth_, 4);
}

// A full disk meets the pages as the cache writes them back: the insertion reports it.
TEST_F(IndexBatchTest, AFailedWriteIsReported) {
  KeepIndexPagesInMemory(false);
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  const int count = 5000;
  const std::string keys = MakeKeys(Order::kRandom, count);
  const std::vector<std::int32_t> records = Records(count, 1);
  IndexFile index;
  ASSERT_EQ(index.Create(dir_.File("FULL.IDX"), kKeyLength, true), kOk);
  {
    FileSizeLimit limit(30 * IndexRecordLength(kKeyLength));
    EXPECT_EQ(index.InsertInOrder(records.data(), keys.data(), count), 101);
    EXPECT_FALSE(ResultOk());
  }
  ASSERT_EQ(index.Create(dir_.File("FULL.IDX"), kKeyLength, true), kOk);  // made anew, as the caller does
  EXPECT_EQ(index.Close(), kOk);
}

}  // namespace
}  // namespace storage
