// The page cache of a thread, shared by all index files the thread works on (internal to the
// storage engine). Each thread that works on index files has one of its own (Init), so that
// threads building different index files side by side share nothing; an index file is worked on
// by one thread at a time.
//
// Slots (made as they are needed, up to kPageCacheSlots unless Init is told otherwise), each holding one page in memory
// form with the file it belongs to, its page number and a dirty flag, and a use list of the slot numbers with the least
// recently used slot first. A page is read into the slot at the head of the use list (written back first when dirty);
// changed pages reach the disk only when their slot is reused or their file is flushed.
//
// A slot handed out stays valid until as many further pages as there are slots less one have been
// fetched or made, so an operation may hold the few pages of one path and its siblings at once.
// A page is found through a table of its file by page number, so a large cache costs no more per
// page than a small one.
#pragma once

#include <cstdint>

#include "planner/storage/index_page.h"

namespace storage {

class RecordFile;

// The machine the planner was written for had room for 42 slots; tests use that many to reach the
// paths that write pages back and read them again. On Linux the cache may grow to as many slots as
// an index file can have pages (about 1.8 KB each), so that a rebuild or a long run never decodes
// a page twice; it takes only what the open index has used.
inline constexpr int kMinPageCacheSlots = 42;
inline constexpr int kPageCacheSlots = kHighestPage + 1;

struct CacheSlot {
  SearchFences fences;  // of `page`; MarkDirty makes them stale
  Page page;
  RecordFile* owner = nullptr;  // the page file; nullptr while the slot is free
  int key_length = 0;           // key length of the owner's pages
  std::int32_t number = 0;      // page number in the owner's file
  bool dirty = false;           // changed since read

  // To be called on every change of the page, before it is searched again.
  void MarkDirty() {
    dirty = true;
    fences.current = false;
  }
};

namespace page_cache {

// True once the calling thread's cache has been allocated.
bool Available();
// The most slots it may grow to; 0 without a cache.
int Slots();
// Allocates and clears a cache of `slot_count` slots (at least kMinPageCacheSlots) for the calling
// thread; kNoPageCache when memory is short. Keeps an existing cache of that size as it is; one of
// another size is replaced (REQUIRES: then no index file of the thread is open).
int Init(int slot_count);
// Gives the calling thread's cache back. REQUIRES: no index file of the thread is open.
void Release();

// The slot holding page `number` of `file`, read (and checked) when it is not cached yet; made
// the most recently used. nullptr after an error, with the engine status set: a system code,
// kDamagedPage for bytes that cannot be a page.
CacheSlot* Fetch(RecordFile& file, int key_length, std::int32_t number);
// Writes back the `count` least recently used slots, so that as many new pages can then be
// made without writing (see NewPage).
int CleanOldest(int count);
// The least recently used slot, written back first when dirty, for the new page `number` of
// `file`; the page content is left for the caller to fill. nullptr after an error.
CacheSlot* NewPage(RecordFile& file, int key_length, std::int32_t number);
// Releases page `number` of `file` into the file's free list and frees its slot, if cached.
int Drop(RecordFile& file, std::int32_t number);
// Writes back the dirty pages of `file` and frees its slots. Stops at the first error, leaving
// the slots not yet written as they were.
int Flush(RecordFile& file);

// Frees the slots of `file` without writing them (changes not flushed are lost) and forgets the
// file: for an index that goes away.
void Forget(const RecordFile& file);

}  // namespace page_cache
}  // namespace storage
