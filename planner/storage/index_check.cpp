// The integrity check of an index: walks the tree and the free list and names the first broken
// invariant (index_file.h).
#include <algorithm>
#include <string>
#include <vector>

#include "planner/storage/bytes.h"
#include "planner/storage/index_file.h"
#include "planner/storage/status.h"

namespace storage {
namespace {

std::string PageText(std::int32_t page) { return "page " + std::to_string(page); }

// True when entry `a` comes strictly before entry `b`.
bool Before(const Entry& a, const Entry& b, bool by_record) { return CompareEntries(a, b, by_record) < 0; }

}  // namespace

// Checks `page` and all below it, depth first, and returns the first problem or "". Every entry
// must lie strictly between `low` and `high`, the ancestors' entries on either side; nullptr means
// no bound there. `leaf_depth` is negative until the first leaf sets it, and `seen` and `entries`
// gather over the whole walk.
std::string IndexFile::CheckSubtree(std::int32_t page, int depth, const Entry* low, const Entry* high, int* leaf_depth,
                                    std::vector<bool>* seen, std::int64_t* entries) {
  if (depth > kMaxTreeDepth) return "more than 4 levels";
  if (page < 1 || page >= static_cast<std::int32_t>(seen->size())) return PageText(page) + " outside the file";
  // Marking a page before going below it also stops a child link that leads back to an ancestor.
  if ((*seen)[page]) return PageText(page) + " reachable twice";
  (*seen)[page] = true;
  const CacheSlot* slot = Fetch(page);
  if (slot == nullptr) return PageText(page) + ": status " + std::to_string(StorageStatus());
  const Page copy = slot->page;  // the walk below reuses the cache
  if (page != root_ && copy.count < kMinPageFill) {
    return PageText(page) + " holds " + std::to_string(copy.count) + " entries";
  }
  for (int i = 1; i <= copy.count; ++i) {
    const Entry& entry = copy.entries[i];
    // The first entry is compared with the bound from above, each later one with its neighbour;
    // equal entries fail too.
    const Entry* before = i > 1 ? &copy.entries[i - 1] : low;
    if ((before != nullptr && !Before(*before, entry, allow_duplicates_)) ||
        (high != nullptr && !Before(entry, *high, allow_duplicates_))) {
      return PageText(page) + ": entry " + std::to_string(i) + " out of order";
    }
  }
  *entries += copy.count;
  if (copy.IsLeaf()) {
    if (*leaf_depth < 0) *leaf_depth = depth;
    return *leaf_depth == depth ? "" : PageText(page) + ": leaves at different depths";
  }
  // A page of n entries has n + 1 children: child i lies between entries i and i + 1, and the two
  // outer children inherit `low` and `high`. A child of 0 here is reported as outside the file.
  for (int i = 0; i <= copy.count; ++i) {
    const Entry* below = i < copy.count ? &copy.entries[i + 1] : high;
    std::string problem =
        CheckSubtree(copy.Child(i), depth + 1, i > 0 ? &copy.entries[i] : low, below, leaf_depth, seen, entries);
    if (!problem.empty()) return problem;
  }
  return "";
}

// Returns "" for a sound index. `entries` and `depth` may be nullptr and are set only on success.
// The tree is walked first, so that the free list can be checked against the pages it marked.
std::string IndexFile::CheckIntegrity(std::int64_t* entries, int* depth) {
  BeginOperation();
  if (!HaveCache()) return "no page cache";
  std::vector<bool> seen(pages_.RecordSlots(), false);
  std::int64_t count = 0;
  int leaf_depth = -1;
  if (root_ != 0) {
    const std::string problem = CheckSubtree(root_, 1, nullptr, nullptr, &leaf_depth, &seen, &count);
    if (!problem.empty()) return problem;
  }
  std::vector<std::uint8_t> record(pages_.RecordLength());
  std::int32_t next = pages_.FirstFree();
  // The stored count bounds the walk, and `seen` catches a list that loops or runs into the tree.
  // Each free page holds the number of the next in its first four bytes.
  for (std::int32_t i = 0; i < pages_.FreeCount(); ++i) {
    if (next < 1 || next >= static_cast<std::int32_t>(seen.size())) return "free-list link outside the file";
    if (seen[next]) return PageText(next) + " in the free list and elsewhere";
    seen[next] = true;
    if (pages_.ReadRecord(next, record.data()) != kOk) return "free " + PageText(next) + " unreadable";
    next = LoadInt32(record.data());
  }
  // After exactly FreeCount() pages the link must be the end mark -1; with a count of 0 that is
  // FirstFree() itself.
  if (next != -1) return "free list longer than its count";
  for (std::size_t page = 1; page < seen.size(); ++page) {
    if (!seen[page]) return PageText(static_cast<std::int32_t>(page)) + " neither in the tree nor free";
  }
  if (entries != nullptr) *entries = count;
  // An empty tree leaves `leaf_depth` at -1, which is reported as depth 0.
  if (depth != nullptr) *depth = std::max(leaf_depth, 0);
  return "";
}

}  // namespace storage
