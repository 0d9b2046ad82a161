// Inserting many entries in order of their records, a batch at a time and leaf by leaf, with the
// pages that inserting them one after the other gives.
//
// Why the pages are the same: a leaf changes only by the keys that reach it and by its own
// splits, and an inner page only by the middle entries that splits below it send up. So the keys
// of a batch can be parted among the leaves as the tree stands at the batch's start (a key whose
// leaf splits before it comes goes to one of the halves, which that leaf's own earlier keys
// decide); each leaf then takes its keys in their order, keeping the new halves of its splits
// aside; and last the middle entries go up into the inner pages in the order of the keys that
// caused them, each taking its page numbers then, as the split would have taken them one key after
// the other.
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "common/contract.h"
#include "planner/storage/index_file.h"
#include "planner/storage/status.h"

namespace storage {

struct IndexFile::Batch {
  // The leaves as the tree stood at the batch's start, in key order, and between each two the
  // order (OrderOf) of the entry that parts them.
  std::vector<std::int32_t> leaves;
  std::vector<unsigned __int128> parts;
  // A key of the batch as an entry, with its order and its place in the batch.
  struct Key {
    unsigned __int128 order;
    Entry entry;
    std::int32_t number;
  };
  // The keys in their order, with the index into `leaves` of each; then grouped by leaf, each
  // group in the keys' order: group i is by_leaf[group_start[i] .. group_start[i + 1]).
  std::vector<Key> keys;
  std::vector<std::int32_t> leaf_of;
  std::vector<std::int32_t> group_start;
  std::vector<std::int32_t> next_place;  // of each group, while they are made
  std::vector<Key> by_leaf;
  // A split of a leaf: the key that caused it, the middle entry it sends up, and its new half (an
  // index into `halves`, whose page number is taken once the entry goes up).
  struct Split {
    std::int32_t key;
    Entry middle;
    std::int32_t half;
  };
  std::vector<Split> splits;
  std::deque<Page> halves;  // a deque, so that the pages stay where they are as more are added
  std::vector<std::int32_t> half_numbers;
  // The leaf being filled: the leaf itself and the new halves of its splits so far, in key order,
  // and between each two the order of the middle entry that parts them.
  std::vector<Page*> pieces;
  std::vector<unsigned __int128> piece_parts;

  void Clear() {
    leaves.clear();
    parts.clear();
    keys.clear();
    splits.clear();
    halves.clear();
  }
};

namespace {

// For each of `count` keys (at most kSideBySide), the number of entries of `parts` (ascending)
// below its order, into below[i]: binary searches without branches, as the keys of a batch come
// in no order and a branch would be guessed wrong half the time, and side by side, so that the
// processor need not wait for one search's loads before the next's. REQUIRES: `parts` not empty
// (a tree of two levels has an entry in its root).
constexpr int kSideBySide = 8;
template <typename Keyed>  // with a member `order`
void PartsBelow(const std::vector<unsigned __int128>& parts, const Keyed* keys, int count, std::int32_t* below) {
  KORVADEX_ASSERT(!parts.empty());
  const unsigned __int128* base[kSideBySide];
  std::fill_n(base, count, parts.data());
  for (std::size_t size = parts.size(); size > 1; size -= size / 2) {
    for (int i = 0; i < count; ++i) base[i] = base[i][size / 2] < keys[i].order ? base[i] + size / 2 : base[i];
  }
  for (int i = 0; i < count; ++i) {
    below[i] = static_cast<std::int32_t>(base[i] - parts.data()) + (*base[i] < keys[i].order ? 1 : 0);
  }
}

// The place (1 to count + 1) where an entry of order `wanted` goes in `page`, by a binary search
// without branches as in PartsBelow.
int PlaceInOrder(const Page& page, unsigned __int128 wanted) {
  if (page.count == 0) return 1;
  const Entry* base = page.entries + 1;
  for (int size = page.count; size > 1; size -= size / 2) {
    base = OrderOf(base[size / 2], true) < wanted ? base + size / 2 : base;
  }
  return static_cast<int>(base - page.entries) + (OrderOf(*base, true) < wanted ? 1 : 0);
}

// The keys of a batch: as many as the leaves times this, so that each leaf is fetched once for
// a few keys and the parting of the leaves is worked out again after a few keys a leaf.
constexpr std::size_t kBatchKeysPerLeaf = 4;
constexpr std::size_t kMinBatchKeys = 256;

}  // namespace

int IndexFile::TreeDepth(int* depth) {
  *depth = 0;
  for (std::int32_t page = root_; page != 0; ++*depth) {
    if (*depth == kMaxTreeDepth) return SetStatus(kDamagedTree);
    const CacheSlot* slot = Fetch(page);
    if (slot == nullptr) return StorageStatus();
    page = slot->page.Child(0);
  }
  return kOk;
}

int IndexFile::CollectLeaves(std::int32_t page, int level, int depth, Batch* batch) {
  const CacheSlot* slot = Fetch(page);
  if (slot == nullptr) return StorageStatus();
  // A copy: fetching the pages below may take this one's slot.
  const Page inner = slot->page;
  for (int i = 0; i <= inner.count; ++i) {
    if (inner.Child(i) == 0) return SetStatus(kDamagedTree);
    if (level + 2 == depth) {
      batch->leaves.push_back(inner.Child(i));
    } else if (CollectLeaves(inner.Child(i), level + 1, depth, batch) != kOk) {
      return StorageStatus();
    }
    if (i < inner.count) batch->parts.push_back(OrderOf(inner.entries[i + 1], true));
  }
  return kOk;
}

void IndexFile::GroupByLeaf(const std::int32_t* records, const char* keys, std::size_t count, Batch* batch) const {
  batch->keys.resize(count);
  batch->leaf_of.resize(count);
  batch->group_start.assign(batch->leaves.size() + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    Batch::Key& key = batch->keys[i];
    key.entry = ProbeFor({keys + i * key_length_, static_cast<std::size_t>(key_length_)}, records[i]);
    key.order = OrderOf(key.entry, true);
    key.number = static_cast<std::int32_t>(i);
  }
  for (std::size_t i = 0; i < count; i += kSideBySide) {
    const int side_by_side = static_cast<int>(std::min<std::size_t>(kSideBySide, count - i));
    PartsBelow(batch->parts, batch->keys.data() + i, side_by_side, batch->leaf_of.data() + i);
  }
  for (std::size_t i = 0; i < count; ++i) ++batch->group_start[batch->leaf_of[i] + 1];
  for (std::size_t leaf = 0; leaf < batch->leaves.size(); ++leaf) {
    batch->group_start[leaf + 1] += batch->group_start[leaf];
  }
  batch->by_leaf.resize(count);
  batch->next_place.assign(batch->group_start.begin(), batch->group_start.end() - 1);
  for (std::size_t i = 0; i < count; ++i) batch->by_leaf[batch->next_place[batch->leaf_of[i]]++] = batch->keys[i];
}

void IndexFile::FillLeaf(CacheSlot* leaf, std::size_t group, Batch* batch) {
  leaf->MarkDirty();
  batch->pieces.assign(1, &leaf->page);
  batch->piece_parts.clear();
  auto& pieces = batch->pieces;
  auto& parts = batch->piece_parts;
  for (std::int32_t at = batch->group_start[group]; at < batch->group_start[group + 1]; ++at) {
    const Batch::Key& key = batch->by_leaf[at];
    const auto piece =
        static_cast<std::size_t>(std::lower_bound(parts.begin(), parts.end(), key.order) - parts.begin());
    Page& page = *pieces[piece];
    Page* half = nullptr;
    if (page.count == kPageCapacity) half = &batch->halves.emplace_back();
    Entry entry = key.entry;
    if (PlaceInPage(page, PlaceInOrder(page, key.order), &entry, half)) {
      batch->splits.push_back({key.number, entry, static_cast<std::int32_t>(batch->halves.size() - 1)});
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(piece) + 1, half);
      parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(piece), OrderOf(entry, true));
    }
  }
}

int IndexFile::FillLeaves(Batch* batch) {
  // Each leaf with keys is fetched and asked into the processor's cache whole before the leaf
  // before it takes its keys, so that its memory is on the way meanwhile.
  const auto groups = batch->leaves.size();
  const auto next_group = [&](std::size_t from) {
    while (from < groups && batch->group_start[from] == batch->group_start[from + 1]) ++from;
    return from;
  };
  std::size_t group = next_group(0);
  CacheSlot* leaf = group < groups ? Fetch(batch->leaves[group]) : nullptr;
  while (group < groups) {
    if (leaf == nullptr) return StorageStatus();
    const std::size_t following = next_group(group + 1);
    CacheSlot* next_leaf = nullptr;
    if (following < groups) {
      next_leaf = Fetch(batch->leaves[following]);
      if (next_leaf == nullptr) return StorageStatus();
      Prefetch(next_leaf->page);
    }
    if (leaf->page.count < 1 || !leaf->page.IsLeaf()) return SetStatus(kDamagedTree);
    FillLeaf(leaf, group, batch);
    group = following;
    leaf = next_leaf;
  }
  return kOk;
}

int IndexFile::RaiseSplits(int depth, Batch* batch) {
  std::sort(batch->splits.begin(), batch->splits.end(),
            [](const Batch::Split& a, const Batch::Split& b) { return a.key < b.key; });
  batch->half_numbers.assign(batch->halves.size(), 0);
  for (const Batch::Split& split : batch->splits) {
    Search search;
    if (Descend(split.middle, false, &search, depth - 1) != kOk) return StorageStatus();
    if (search.found_level >= 0 || search.depth != depth - 1) return SetStatus(kDamagedTree);
    const std::int32_t root = root_;
    if (PlaceOnPath(search, split.middle, true, &batch->half_numbers[split.half]) != kOk) return StorageStatus();
    if (root_ != root) ++depth;
  }
  for (std::size_t half = 0; half < batch->halves.size(); ++half) {
    CacheSlot* slot = page_cache::NewPage(pages_, key_length_, batch->half_numbers[half]);
    if (slot == nullptr) return StorageStatus();
    slot->page = batch->halves[half];
    slot->MarkDirty();
  }
  return kOk;
}

int IndexFile::InsertBatch(const std::int32_t* records, const char* keys, std::size_t count, int depth, Batch* batch) {
  batch->Clear();
  if (CollectLeaves(root_, 0, depth, batch) != kOk) return StorageStatus();
  GroupByLeaf(records, keys, count, batch);
  if (FillLeaves(batch) != kOk) return StorageStatus();
  return RaiseSplits(depth, batch);
}

int IndexFile::InsertInOrder(const std::int32_t* records, const char* keys, std::size_t count, std::size_t batch_keys) {
  BeginOperation();
  if (!HaveCache()) return StorageStatus();
  KORVADEX_ASSERT(allow_duplicates_ &&
                  std::adjacent_find(records, records + count, std::greater_equal<>()) == records + count);
  cursor_depth_ = 0;
  Batch batch;
  for (std::size_t done = 0; done < count && NoError();) {
    int depth = 0;
    if (TreeDepth(&depth) != kOk) break;
    if (depth < 2) {  // a root alone has no leaves to part the keys among
      InsertKey(records[done], {keys + done * key_length_, static_cast<std::size_t>(key_length_)});
      ++done;
      continue;
    }
    // The pages in the file, as many as the leaves give or take a few in a hundred.
    const auto pages = static_cast<std::size_t>(pages_.RecordSlots());
    const std::size_t size =
        std::min(count - done, batch_keys > 0 ? batch_keys : std::max(kMinBatchKeys, kBatchKeysPerLeaf * pages));
    InsertBatch(records + done, keys + done * key_length_, size, depth, &batch);
    done += size;
  }
  SetResult(NoError());
  return StorageStatus();
}

}  // namespace storage
