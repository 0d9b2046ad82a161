// Index files damaged or made by something else, and the insertions the engine refuses.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "planner/storage/index_file.h"
#include "planner/storage/status.h"
#include "tests/planner/storage/index_fixture.h"
#include "tests/support/temp_dir.h"

namespace storage {
namespace {

using testing::IndexImage;
using testing::Key;
using testing::PageSpec;
using testing::UniformPage;
using testing::Walk;

// Builds index files byte by byte with one chosen defect, opens them through IndexFile and checks
// which status or integrity message comes back; further tests pin the page layout and the
// insertions refused for lack of levels or page numbers. The image helpers write the bytes,
// TempDir puts them on disk, and the engine then reads them like any other file. The page cache is
// shared, so each test initialises it before opening an index. With key length 10 a record takes 5
// + 80 * 19 = 1525 bytes and the header fills the first one, so page n starts at n * kPage.
constexpr std::size_t kPage = 1525;

enum class Action { kOpen, kSeek, kStepBack, kInsert, kRemove };

int RunAction(IndexFile& index, Action action) {
  std::int32_t record = 0;
  std::string key = Key(0);
  switch (action) {
    case Action::kOpen: return kOk;
    case Action::kSeek: return index.SeekKey(&record, &key);
    case Action::kStepBack: return index.StepBackward(&record, &key);
    case Action::kInsert: return index.InsertKey(1000, Key(1000));
    case Action::kRemove: return index.RemoveKey(&record, Key(0));
  }
  return kOk;
}

// `image` with the byte at `at` replaced.
std::string With(std::string image, std::size_t at, char byte) {
  // The image is a by-value copy, so several cases can start from the same undamaged one.
  image[at] = byte;
  return image;
}

// `image` with free-list links written into its pages 2, 3, ...
std::string WithLinks(std::string image, const std::vector<std::int32_t>& links) {
  // A free page keeps its link in its first four bytes: links {3, 2} make page 2 point to page 3
  // and page 3 back to page 2.
  for (std::size_t i = 0; i < links.size(); ++i) testing::PutInt32(image, (i + 2) * kPage, links[i]);
  return image;
}

// A chain of `levels` full pages, page i's children all page i + 1, the last a leaf.
std::vector<PageSpec> Chain(int levels) {
  std::vector<PageSpec> pages;
  // Sharing one child among all 81 links gives a tree of any depth with one page per level.
  for (int level = 1; level <= levels; ++level) pages.push_back(UniformPage(1, 80, level < levels ? level + 1 : 0));
  return pages;
}

TEST(DamagedIndex, DamageIsReportedWithItsOwnStatus) {
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  const std::string leaf = IndexImage(1, {UniformPage(0, 3, 0)});
  const std::string full_leaf = IndexImage(1, {UniformPage(0, 80, 0)});
  // A root with a single entry, Key(100), between left child 2 and right child 3.
  PageSpec small_right{2, {{Key(100), 100, 3}}};
  struct Case {
    const char* name;
    std::string image;
    Action action;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {"entry count above 80", With(leaf, kPage, 81), Action::kSeek, kDamagedPage},
      {"entry count 0", With(leaf, kPage, 0), Action::kStepBack, kDamagedPage},
      {"key longer than the key length", With(leaf, kPage + 5 + 8, 11), Action::kSeek, kDamagedPage},
      {"child outside the file", IndexImage(1, {UniformPage(0, 3, 9)}), Action::kSeek, kDamagedPage},
      {"child beyond page 32767", IndexImage(1, {UniformPage(0, 3, 40000)}), Action::kSeek, kDamagedPage},
      {"leaf entry with a child", IndexImage(1, {PageSpec{0, {{Key(1), 1, 1}}}}), Action::kRemove, kDamagedPage},
      {"page reachable twice", IndexImage(1, {UniformPage(0, 3, 1)}), Action::kStepBack, kDamagedTree},
      {"page reachable twice, while inserting", IndexImage(1, {UniformPage(0, 3, 1)}), Action::kInsert, kDamagedTree},
      {"deeper than four levels", IndexImage(1, Chain(5)), Action::kSeek, kDamagedTree},
      {"root outside the file", IndexImage(7, {UniformPage(0, 3, 0)}), Action::kOpen, kDamagedTree},
      {"root negative", IndexImage(-1, {}), Action::kOpen, kDamagedTree},
      {"free-list link outside the file", WithLinks(IndexImage(1, {UniformPage(0, 80, 0), {}}, 2, 1), {99}),
       Action::kInsert, kDamagedFreeList},
      {"free-list cycle", WithLinks(IndexImage(1, {UniformPage(0, 80, 0), {}, {}}, 2, 2), {3, 2}), Action::kInsert,
       kDamagedFreeList},
      {"free count beyond the file", IndexImage(1, {UniformPage(0, 3, 0)}, 1, 5), Action::kOpen, kDamagedFreeList},
      {"sibling too small to repair",
       IndexImage(1, {small_right, UniformPage(0, 40, 0), UniformPage(101, 39, 0)}), Action::kRemove, kDamagedTree},
      {"underfull page met by a removal",
       IndexImage(1, {small_right, UniformPage(0, 20, 0), UniformPage(101, 40, 0)}), Action::kRemove, kDamagedTree},
  };
  // clang-format on
  TempDir dir;
  for (const Case& c : cases) {
    IndexFile index;
    const int opened = index.Open(dir.Write("BAD.IDX", c.image), 10, true);
    // Damage may surface in Open or in the action; the first failure counts, and no action runs on
    // an index that did not open.
    const int status = opened != kOk ? opened : RunAction(index, c.action);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(StorageStatus(), c.status) << c.name;
    EXPECT_FALSE(ResultOk()) << c.name;
  }
}

TEST(DamagedIndex, TheIntegrityCheckNamesTheBrokenInvariant) {
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  PageSpec root{2, {{Key(100), 100, 3}}};
  PageSpec unordered = UniformPage(101, 40, 0);
  // Swaps Key(104) and Key(105). The fourth entry still follows the third, so the fifth, counted
  // from 1, is the first one out of order.
  std::swap(unordered.entries[3], unordered.entries[4]);
  struct Case {
    const char* name;
    std::string image;
    const char* problem;  // the start of the description; "" for a sound index
  };
  // Each broken image differs from the sound one in one respect. Keys 60 to 99 are sorted among
  // themselves but lie below the parent's Key(100), so the very first entry of page 3 is reported.
  const Case cases[] = {
      {"sound", IndexImage(1, {root, UniformPage(0, 40, 0), UniformPage(101, 40, 0)}), ""},
      {"one child under two parents", IndexImage(1, {PageSpec{2, {{Key(100), 100, 2}}}, UniformPage(0, 40, 0)}),
       "page 2 reachable twice"},
      {"entries out of order", IndexImage(1, {root, UniformPage(0, 40, 0), unordered}), "page 3: entry 5 out of order"},
      {"entry on the wrong side of its parent", IndexImage(1, {root, UniformPage(0, 40, 0), UniformPage(60, 40, 0)}),
       "page 3: entry 1 out of order"},
      {"underfull page", IndexImage(1, {root, UniformPage(0, 39, 0), UniformPage(101, 40, 0)}),
       "page 2 holds 39 entries"},
      {"page lost", IndexImage(1, {root, UniformPage(0, 40, 0), UniformPage(101, 40, 0), {}}),
       "page 4 neither in the tree nor free"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    IndexFile index;
    ASSERT_EQ(index.Open(dir.Write("CHECK.IDX", c.image), 10, true), kOk) << c.name;
    const std::string problem = index.CheckIntegrity();
    EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.name;
    // The prefix comparison above holds for any text when the expected problem is "", so this line
    // is what requires a sound index to give no message.
    EXPECT_EQ(problem.empty(), *c.problem == '\0') << c.name;
  }
}

TEST(DamagedIndex, EveryPageFitsWithinItsRecordForAllKeyLengths) {
  // The entries of a page with one-character keys end exactly at its record's end.
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  TempDir dir;
  IndexFile index;
  ASSERT_EQ(index.Create(dir.File("ONE.IDX"), 1, true), kOk);
  // Equal keys are told apart by record number, so all 80 are accepted and fill the root leaf
  // without splitting it.
  for (int i = 1; i <= 80; ++i) ASSERT_EQ(index.InsertKey(i, "x"), kOk);
  ASSERT_EQ(index.Close(), kOk);
  const std::string bytes = dir.Read("ONE.IDX");
  // Header and one page, each 80 * 1 + 725 = 805 bytes.
  ASSERT_EQ(bytes.size(), 2u * 805);
  // Entries take 4 + 4 + 1 + 1 = 10 bytes here, so the last starts at 805 + 5 + 790 = 1600 and
  // ends at 1610, the end of the file. It holds record 80 (0x50), child 0, key length 1 and "x";
  // the explicit size keeps the zero bytes in the expected string.
  EXPECT_EQ(bytes.substr(805 + 5 + 79 * 10, 10), std::string("\x50\0\0\0\0\0\0\0\x01x", 10));
}

TEST(RefusedInsertion, AFifthLevelIsRefusedAndTheIndexStaysAsItWas) {
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  TempDir dir;
  const std::string image = IndexImage(1, Chain(4));
  const std::string path = dir.Write("FULL.IDX", image);
  IndexFile index;
  ASSERT_EQ(index.Open(path, 10, false), kOk);
  // Key(500) lies above every entry, so the path runs through four full pages; splitting them all
  // would need a new root above the present one.
  EXPECT_EQ(index.InsertKey(500, Key(500)), kTreeFull);
  EXPECT_FALSE(ResultOk());
  ASSERT_EQ(index.Close(), kOk);
  const std::string after = dir.Read("FULL.IDX");  // the close adds only the signature
  // Compares the header's free-list fields, root and record length (bytes 0 to 13), then
  // everything from page 1 on, which would also expose a page appended by a half-done split.
  EXPECT_TRUE(after.substr(0, 14) == image.substr(0, 14) && after.substr(kPage) == image.substr(kPage));
}

TEST(RefusedInsertion, NoPageBeyond32767) {
  ASSERT_EQ(InitPageCache(kMinPageCacheSlots), kOk);
  TempDir dir;
  struct Case {
    std::int32_t records;  // in the file, header included
    int status;
  };
  // A split of the full root leaf needs two new pages: numbers `records` and `records` + 1.
  const Case cases[] = {{32766, kOk}, {32767, kIndexFileFull}};
  for (const Case& c : cases) {
    const std::string path = dir.Write("BIG.IDX", IndexImage(1, {UniformPage(0, 80, 0)}));
    // Growing the file raises its record count without building a real tree: the added pages are
    // zeros, neither linked from the root nor in the free list. With 32766 records the split gets
    // pages 32766 and 32767; with 32767 it would need 32768 as well.
    std::filesystem::resize_file(path, c.records * kPage);
    IndexFile index;
    ASSERT_EQ(index.Open(path, 10, false), kOk);
    EXPECT_EQ(index.InsertKey(500, Key(500)), c.status) << c.records;
    // The new root takes the second of the two new pages, hence records + 1; after a refusal the
    // root is still page 1.
    EXPECT_EQ(index.Root(), c.status == kOk ? c.records + 1 : 1) << c.records;
    // A refused insertion must leave the original 80 entries reachable, with no part of the split
    // carried out.
    EXPECT_EQ(Walk(index).size(), c.status == kOk ? 81u : 80u) << c.records;
    ASSERT_EQ(index.Close(), kOk);
  }
}

}  // namespace
}  // namespace storage
