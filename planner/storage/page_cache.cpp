#include "planner/storage/page_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "common/prompter.h"
#include "planner/storage/record_file.h"
#include "planner/storage/status.h"

namespace storage::page_cache {
namespace {

struct Cache {
  std::array<CacheSlot, kPageCacheSlots> slots;
  std::array<int, kPageCacheSlots> use_list;  // slot indexes, least recently used first
  std::array<std::uint8_t, IndexRecordLength(kMaxKeyLength)> disk_image;  // a page being moved
};

std::unique_ptr<Cache> cache;

// Moves use-list entry `at` to the end (most recently used).
void MarkUsed(int at) {
  std::rotate(cache->use_list.begin() + at, cache->use_list.begin() + at + 1, cache->use_list.end());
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
  CacheSlot& slot = cache->slots[cache->use_list.front()];
  if (slot.owner != nullptr && WriteBack(slot) != kOk) return nullptr;
  slot.owner = nullptr;
  MarkUsed(0);
  return &slot;
}

void Claim(CacheSlot& slot, RecordFile& file, int key_length, std::int32_t number) {
  slot.owner = &file;
  slot.key_length = key_length;
  slot.number = number;
  slot.dirty = false;
}

}  // namespace

bool Available() { return cache != nullptr; }

int Init() {
  SetResult(true);
  if (cache) return kOk;
  cache.reset(new (std::nothrow) Cache());
  if (!cache) {
    SetStatus(kNoPageCache);
    CurrentPrompter().OutOfMemory();
    return kNoPageCache;
  }
  for (int i = 0; i < kPageCacheSlots; ++i) cache->use_list[i] = i;
  return kOk;
}

void Release() { cache.reset(); }

CacheSlot* Fetch(RecordFile& file, int key_length, std::int32_t number) {
  const int newest = cache->use_list.back();
  if (cache->slots[newest].owner == &file && cache->slots[newest].number == number) return &cache->slots[newest];
  for (int at = 0; at < kPageCacheSlots; ++at) {
    CacheSlot& slot = cache->slots[cache->use_list[at]];
    if (slot.owner == &file && slot.number == number) {
      MarkUsed(at);
      return &slot;
    }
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
  for (int at = 0; at < count; ++at) {
    CacheSlot& slot = cache->slots[cache->use_list[at]];
    if (slot.owner != nullptr && WriteBack(slot) != kOk) return StorageStatus();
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
  for (CacheSlot& slot : cache->slots) {
    if (slot.owner == &file && slot.number == number) {
      slot.owner = nullptr;
      slot.dirty = false;
    }
  }
  return kOk;
}

int Flush(RecordFile& file) {
  for (CacheSlot& slot : cache->slots) {
    if (slot.owner != &file) continue;
    if (WriteBack(slot) != kOk) return StorageStatus();
    slot.owner = nullptr;
  }
  return kOk;
}

void Forget(const RecordFile& file) {
  for (CacheSlot& slot : cache->slots) {
    if (slot.owner == &file) {
      slot.owner = nullptr;
      slot.dirty = false;
    }
  }
}

}  // namespace storage::page_cache
