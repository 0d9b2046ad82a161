// Randomized tests of the index against a simple in-memory model.
#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "planner/storage/index_file.h"
#include "planner/storage/status.h"
#include "tests/planner/storage/index_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace storage {
namespace {

using testing::Item;
using testing::Key;
using testing::Walk;

struct Config {
  const char* name;
  int key_length;
  bool duplicates;
};

// The index's contents as the model sees them: (key, record) pairs; without duplicates no two
// with the same key.
class Model {
 public:
  explicit Model(bool duplicates) : duplicates_(duplicates) {}

  bool Insert(const Item& item) {
    if (!duplicates_ && KeyPresent(item.first)) return false;
    return items_.insert(item).second;
  }
  // Removes (key, record), without duplicates the entry of the key; the removed record or 0.
  std::int32_t Remove(const Item& item) {
    auto at = duplicates_ ? items_.find(item) : items_.lower_bound({item.first, INT_MIN});
    if (at == items_.end() || at->first != item.first) return 0;
    const std::int32_t record = at->second;
    items_.erase(at);
    return record;
  }
  // The first entry whose key is not below `key`, or end.
  std::set<Item>::const_iterator Seek(const std::string& key) const { return items_.lower_bound({key, INT_MIN}); }
  // Some entry at or after `item`, for removals that hit.
  const Item* Near(const Item& item) const {
    auto at = items_.lower_bound(item);
    if (at == items_.end()) at = items_.begin();
    return at == items_.end() ? nullptr : &*at;
  }
  const std::set<Item>& items() const { return items_; }

 private:
  bool KeyPresent(const std::string& key) const {
    auto at = items_.lower_bound({key, INT_MIN});
    return at != items_.end() && at->first == key;
  }

  bool duplicates_;
  std::set<Item> items_;
};

// The key of `number` in an index of `key_length`: its last digits, so that short keys differ
// too. The index gets the key with kTail behind it, which it must cut off.
std::string ModelKey(int number, int key_length) { return Key(number).substr(kMaxKeyLength - key_length); }
constexpr const char* kTail = "tail";

// Checks the whole index against the model: both walks, seeks with a few steps around them,
// and the tree's shape.
void Verify(IndexFile& index, const Model& model, std::mt19937& random, const std::string& label) {
  const std::vector<Item> expected(model.items().begin(), model.items().end());
  ASSERT_EQ(Walk(index), expected) << label;
  ASSERT_EQ(Walk(index, false), std::vector<Item>(expected.rbegin(), expected.rend())) << label;
  std::int64_t entries = -1;
  ASSERT_EQ(index.CheckIntegrity(&entries), "") << label;
  ASSERT_EQ(entries, static_cast<std::int64_t>(expected.size())) << label;

  for (int probe = 0; probe < 100; ++probe) {
    std::string key = ModelKey(static_cast<int>(random() % 21000), index.KeyLength());
    auto at = model.Seek(key);
    std::int32_t record = 0;
    ASSERT_EQ(index.SeekKey(&record, &key), kOk);
    ASSERT_EQ(ResultOk(), at != model.items().end()) << label << " seek " << key;
    if (!ResultOk()) continue;
    ASSERT_EQ(Item(key, record), *at) << label;
    for (int step = 0; step < 3 && std::next(at) != model.items().end(); ++step) {
      ++at;
      ASSERT_EQ(index.StepForward(&record, &key), kOk);
      ASSERT_EQ(Item(key, record), *at) << label << " forward";
    }
    for (int step = 0; step < 5 && at != model.items().begin(); ++step) {
      --at;
      ASSERT_EQ(index.StepBackward(&record, &key), kOk);
      ASSERT_EQ(Item(key, record), *at) << label << " backward";
    }
  }
}

class IndexModelTest : public ::testing::TestWithParam<Config> {
 protected:
  void SetUp() override { ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk); }
};

TEST_P(IndexModelTest, MixedInsertsAndRemovesMatchTheModel) {
  const Config config = GetParam();
  TempDir dir;
  const std::string path = dir.File("MODEL.IDX");
  std::mt19937 random(20261216);
  IndexFile index;
  ASSERT_EQ(index.Create(path, config.key_length, config.duplicates), kOk);
  Model model(config.duplicates);

  // Insert share per phase: growing, churning, shrinking, growing again.
  const int insert_percent[] = {90, 75, 50, 20, 75, 35};
  for (int phase = 0; phase < 6; ++phase) {
    for (int op = 0; op < 6000; ++op) {
      Item item{ModelKey(static_cast<int>(random() % 20000), config.key_length),
                1 + static_cast<std::int32_t>(random() % 3)};
      if (static_cast<int>(random() % 100) < insert_percent[phase]) {
        ASSERT_EQ(index.InsertKey(item.second, item.first + kTail), kOk);
        ASSERT_EQ(ResultOk(), model.Insert(item)) << phase << " insert " << item.first;
      } else {
        if (random() % 4 != 0) {  // mostly removals that hit
          if (const Item* present = model.Near(item)) item = *present;
        }
        std::int32_t record = item.second;
        ASSERT_EQ(index.RemoveKey(&record, item.first + kTail), kOk);
        const std::int32_t removed = model.Remove(item);
        ASSERT_EQ(ResultOk(), removed != 0) << phase << " remove " << item.first;
        if (removed != 0) {
          ASSERT_EQ(record, removed);
        }
      }
    }
    ASSERT_EQ(index.Close(), kOk);
    ASSERT_EQ(index.Open(path, config.key_length, config.duplicates), kOk);
    Verify(index, model, random, std::string(config.name) + " phase " + std::to_string(phase));
  }

  // Removing everything leaves an empty tree and every page in the free list.
  std::vector<Item> rest(model.items().begin(), model.items().end());
  std::shuffle(rest.begin(), rest.end(), random);
  for (const Item& item : rest) {
    std::int32_t record = item.second;
    ASSERT_EQ(index.RemoveKey(&record, item.first), kOk);
    ASSERT_TRUE(ResultOk());
  }
  ASSERT_EQ(index.Close(), kOk);
  ASSERT_EQ(index.Open(path, config.key_length, config.duplicates), kOk);
  EXPECT_EQ(index.Root(), 0);
  EXPECT_GT(index.Pages().RecordSlots(), 1);
  EXPECT_EQ(index.Pages().FreeCount(), index.Pages().RecordSlots() - 1);
  EXPECT_EQ(index.CheckIntegrity(), "");
}

INSTANTIATE_TEST_SUITE_P(Configs, IndexModelTest,
                         ::testing::Values(Config{"duplicates", 10, true}, Config{"unique", 10, false},
                                           Config{"short keys", 3, true}),
                         [](const auto& info) { return CaseName(info.param.name); });

// Keys of every length up to the key length, of bytes that make prefixes and zero bytes common,
// and negative record numbers: the index orders them as the model does (bytes unsigned, a
// prefix first, so "A" before "A\0"; equal keys by signed record number), and a seek finds the
// first entry not below each key and record 0.
TEST(IndexKeyOrder, KeysOfAnyLengthWithZeroBytesOrderAsTheirBytes) {
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  TempDir dir;
  std::mt19937 random(1216);
  const auto random_key = [&] {
    std::string key(random() % (kMaxKeyLength + 1), '\0');
    for (char& c : key) c = "\0\1A\xff"[random() % 4];
    return key;
  };
  for (const bool duplicates : {true, false}) {
    SCOPED_TRACE(duplicates ? "duplicates" : "unique");
    IndexFile index;
    Model model(duplicates);
    ASSERT_EQ(index.Create(dir.File("ORDER.IDX"), kMaxKeyLength, duplicates), kOk);
    for (int i = 0; i < 5000; ++i) {
      const Item item{random_key(), static_cast<std::int32_t>(random() % 5) - 2};
      ASSERT_EQ(index.InsertKey(item.second, item.first), kOk);
      ASSERT_EQ(ResultOk(), model.Insert(item));
    }
    EXPECT_EQ(Walk(index), std::vector<Item>(model.items().begin(), model.items().end()));
    for (int probe = 0; probe < 500; ++probe) {
      std::string key = random_key();
      // A seek of a duplicates index looks for (key, record 0).
      const auto at = model.items().lower_bound({key, duplicates ? 0 : INT_MIN});
      std::int32_t record = 0;
      ASSERT_EQ(index.SeekKey(&record, &key), kOk);
      ASSERT_EQ(ResultOk(), at != model.items().end());
      if (ResultOk()) {
        EXPECT_EQ(Item(key, record), *at);
      }
    }
    ASSERT_EQ(index.Close(), kOk);
  }
}

TEST(IndexDepth, AFourLevelTreeEmptiesCompletely) {
  // Ascending keys leave pages half full, so 150000 entries need four levels (three hold ~136000).
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  TempDir dir;
  IndexFile index;
  ASSERT_EQ(index.Create(dir.File("DEEP.IDX"), 10, false), kOk);
  constexpr int kCount = 150000;
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(index.InsertKey(i + 1, Key(i)), kOk);
  std::int64_t entries = 0;
  ASSERT_EQ(index.CheckIntegrity(&entries), "");
  EXPECT_EQ(entries, kCount);
  std::vector<int> order(kCount);
  for (int i = 0; i < kCount; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i = 0; i < kCount; ++i) {
    std::int32_t record = 0;
    ASSERT_EQ(index.RemoveKey(&record, Key(order[i])), kOk);
    ASSERT_EQ(record, order[i] + 1);
    if (i == kCount / 2) {
      ASSERT_EQ(index.CheckIntegrity(), "");
    }
  }
  EXPECT_EQ(index.Root(), 0);
  EXPECT_EQ(index.Pages().FreeCount(), index.Pages().RecordSlots() - 1);
}

}  // namespace
}  // namespace storage
