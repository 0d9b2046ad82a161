#include "planner/storage/page_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "planner/storage/record_file.h"
#include "planner/storage/status.h"

namespace storage::page_cache {
namespace {

struct FilePages {
  // The slot of each page by page number, -1 for none; as long as the highest page cached so far
  // (at most 32768 entries).
  std::vector<int> slot_of;
  std::vector<int> slots;  // the slots holding its pages, in no order
};

// Room for `limit` slots in one piece, the first size() of them made: a slot is found from its
// number with one addition, and slots handed out stay where they are as the cache grows. Room
// that is never touched costs no memory (a large allocation is mapped page by page as touched).
class SlotArray {
 public:
  explicit SlotArray(int limit) : room_(std::allocator<CacheSlot>().allocate(limit)), limit_(limit) {}
  ~SlotArray() {
    std::destroy_n(room_, size_);
    std::allocator<CacheSlot>().deallocate(room_, limit_);
  }
  SlotArray(const SlotArray&) = delete;
  SlotArray& operator=(const SlotArray&) = delete;

  int size() const { return size_; }
  // REQUIRES: size() below the limit.
  void Add() { std::construct_at(room_ + size_++); }
  CacheSlot& operator[](int slot) { return room_[slot]; }

 private:
  CacheSlot* room_;
  int limit_;
  int size_ = 0;
};

struct Cache {
  // The lists by slot take their room for the limit at once (a few hundred KB at most), so that
  // growing moves nothing.
  explicit Cache(int limit) : limit(limit), slots(limit) {
    older.reserve(limit);
    newer.reserve(limit);
    place.reserve(limit);
  }
  int limit;  // the most slots the cache grows to
  SlotArray slots;
  // The use list, a chain through all slots from the least recently used (oldest) to the most
  // recently used (newest); -1 ends it. Free slots are kept at the oldest end.
  std::vector<int> older, newer;
  int oldest = -1;
  int newest = -1;
  // The cached pages of each file: kept from the file's first page until the file object goes
  // (Forget), as a file is closed and opened again for every store. Every step of a search looks
  // a page up, so the table of the file last asked for is kept at hand.
  std::unordered_map<const RecordFile*, FilePages> where;
  const RecordFile* table_owner = nullptr;
  FilePages* table = nullptr;
  std::vector<int> place;  // by slot: its place in the `slots` of its file
  std::array<std::uint8_t, IndexRecordLength(kMaxKeyLength)> disk_image;  // a page being moved
};

// The calling thread's cache, made by Init and given back by Release. A plain pointer: every step
// of a search reaches the cache through it, and a thread-local object with a destructor would be
// checked for its construction at each of them. The cache of a thread that ends without Release
// (the main thread) goes with the process.
thread_local Cache* cache = nullptr;

FilePages& TableOf(const RecordFile& file) {
  if (cache->table_owner != &file) {
    cache->table = &cache->where[&file];
    cache->table_owner = &file;
  }
  return *cache->table;
}

int SlotOf(const RecordFile& file, std::int32_t number) {
  const std::vector<int>& slot_of = TableOf(file).slot_of;
  return number >= 0 && number < static_cast<std::int32_t>(slot_of.size()) ? slot_of[number] : -1;
}

// Notes that `slot` now holds page `number` of `file`.
void AddToTable(const RecordFile& file, std::int32_t number, int slot) {
  FilePages& table = TableOf(file);
  if (number >= static_cast<std::int32_t>(table.slot_of.size())) table.slot_of.resize(number + 1, -1);
  table.slot_of[number] = slot;
  cache->place[slot] = static_cast<int>(table.slots.size());
  table.slots.push_back(slot);
}

// Notes that `slot`, holding page `number` of `file`, is freed.
void RemoveFromTable(const RecordFile& file, std::int32_t number, int slot) {
  FilePages& table = TableOf(file);
  table.slot_of[number] = -1;
  const int last = table.slots.back();
  table.slots[cache->place[slot]] = last;
  cache->place[last] = cache->place[slot];
  table.slots.pop_back();
}

// Forgets the table of `file`, which goes away.
void DropTable(const RecordFile& file) {
  cache->where.erase(&file);
  if (cache->table_owner == &file) cache->table_owner = nullptr;
}

void Unlink(int slot) {
  const int before = cache->older[slot], after = cache->newer[slot];
  (before == -1 ? cache->oldest : cache->newer[before]) = after;
  (after == -1 ? cache->newest : cache->older[after]) = before;
}

// Puts `slot` (not in the list) at the newest end of the use list.
void LinkNewest(int slot) {
  cache->older[slot] = cache->newest;
  cache->newer[slot] = -1;
  (cache->newest == -1 ? cache->oldest : cache->newer[cache->newest]) = slot;
  cache->newest = slot;
}

void MarkUsed(int slot) {
  if (slot == cache->newest) return;
  Unlink(slot);
  LinkNewest(slot);
}

// Moves `slot` to the oldest end, so that it is taken before any slot in use.
void MarkOldest(int slot) {
  if (slot == cache->oldest) return;
  Unlink(slot);
  cache->older[slot] = -1;
  cache->newer[slot] = cache->oldest;
  cache->older[cache->oldest] = slot;
  cache->oldest = slot;
}

void Free(int slot) {
  CacheSlot& freed = cache->slots[slot];
  if (freed.owner != nullptr) RemoveFromTable(*freed.owner, freed.number, slot);
  freed.owner = nullptr;
  freed.dirty = false;
  MarkOldest(slot);
}

// A new slot at the newest end, or -1 when the cache is as large as it may grow (then a slot in
// use is taken instead).
int AddSlot() {
  if (cache->slots.size() >= cache->limit) return -1;
  cache->slots.Add();
  const int slot = cache->slots.size() - 1;
  cache->older.push_back(-1);
  cache->newer.push_back(-1);
  cache->place.push_back(-1);
  LinkNewest(slot);
  return slot;
}

std::int32_t HighestPage(const RecordFile& file) { return std::min(file.RecordSlots() - 1, kHighestPage); }

int WriteBack(CacheSlot& slot) {
  if (!slot.dirty) return kOk;
  EncodePage(slot.page, slot.key_length, cache->disk_image.data());
  if (slot.owner->WriteRecord(slot.number, cache->disk_image.data()) == kOk) slot.dirty = false;
  return StorageStatus();
}

// A free slot, a new one while the cache may grow, else the least recently used slot written
// back and freed; now the most recently used. -1 after an error.
int TakeSlot() {
  const int oldest = cache->oldest;
  if (oldest == -1 || cache->slots[oldest].owner != nullptr) {
    if (const int added = AddSlot(); added != -1) return added;
    if (oldest == -1) return -1;
  }
  if (cache->slots[oldest].owner != nullptr && WriteBack(cache->slots[oldest]) != kOk) return -1;
  Free(oldest);
  MarkUsed(oldest);
  return oldest;
}

CacheSlot* Claim(int slot, RecordFile& file, int key_length, std::int32_t number) {
  CacheSlot& claimed = cache->slots[slot];
  claimed.owner = &file;
  claimed.key_length = key_length;
  claimed.number = number;
  claimed.dirty = false;
  claimed.fences.current = false;
  AddToTable(file, number, slot);
  return &claimed;
}

}  // namespace

bool Available() { return cache != nullptr; }

int Slots() { return cache == nullptr ? 0 : cache->limit; }

int Init(int slot_count) {
  SetResult(true);
  slot_count = std::max(slot_count, kMinPageCacheSlots);
  if (cache != nullptr && cache->limit == slot_count) return kOk;
  Release();
  try {
    cache = new Cache(slot_count);
  } catch (const std::bad_alloc&) {
    return SetStatus(kNoPageCache);
  }
  return kOk;
}

void Release() {
  delete cache;
  cache = nullptr;
}

CacheSlot* Fetch(RecordFile& file, int key_length, std::int32_t number) {
  if (const int found = SlotOf(file, number); found != -1) {
    MarkUsed(found);
    return &cache->slots[found];
  }
  const int slot = TakeSlot();
  if (slot == -1 || file.ReadRecord(number, cache->disk_image.data()) != kOk) return nullptr;
  if (!DecodePage(cache->disk_image.data(), key_length, HighestPage(file), &cache->slots[slot].page)) {
    SetStatus(kDamagedPage);
    return nullptr;
  }
  return Claim(slot, file, key_length, number);
}

int CleanOldest(int count) {
  for (int slot = cache->oldest; slot != -1 && count > 0; slot = cache->newer[slot], --count) {
    if (cache->slots[slot].owner != nullptr && WriteBack(cache->slots[slot]) != kOk) return StorageStatus();
  }
  return kOk;
}

CacheSlot* NewPage(RecordFile& file, int key_length, std::int32_t number) {
  const int slot = TakeSlot();
  return slot == -1 ? nullptr : Claim(slot, file, key_length, number);
}

int Drop(RecordFile& file, std::int32_t number) {
  if (file.ReleaseRecord(number) != kOk) return StorageStatus();
  if (const int found = SlotOf(file, number); found != -1) Free(found);
  return kOk;
}

namespace {

// The slots holding pages of `file` (a copy, as freeing them changes the table's list): a store
// closes an index three times, and neither a cache of mostly free slots nor a large file may cost
// for that.
std::vector<int> SlotsOf(const RecordFile& file) { return TableOf(file).slots; }

}  // namespace

int Flush(RecordFile& file) {
  for (const int slot : SlotsOf(file)) {
    if (WriteBack(cache->slots[slot]) != kOk) return StorageStatus();
    Free(slot);
  }
  return kOk;
}

void Forget(const RecordFile& file) {
  for (const int slot : SlotsOf(file)) Free(slot);
  DropTable(file);
}

}  // namespace storage::page_cache
