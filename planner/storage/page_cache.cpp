#include "planner/storage/page_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "common/prompter.h"
#include "planner/storage/record_file.h"
#include "planner/storage/status.h"

namespace storage::page_cache {
namespace {

// Which page a slot holds, for finding it in one step.
struct PageId {
  const RecordFile* owner;
  std::int32_t number;
  bool operator==(const PageId&) const = default;
};

struct PageIdHash {
  std::size_t operator()(const PageId& id) const {
    return std::hash<const void*>()(id.owner) * 31 + static_cast<std::size_t>(id.number);
  }
};

struct Cache {
  explicit Cache(int slot_count) : slots(slot_count), older(slot_count), newer(slot_count) {
    for (int i = 0; i < slot_count; ++i) {
      older[i] = i - 1;
      newer[i] = i + 1;
    }
    newest = slot_count - 1;
    newer[newest] = -1;
  }
  std::vector<CacheSlot> slots;
  // The use list, a chain through all slots from the least recently used (oldest) to the most
  // recently used (newest); -1 ends it.
  std::vector<int> older, newer;
  int oldest = 0;
  int newest = 0;
  std::unordered_map<PageId, int, PageIdHash> where;  // the slot of each cached page
  std::array<std::uint8_t, IndexRecordLength(kMaxKeyLength)> disk_image;  // a page being moved
};

std::unique_ptr<Cache> cache;

int SlotIndex(const CacheSlot& slot) { return static_cast<int>(&slot - cache->slots.data()); }

// Moves `slot` to the newest end of the use list.
void MarkUsed(int slot) {
  if (slot == cache->newest) return;
  const int before = cache->older[slot], after = cache->newer[slot];
  if (before == -1) {
    cache->oldest = after;
  } else {
    cache->newer[before] = after;
  }
  cache->older[after] = before;
  cache->older[slot] = cache->newest;
  cache->newer[slot] = -1;
  cache->newer[cache->newest] = slot;
  cache->newest = slot;
}

void Free(CacheSlot& slot) {
  if (slot.owner != nullptr) cache->where.erase(PageId{slot.owner, slot.number});
  slot.owner = nullptr;
  slot.dirty = false;
}

std::int32_t HighestPage(const RecordFile& file) {
  return std::min(file.RecordSlots() - 1, kHighestPage);
}

int WriteBack(CacheSlot& slot) {
  if (!slot.dirty) return kOk;
  EncodePage(slot.page, slot.key_length, cache->disk_image.data());
  if (slot.owner->WriteRecord(slot.number, cache->disk_image.data()) == kOk) slot.dirty = false;
  return StorageStatus();
}

// The least recently used slot, written back and freed, now the most recently used.
CacheSlot* TakeOldestSlot() {
  const int oldest = cache->oldest;
  CacheSlot& slot = cache->slots[oldest];
  if (slot.owner != nullptr && WriteBack(slot) != kOk) return nullptr;
  Free(slot);
  MarkUsed(oldest);
  return &slot;
}

void Claim(CacheSlot& slot, RecordFile& file, int key_length, std::int32_t number) {
  slot.owner = &file;
  slot.key_length = key_length;
  slot.number = number;
  slot.dirty = false;
  cache->where[PageId{&file, number}] = SlotIndex(slot);
}

}  // namespace

bool Available() { return cache != nullptr; }

int Init(int slot_count) {
  SetResult(true);
  slot_count = std::max(slot_count, kMinPageCacheSlots);
  if (cache && static_cast<int>(cache->slots.size()) == slot_count) return kOk;
  cache.reset();
  try {
    cache = std::make_unique<Cache>(slot_count);
  } catch (const std::bad_alloc&) {
    SetStatus(kNoPageCache);
    CurrentPrompter().OutOfMemory();
    return kNoPageCache;
  }
  return kOk;
}

void Release() { cache.reset(); }

CacheSlot* Fetch(RecordFile& file, int key_length, std::int32_t number) {
  if (const auto found = cache->where.find(PageId{&file, number}); found != cache->where.end()) {
    MarkUsed(found->second);
    return &cache->slots[found->second];
  }
  CacheSlot* slot = TakeOldestSlot();
  if (slot == nullptr || file.ReadRecord(number, cache->disk_image.data()) != kOk) return nullptr;
  if (!DecodePage(cache->disk_image.data(), key_length, HighestPage(file), &slot->page)) {
    SetStatus(kDamagedPage);
    return nullptr;
  }
  Claim(*slot, file, key_length, number);
  return slot;
}

int CleanOldest(int count) {
  for (int slot = cache->oldest; slot != -1 && count > 0; slot = cache->newer[slot], --count) {
    if (cache->slots[slot].owner != nullptr && WriteBack(cache->slots[slot]) != kOk) return StorageStatus();
  }
  return kOk;
}

CacheSlot* NewPage(RecordFile& file, int key_length, std::int32_t number) {
  CacheSlot* slot = TakeOldestSlot();
  if (slot != nullptr) Claim(*slot, file, key_length, number);
  return slot;
}

int Drop(RecordFile& file, std::int32_t number) {
  if (file.ReleaseRecord(number) != kOk) return StorageStatus();
  if (const auto found = cache->where.find(PageId{&file, number}); found != cache->where.end()) {
    Free(cache->slots[found->second]);
  }
  return kOk;
}

namespace {

// The slots holding pages of `file`, found through the pages cached rather than all slots: a
// store closes an index three times, and a cache of mostly free slots must not cost for that.
std::vector<int> SlotsOf(const RecordFile& file) {
  std::vector<int> slots;
  for (const auto& [page, slot] : cache->where) {
    if (page.owner == &file) slots.push_back(slot);
  }
  return slots;
}

}  // namespace

int Flush(RecordFile& file) {
  for (const int slot : SlotsOf(file)) {
    if (WriteBack(cache->slots[slot]) != kOk) return StorageStatus();
    Free(cache->slots[slot]);
  }
  return kOk;
}

void Forget(const RecordFile& file) {
  for (const int slot : SlotsOf(file)) Free(cache->slots[slot]);
}

}  // namespace storage::page_cache
