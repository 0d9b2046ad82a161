#include "planner/storage/index_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/prompter.h"
#include "planner/storage/status.h"

namespace storage {
namespace {

// Set for the whole process (by tests, before their files are opened), read by every thread that
// opens an index.
std::atomic<bool> keep_pages_in_memory = true;

}  // namespace

void KeepIndexPagesInMemory(bool keep) { keep_pages_in_memory.store(keep, std::memory_order_relaxed); }

int InitPageCache(int slot_count) {
  BeginOperation();
  if (page_cache::Init(slot_count) == kNoPageCache) CurrentPrompter().OutOfMemory();
  return StorageStatus();
}

void ReleasePageCache() { page_cache::Release(); }

int PageCacheSlots() { return page_cache::Slots(); }

WorkerPageCache::WorkerPageCache(int slot_count) {
  BeginOperation();
  page_cache::Init(slot_count);
}

WorkerPageCache::~WorkerPageCache() { page_cache::Release(); }

IndexFile::~IndexFile() {
  // Without a cache there is nothing to forget, and Close would refuse anyway.
  if (!page_cache::Available()) return;
  if (IsOpen()) Close();
  // The cache must not keep pages, or the table of pages, of an index that no longer exists,
  // even when they could not be written.
  page_cache::Forget(pages_);
}

bool IndexFile::HaveCache() {
  if (page_cache::Available()) return true;
  SetStatus(kNoPageCache);
  SetResult(false);
  return false;
}

bool IndexFile::Prepare(int key_length, bool allow_duplicates) {
  BeginOperation();
  SetResult(false);
  if (!HaveCache() || (IsOpen() && Close() != kOk)) return false;
  if (key_length < 1 || key_length > kMaxKeyLength) {
    SetStatus(kBadKeyLength);
    return false;
  }
  root_ = 0;
  cursor_depth_ = 0;
  key_length_ = key_length;
  allow_duplicates_ = allow_duplicates;
  pages_.KeepInMemory(keep_pages_in_memory.load(std::memory_order_relaxed));
  return true;
}

int IndexFile::Create(const std::string& path, int key_length, bool allow_duplicates) {
  if (!Prepare(key_length, allow_duplicates)) return StorageStatus();
  return pages_.CreateFile(path, IndexRecordLength(key_length), kHighestPage);
}

int IndexFile::Open(const std::string& path, int key_length, bool allow_duplicates) {
  if (!Prepare(key_length, allow_duplicates) ||
      pages_.OpenFile(path, IndexRecordLength(key_length), kIndexLengthMismatch, kHighestPage) != kOk) {
    return StorageStatus();
  }
  // The root number comes from the file and is checked before use; 0 stands for an empty tree.
  if (pages_.RootPage() < 0 || pages_.RootPage() >= pages_.RecordSlots() || pages_.RootPage() > kHighestPage) {
    // Closed directly, because Close would first replace the root number in pages_ with root_,
    // which is still 0 here.
    pages_.file_.Close();
    pages_.Clear();
    SetResult(false);
    return SetStatus(kDamagedTree);
  }
  root_ = pages_.RootPage();
  return kOk;
}

int IndexFile::Close() {
  BeginOperation();
  if (!HaveCache()) return StorageStatus();
  cursor_depth_ = 0;
  // The pages go out before the root number is handed over; after a failed flush the index stays
  // open.
  if (page_cache::Flush(pages_) != kOk) return StorageStatus();
  pages_.root_page_ = root_;
  return pages_.Close();
}

Entry IndexFile::ProbeFor(std::string_view key, std::int32_t record) const {
  Entry probe;
  probe.record = record;
  // Longer keys are cut to the key length, so keys that differ only beyond it are equal to the
  // index.
  probe.SetKey(key.substr(0, key_length_));
  return probe;
}

int IndexFile::SearchPage(CacheSlot& slot, const Entry& probe, bool* found) const {
  if (!slot.fences.current || slot.fences.by_record != allow_duplicates_) {
    ComputeFences(slot.page, allow_duplicates_, &slot.fences);
  }
  const unsigned __int128 wanted = OrderOf(probe, allow_duplicates_);
  const int below = EntriesBelow(slot.page, slot.fences, wanted);
  *found = below < slot.page.count && OrderOf(slot.page.entries[below + 1], allow_duplicates_) == wanted;
  return below;
}

bool IndexFile::OnPath(const Level* path, int depth, std::int32_t page) {
  return std::any_of(path, path + depth, [page](const Level& level) { return level.page == page; });
}

// Protects the descents against a damaged file: a link back to a page on the path, or a tree
// deeper than kMaxTreeDepth, ends in kDamagedTree instead of an endless loop or an overfull path.
bool IndexFile::MayDescend(const Level* path, int depth, std::int32_t page) {
  if (depth < kMaxTreeDepth && !OnPath(path, depth, page)) return true;
  SetStatus(kDamagedTree);
  return false;
}

int IndexFile::Descend(const Entry& probe, bool to_predecessor, Search* search, int levels) {
  for (std::int32_t page = root_; page != 0 && search->depth < levels;) {
    if (!MayDescend(search->path, search->depth, page)) return StorageStatus();
    CacheSlot* slot = Fetch(page);
    if (slot == nullptr) return StorageStatus();
    Prefetch(slot->page);
    int position = slot->page.count;  // below a hit: the right-most path
    if (search->found_level < 0) {
      bool found = false;
      position = SearchPage(*slot, probe, &found);
      if (found) search->found_level = search->depth;
    }
    search->slots[search->depth] = slot;
    search->path[search->depth++] = {page, position};
    if (search->found_level >= 0 && !to_predecessor) break;
    page = slot->page.Child(position);
  }
  return kOk;
}

bool IndexFile::CanAllocate(int pages) const {
  // Free pages are used first and the rest extends the file: 3 pages with 1 free need 2 from the
  // end. Slot 0 is not a page, hence the - 1 below.
  const int from_end = pages - pages_.FreeCount();
  return from_end <= 0 || pages_.RecordSlots() - 1 + from_end <= kHighestPage;
}

int IndexFile::ReservePages(int count, std::int32_t* numbers) {
  // Saved so that a failure half-way can give back the numbers already taken.
  const std::int32_t first_free = pages_.first_free_;
  const std::int32_t free_count = pages_.free_count_;
  const std::int32_t record_total = pages_.record_total_;
  for (int i = 0; i < count && NoError(); ++i) pages_.AllocateRecordNumber(&numbers[i]);
  if (NoError()) page_cache::CleanOldest(count);
  if (!NoError()) {  // taking numbers from the free list only read it: put them back
    pages_.first_free_ = first_free;
    pages_.free_count_ = free_count;
    pages_.record_total_ = record_total;
  }
  return StorageStatus();
}

int IndexFile::PlaceEntry(CacheSlot* slot, int at, Entry* entry, std::int32_t new_page, bool* grown) {
  const bool fences_current = slot->fences.current;
  slot->MarkDirty();
  CacheSlot* fresh = nullptr;
  if (slot->page.count == kPageCapacity && (fresh = page_cache::NewPage(pages_, key_length_, new_page)) == nullptr) {
    return StorageStatus();
  }
  *grown = PlaceInPage(slot->page, at, entry, fresh == nullptr ? nullptr : &fresh->page);
  if (*grown) {
    entry->child = new_page;
    fresh->MarkDirty();
  } else if (fences_current) {
    // The entries from `at` on have just moved through the processor's cache.
    ComputeFences(slot->page, slot->fences.by_record, &slot->fences, at);
  }
  return kOk;
}

int IndexFile::InsertKey(std::int32_t record, std::string_view key) {
  BeginOperation();
  if (!HaveCache()) return StorageStatus();
  SetResult(false);
  cursor_depth_ = 0;
  const Entry entry = ProbeFor(key, record);
  Search search;
  if (Descend(entry, false, &search) != kOk || search.found_level >= 0 ||
      PlaceOnPath(search, entry, false, nullptr) != kOk) {
    return StorageStatus();
  }
  SetResult(true);
  return kOk;
}

int IndexFile::PlaceOnPath(const Search& search, Entry entry, bool split_below, std::int32_t* below_number) {
  // Count the splits before changing anything, so that a refused insertion leaves no trace.
  const int levels = search.depth;
  int splits = 0;
  while (splits < levels && search.slots[levels - 1 - splits]->page.count == kPageCapacity) ++splits;
  const bool new_root = splits == levels;
  if (new_root && levels + (split_below ? 1 : 0) == kMaxTreeDepth) return SetStatus(kTreeFull);
  const int new_pages = (split_below ? 1 : 0) + splits + (new_root ? 1 : 0);
  if (!CanAllocate(new_pages)) return SetStatus(kIndexFileFull);
  // All reading and writing that can fail happens before the first change, so that a failed
  // insertion never leaves half a split behind.
  std::int32_t numbers[kMaxTreeDepth + 1];
  if (ReservePages(new_pages, numbers) != kOk) return StorageStatus();

  int used = 0;
  if (split_below) {
    *below_number = numbers[used++];
    entry.child = *below_number;
  }
  bool grown = true;
  for (int level = levels - 1; level >= 0 && grown; --level) {
    if (PlaceEntry(search.slots[level], search.path[level].position + 1, &entry, numbers[used], &grown) != kOk) {
      return StorageStatus();
    }
    if (grown) ++used;
  }
  if (grown) {
    CacheSlot* slot = page_cache::NewPage(pages_, key_length_, numbers[used]);
    if (slot == nullptr) return StorageStatus();
    slot->page.count = 1;
    slot->page.entries[0].child = root_;
    slot->page.entries[1] = entry;
    slot->MarkDirty();
    root_ = numbers[used];
  }
  return kOk;
}

int IndexFile::FetchSiblings(const Search& search) {
  for (int level = search.depth - 1; level > 0; --level) {
    const CacheSlot* slot = Fetch(search.path[level].page);
    if (slot == nullptr) return StorageStatus();
    if (slot->page.count > kMinPageFill) break;  // it loses at most one entry: no repair
    const CacheSlot* parent = Fetch(search.path[level - 1].page);
    if (parent == nullptr) return StorageStatus();
    const int s = search.path[level - 1].position;
    if (parent->page.count < 1) return SetStatus(kDamagedTree);
    const std::int32_t sibling = parent->page.Child(s < parent->page.count ? s + 1 : s - 1);
    if (sibling != 0 && !OnPath(search.path, search.depth, sibling) && Fetch(sibling) == nullptr)
      return StorageStatus();
  }
  return kOk;
}

// A removal leaves a page one entry short (the short page, kMinPageFill - 1 entries). It is
// repaired with its sibling under the same parent, the right neighbour or, when the short page is
// the parent's last child, the left one, and the parent's entry between the two (the separator,
// S below; its child is the right page of the two). Entries keep their children as they move,
// and a child that loses its place beside an entry becomes the outer child of its new page.
//
// Borrow, when the sibling has more than kMinPageFill entries: the separator comes down into the
// short page, `moved` - 1 of the sibling's entries nearest to it follow, and the next one goes up
// as the new separator. Moving 2 from the right and from the left:
//
//          parent  … S …                            parent  … b2 …
//   short [a1 a2]        sibling [b1 b2 b3 b4]  →   short [a1 a2 S b1]  sibling [b3 b4]
//
//          parent  … S]                             parent  … b3]
//   sibling [b1 b2 b3 b4]  short [a1 a2]        →   sibling [b1 b2]  short [b4 S a1 a2]
//
// Merge, when the sibling has exactly kMinPageFill: the separator comes down between the two pages'
// entries, all in the left page, which is full then; the right page is given back and the
// separator leaves the parent, which may now be short itself:
//
//          parent  … S …                            parent  … …
//   short [a1 a2]        sibling [b1 b2 b3]     →   short [a1 a2 S b1 b2 b3]
//
//          parent  … S]                             parent  …]
//   sibling [b1 b2 b3]  short [a1 a2]           →   sibling [b1 b2 b3 S a1 a2]

namespace {

// The short page, its sibling and the parent's entry between them (see above).
struct Neighbours {
  Page& parent;
  int separator;     // the parent's entry between the two pages
  Page& short_page;  // kMinPageFill - 1 entries
  Page& sibling;
};

// The separator and the first `moved` - 1 entries of the right sibling go to the end of the short
// page, the sibling's entry `moved` up into the parent.
void BorrowFromRight(const Neighbours& pages, int moved, std::int32_t sibling_number) {
  Page& short_page = pages.short_page;
  Page& sibling = pages.sibling;
  Entry& separator = pages.parent.entries[pages.separator];
  short_page.entries[kMinPageFill] = separator;
  short_page.entries[kMinPageFill].child = sibling.Child(0);
  std::copy(sibling.entries + 1, sibling.entries + moved, short_page.entries + kMinPageFill + 1);
  short_page.count = kMinPageFill - 1 + moved;
  sibling.entries[0].child = sibling.entries[moved].child;
  separator = sibling.entries[moved];
  separator.child = sibling_number;
  std::copy(sibling.entries + moved + 1, sibling.entries + sibling.count + 1, sibling.entries + 1);
  sibling.count -= moved;
}

// The separator and the whole right sibling go to the end of the short page; the separator
// leaves the parent.
void MergeRightSibling(const Neighbours& pages) {
  Page& parent = pages.parent;
  Page& short_page = pages.short_page;
  short_page.entries[kMinPageFill] = parent.entries[pages.separator];
  short_page.entries[kMinPageFill].child = pages.sibling.Child(0);
  std::copy(pages.sibling.entries + 1, pages.sibling.entries + kMinPageFill + 1, short_page.entries + kMinPageFill + 1);
  short_page.count = kPageCapacity;
  std::copy(parent.entries + pages.separator + 1, parent.entries + parent.count + 1, parent.entries + pages.separator);
  --parent.count;
}

// The last `moved` - 1 entries of the left sibling and the separator go to the front of the short
// page, the sibling's entry before them up into the parent.
void BorrowFromLeft(const Neighbours& pages, int moved, std::int32_t short_number) {
  Page& short_page = pages.short_page;
  Page& sibling = pages.sibling;
  Entry& separator = pages.parent.entries[pages.separator];
  std::copy_backward(short_page.entries + 1, short_page.entries + kMinPageFill,
                     short_page.entries + kMinPageFill + moved);
  short_page.entries[moved] = separator;
  short_page.entries[moved].child = short_page.Child(0);
  const int rising = sibling.count - moved + 1;  // the sibling's entry that goes up
  std::copy(sibling.entries + rising + 1, sibling.entries + sibling.count + 1, short_page.entries + 1);
  short_page.entries[0].child = sibling.entries[rising].child;
  separator = sibling.entries[rising];
  separator.child = short_number;
  sibling.count = rising - 1;
  short_page.count = kMinPageFill - 1 + moved;
}

// The separator, the parent's last entry, and the whole short page go to the end of the left
// sibling.
void MergeIntoLeftSibling(const Neighbours& pages) {
  Page& short_page = pages.short_page;
  Page& sibling = pages.sibling;
  sibling.entries[kMinPageFill + 1] = pages.parent.entries[pages.separator];
  sibling.entries[kMinPageFill + 1].child = short_page.Child(0);
  std::copy(short_page.entries + 1, short_page.entries + kMinPageFill, sibling.entries + kMinPageFill + 2);
  sibling.count = kPageCapacity;
  --pages.parent.count;
}

}  // namespace

int IndexFile::FetchUnderflowPages(const Search& search, int parent_level, UnderflowPages* pages) {
  pages->short_number = search.path[parent_level + 1].page;
  pages->position = search.path[parent_level].position;
  pages->parent = Fetch(search.path[parent_level].page);
  pages->short_page = pages->parent == nullptr ? nullptr : Fetch(pages->short_number);
  if (pages->short_page == nullptr) return StorageStatus();
  const Page& parent = pages->parent->page;
  const Page& short_page = pages->short_page->page;
  if (short_page.count != kMinPageFill - 1 || parent.count < 1) return SetStatus(kDamagedTree);
  pages->sibling_right = pages->position < parent.count;
  pages->sibling_number = parent.Child(pages->sibling_right ? pages->position + 1 : pages->position - 1);
  if (pages->sibling_number == 0 || OnPath(search.path, search.depth, pages->sibling_number)) {
    return SetStatus(kDamagedTree);
  }
  pages->sibling = Fetch(pages->sibling_number);
  if (pages->sibling == nullptr) return StorageStatus();
  const Page& sibling = pages->sibling->page;
  if (sibling.count < kMinPageFill || sibling.IsLeaf() != short_page.IsLeaf()) return SetStatus(kDamagedTree);
  return kOk;
}

int IndexFile::RepairUnderflow(const Search& search, int parent_level, bool* underflow, Released* released) {
  *underflow = false;
  UnderflowPages fetched;
  if (const int status = FetchUnderflowPages(search, parent_level, &fetched); status != kOk) return status;
  const int separator = fetched.sibling_right ? fetched.position + 1 : fetched.position;
  const Neighbours pages{fetched.parent->page, separator, fetched.short_page->page, fetched.sibling->page};
  // Half of what the sibling has beyond the short page's count; 0 when a borrow would leave it
  // short itself.
  const int moved = (pages.sibling.count - (kMinPageFill - 1)) / 2;
  fetched.parent->MarkDirty();
  fetched.short_page->MarkDirty();
  fetched.sibling->MarkDirty();
  if (moved > 0) {
    if (fetched.sibling_right) {
      BorrowFromRight(pages, moved, fetched.sibling_number);
    } else {
      BorrowFromLeft(pages, moved, fetched.short_number);
    }
    return kOk;
  }
  if (fetched.sibling_right) {
    MergeRightSibling(pages);
    released->push_back(fetched.sibling_number);
  } else {
    MergeIntoLeftSibling(pages);
    released->push_back(fetched.short_number);
  }
  *underflow = pages.parent.count < kMinPageFill;
  return kOk;
}

// On input `*record` chooses among equal keys when duplicates are allowed; on success it receives
// the record of the removed entry.
int IndexFile::RemoveKey(std::int32_t* record, std::string_view key) {
  BeginOperation();
  if (!HaveCache()) return StorageStatus();
  SetResult(false);
  cursor_depth_ = 0;
  Search search;
  if (Descend(ProbeFor(key, *record), true, &search) != kOk || search.found_level < 0) return StorageStatus();

  // Everything a repair may read is read before the first change; pages given back are
  // released at the end. So a failed removal changes nothing or, at worst, leaves a page
  // neither in the tree nor free.
  if (FetchSiblings(search) != kOk) return StorageStatus();
  CacheSlot* leaf = Fetch(search.path[search.depth - 1].page);
  CacheSlot* holder = Fetch(search.path[search.found_level].page);
  if (leaf == nullptr || holder == nullptr) return StorageStatus();
  // The path holds the number of entries below the key, so the entry itself is the next one.
  const int k = search.path[search.found_level].position + 1;
  Page& page = holder->page;
  *record = page.entries[k].record;
  if (holder == leaf) {
    std::copy(page.entries + k + 1, page.entries + page.count + 1, page.entries + k);
  } else {  // the in-order predecessor, the leaf's last entry, takes the entry's place
    // The link belongs to the place in the page, not to the entry, and must survive the exchange.
    const std::int32_t child = page.entries[k].child;
    page.entries[k] = leaf->page.entries[leaf->page.count];
    page.entries[k].child = child;
    holder->MarkDirty();
  }
  --leaf->page.count;
  leaf->MarkDirty();

  bool underflow = leaf->page.count < kMinPageFill;
  Released released;
  for (int level = search.depth - 2; level >= 0 && underflow; --level) {
    if (RepairUnderflow(search, level, &underflow, &released) != kOk) return StorageStatus();
  }
  // The root may be short, but not empty. An empty one hands over to its single child, which
  // lowers the tree by a level; for an empty leaf that child is 0 and the tree is empty.
  if (underflow) {
    const CacheSlot* root = Fetch(root_);
    if (root == nullptr) return StorageStatus();
    if (root->page.count == 0) {
      released.push_back(root_);
      root_ = root->page.Child(0);
    }
  }
  for (std::int32_t page : released) {
    if (page_cache::Drop(pages_, page) != kOk) return StorageStatus();
  }
  SetResult(true);
  return kOk;
}

void IndexFile::Report(const Entry& entry, std::int32_t* record, std::string* key) {
  *record = entry.record;
  // Through a fixed-size copy, which is several times faster than copying key_length bytes.
  key->resize(kMaxKeyLength);
  std::memcpy(key->data(), entry.key, kMaxKeyLength);
  key->resize(entry.key_length);
}

// Fetches the deepest cursor page again, as no slot is kept between calls. The cursor must have at
// least one level; a failed fetch discards it.
CacheSlot* IndexFile::CursorSlot() {
  CacheSlot* slot = Fetch(cursor_[cursor_depth_ - 1].page);
  if (slot == nullptr) cursor_depth_ = 0;
  return slot;
}

void IndexFile::Locate(std::string_view key, std::int32_t* record, std::string* found_key) {
  SetResult(false);
  cursor_depth_ = 0;
  const Entry probe = ProbeFor(key, 0);
  bool found = false;
  for (std::int32_t page = root_; page != 0 && !found;) {
    CacheSlot* slot = MayDescend(cursor_, cursor_depth_, page) ? Fetch(page) : nullptr;
    if (slot == nullptr) {
      cursor_depth_ = 0;
      return;
    }
    int position = SearchPage(*slot, probe, &found);
    if (found) {
      ++position;
      Report(slot->page.entries[position], record, found_key);
      SetResult(true);
    }
    cursor_[cursor_depth_++] = {page, position};
    page = slot->page.Child(position);
  }
  if (found || cursor_depth_ == 0) return;
  // Not found: leave the cursor just before the first entry above the key.
  while (cursor_depth_ > 1 && cursor_[cursor_depth_ - 1].position == 0) --cursor_depth_;
  if (cursor_[cursor_depth_ - 1].position == 0) cursor_depth_ = 0;
}

void IndexFile::Forward(std::int32_t* record, std::string* key) {
  SetResult(false);
  std::int32_t page = root_;
  const CacheSlot* slot = nullptr;  // the deepest level's page
  if (cursor_depth_ > 0) {
    if ((slot = CursorSlot()) == nullptr) return;
    // The next entry is the left-most one in the subtree right of the current entry. In a leaf
    // this link is 0, and the loop below is skipped.
    page = slot->page.Child(cursor_[cursor_depth_ - 1].position);
  }
  for (; page != 0; cursor_depth_++) {
    if ((slot = MayDescend(cursor_, cursor_depth_, page) ? Fetch(page) : nullptr) == nullptr) {
      cursor_depth_ = 0;
      return;
    }
    cursor_[cursor_depth_] = {page, 0};
    page = slot->page.Child(0);
  }
  if (cursor_depth_ == 0) return;
  // A page used up sends the cursor to its parent, whose next entry follows that subtree.
  while (cursor_depth_ > 1 && cursor_[cursor_depth_ - 1].position >= slot->page.count) {
    --cursor_depth_;
    if ((slot = CursorSlot()) == nullptr) return;
  }
  Level& level = cursor_[cursor_depth_ - 1];
  if (level.position >= slot->page.count) {
    // Past the last entry the cursor is empty again, so another step forward starts from the
    // beginning.
    cursor_depth_ = 0;
    return;
  }
  ++level.position;
  Report(slot->page.entries[level.position], record, key);
  SetResult(true);
}

void IndexFile::Backward(std::int32_t* record, std::string* key) {
  SetResult(false);
  std::int32_t page = root_;
  const CacheSlot* slot = nullptr;  // the deepest level's page
  if (cursor_depth_ > 0) {
    if ((slot = CursorSlot()) == nullptr) return;
    Level& level = cursor_[cursor_depth_ - 1];
    // The subtree before entry p is child p - 1. In a leaf the link is 0, and the reduced position
    // is already the entry to report.
    page = level.position > 0 ? slot->page.Child(--level.position) : 0;
  }
  for (; page != 0; cursor_depth_++) {
    if ((slot = MayDescend(cursor_, cursor_depth_, page) ? Fetch(page) : nullptr) == nullptr) {
      cursor_depth_ = 0;
      return;
    }
    cursor_[cursor_depth_] = {page, slot->page.count};
    page = slot->page.Child(slot->page.count);
  }
  if (cursor_depth_ == 0) return;
  // A parent's position needs no reduction, since it names the entry just before the subtree that
  // was left.
  while (cursor_depth_ > 1 && cursor_[cursor_depth_ - 1].position == 0) {
    --cursor_depth_;
    if ((slot = CursorSlot()) == nullptr) return;
  }
  const Level& level = cursor_[cursor_depth_ - 1];
  if (level.position == 0) {
    cursor_depth_ = 0;
    return;
  }
  Report(slot->page.entries[level.position], record, key);
  SetResult(true);
}

int IndexFile::SeekKey(std::int32_t* record, std::string* key) {
  BeginOperation();
  if (!HaveCache()) return StorageStatus();
  const std::string wanted(*key);  // Locate writes the key found into *key
  Locate(wanted, record, key);
  // Without an exact hit the next higher entry is taken; if there is none, the result is false.
  if (NoError() && !ResultOk()) Forward(record, key);
  return StorageStatus();
}

// After an insertion or removal the cursor is empty, so this gives the first entry, and
// StepBackward the last.
int IndexFile::StepForward(std::int32_t* record, std::string* key) {
  BeginOperation();
  if (HaveCache()) Forward(record, key);
  return StorageStatus();
}

int IndexFile::StepBackward(std::int32_t* record, std::string* key) {
  BeginOperation();
  if (HaveCache()) Backward(record, key);
  return StorageStatus();
}

}  // namespace storage
