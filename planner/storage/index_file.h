// B-tree index files: short byte-comparable keys mapped to record numbers of a data file.
//
// An index is a B-tree whose nodes ("pages") are the records of a record file (record_file.h).
// Every page holds up to 80 entries, every page but the root at least 40, and entries live in
// inner pages as well as in leaves. Each index has one cursor, a path of at most four levels from
// the root to the current entry, for finding the first entry not below a key and for stepping
// in key order. Pages are read through the page cache of the thread working on the index, shared
// by all index files of that thread (InitPageCache, page_cache.h), and written back only when their
// cache slot is reused or the index is closed. An index is worked on by one thread at a time;
// threads may work on different index files at once, each with its own cache and engine status.
//
// Keys are compared byte by byte as unsigned characters, a prefix before the longer key. With
// duplicates allowed, equal keys are ordered by record number (signed); without, equal keys are
// equal whatever their record numbers. Every key handed in is first cut to the key length.
//
// The file is a record file of record length 80 * K + 725 (K = key length, 1 to 10; 1525 for
// K = 10) whose header field RootPage holds the root page (0 = empty tree). Every other record is
// a page or a free record (record_file.h). A page (integers little-endian, signed):
//
//   OFFSET         SIZE  DESCRIPTION
//   0              1     entry count, 1 to 80
//   1              4     left-most child page, 0 in leaves
//   5 + i*(K+9)    4     entry i+1: data record number
//   9 + i*(K+9)    4     entry i+1: right child page (0 in leaves); keys between this entry and
//                        the next live there
//   13 + i*(K+9)   1     entry i+1: key length, 0 to K
//   14 + i*(K+9)   K     entry i+1: key characters (bytes behind the key length are written
//                        as zero and not significant when read)
//
// Entries are sorted ascending; the left-most child holds the keys below entry 1. Page numbers
// run from 1 to 32767.
//
// Invariants of a sound index:
//   1. Every page but the root holds 40 to 80 entries; all leaves are at the same depth, at
//      most 4.
//   2. Every page is reachable from the root exactly once; pages not in the tree are in the free
//      list, and removing every entry leaves root 0 and every page in the free list.
//   3. An insertion that would need a fifth level (kTreeFull, 1009) or a page beyond 32767
//      (kIndexFileFull, 1010) is refused before anything changes.
//   4. An insertion does all its reading and writing before its first change, so a system error
//      leaves the tree as it was. A removal reads first and gives pages back last, so an error
//      leaves the tree whole, at worst with one page neither in the tree nor free.
//
// Damaged files (status.h, 1006 to 1008) are reported where the damage is met; the engine never
// reads or writes outside its buffers and never loops on them. Each page is checked when it is
// read; a page reachable twice is found when an operation meets it again on its path (a cycle)
// or as the sibling it would borrow from. CheckIntegrity finds every case, at the price of
// reading the whole file.
//
// All operations set the engine status (status.h) and return it. Without a page cache every
// operation fails with kNoPageCache (1005).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planner/storage/index_page.h"
#include "planner/storage/page_cache.h"
#include "planner/storage/record_file.h"

namespace storage {

// Whether index files keep their pages in memory from the first read until they are closed
// (record_file.h): on by default; off, every page written back by the cache goes straight to the
// file, as on a machine with little memory. The files are the same byte for byte either way.
void KeepIndexPagesInMemory(bool keep);

// Allocates the calling thread's page cache of `slot_count` pages and resets the engine status;
// 1005 (after the out-of-memory report to the prompter) when memory is short. A second call keeps
// a cache of the same size; one of another size is replaced (REQUIRES: then no index file of the
// thread is open).
int InitPageCache(int slot_count = kPageCacheSlots);
// Gives the calling thread's page cache back. REQUIRES: no index file of the thread is open.
void ReleasePageCache();
// The slots of the calling thread's page cache; 0 without one.
int PageCacheSlots();

// Gives a worker thread a page cache of its own, of `slot_count` slots, for as long as it lives.
// Nobody is told when memory is short (a worker asks nobody): the status is 1005 then, and so is
// that of every index operation of the thread. REQUIRES: the thread had no cache before, and its
// index files are closed or gone when this ends.
class WorkerPageCache {
 public:
  explicit WorkerPageCache(int slot_count);
  ~WorkerPageCache();
  WorkerPageCache(const WorkerPageCache&) = delete;
  WorkerPageCache& operator=(const WorkerPageCache&) = delete;
};

class IndexFile {
 public:
  IndexFile() = default;
  // Closes the index when it is still open; pages that cannot be written then are lost.
  ~IndexFile();
  // The page cache refers to an open index by its address, so an index never moves.
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Creates an empty index (root 0); an existing file is emptied. A key length outside
  // 1..kMaxKeyLength is refused with 1002 before the file is touched. Sets ResultOk.
  int Create(const std::string& path, int key_length, bool allow_duplicates);
  // Opens an index: 1002 for a bad key length, 1004 when the file's record length does not
  // belong to the key length, 1008 for broken free-list fields, 1007 for a root outside the
  // file. Sets ResultOk.
  int Open(const std::string& path, int key_length, bool allow_duplicates);
  // Writes back the index's pages, frees its cache slots, writes the header and closes. On an
  // error the index stays open, so that the close can be repeated.
  int Close();

  // Inserts (record, key). ResultOk is false, with status 0, when the same entry is there
  // already (without duplicates: the same key). Leaves no current entry.
  int InsertKey(std::int32_t record, std::string_view key);
  // Inserts `count` entries, the i-th of record records[i] and the key at keys + i * KeyLength(),
  // giving the pages that InsertKey would give for each in turn, byte for byte, but a batch of
  // keys at a time and leaf by leaf (index_batch.cpp): `batch_keys` at a time, or with 0 as many
  // as suit the tree. REQUIRES: duplicates allowed, the records ascending, and each above those of
  // the entries already there. An error (a status but 0) leaves the index unfinished, to be made
  // anew. Sets ResultOk; leaves no current entry.
  int InsertInOrder(const std::int32_t* records, const char* keys, std::size_t count, std::size_t batch_keys = 0);
  // Removes the entry (*record, key) (without duplicates: the entry of that key) and reports its
  // record number in *record. ResultOk false, status 0: there is no such entry. Leaves no
  // current entry.
  int RemoveKey(std::int32_t* record, std::string_view key);
  // Moves the cursor to the first entry whose key is not below *key (among equal keys of a
  // duplicates index, the first whose record number is not below 0: the smallest, as record
  // numbers of data records are positive) and returns it in *record and *key. ResultOk false: there is none; then no
  // entry is current.
  int SeekKey(std::int32_t* record, std::string* key);
  // Moves to the next entry (without a current entry: the first) and returns it. ResultOk
  // false: the end was passed; then no entry is current.
  int StepForward(std::int32_t* record, std::string* key);
  // Moves to the previous entry (without a current entry: the last) and returns it. ResultOk
  // false: the beginning was passed; then no entry is current.
  int StepBackward(std::int32_t* record, std::string* key);

  bool IsOpen() const { return pages_.IsOpen(); }
  int KeyLength() const { return key_length_; }
  bool AllowsDuplicates() const { return allow_duplicates_; }
  // The root page; 0 for an empty tree.
  std::int32_t Root() const { return root_; }
  // The page file, for looking at its free list and size.
  const RecordFile& Pages() const { return pages_; }

  // Walks the whole tree and the free list and describes the first broken invariant (see
  // above), or returns "" for a sound index; *entries gets the number of entries, *depth the
  // levels from the root to the leaves (0 for an empty tree). For tests, benchmarks and checks of
  // damaged files; reads every page.
  std::string CheckIntegrity(std::int64_t* entries = nullptr, int* depth = nullptr);

 private:
  struct Level {
    std::int32_t page = 0;  // page number
    int position = 0;       // entry of the page; 0 = left of entry 1
  };
  // The path of a descent for a key, with the cache slots of its pages (valid through the few
  // pages an insertion makes, page_cache.h).
  struct Search {
    Level path[kMaxTreeDepth];
    CacheSlot* slots[kMaxTreeDepth] = {};
    int depth = 0;         // levels in path
    int found_level = -1;  // level whose entry position + 1 is the key; -1 when absent
  };

  // True when the cache is there; otherwise sets 1005 and ResultOk false.
  bool HaveCache();
  // The common start of Create and Open: closes an open index and takes the key length; false
  // (with the status set) when the index cannot be made or opened.
  bool Prepare(int key_length, bool allow_duplicates);
  static bool OnPath(const Level* path, int depth, std::int32_t page);
  CacheSlot* Fetch(std::int32_t page) { return page_cache::Fetch(pages_, key_length_, page); }
  // The entry (record, key) searched for, the key cut to the key length.
  Entry ProbeFor(std::string_view key, std::int32_t record) const;
  // Searches the page in `slot` for `probe` (working out its fences when they are stale): returns
  // the number of entries below it; *found tells whether the entry after them equals it.
  int SearchPage(CacheSlot& slot, const Entry& probe, bool* found) const;
  // True when `page` may be added to a path of `depth` levels: not a fifth level, not a page
  // already on the path (that would be a cycle). Sets kDamagedTree otherwise.
  bool MayDescend(const Level* path, int depth, std::int32_t page);
  // Descends from the root to the leaf where `probe` is or would be, or through the first
  // `levels` levels only. With `to_predecessor` the descent goes on below a hit to the hit's
  // in-order predecessor; without, it stops at the hit.
  int Descend(const Entry& probe, bool to_predecessor, Search* search, int levels = kMaxTreeDepth);
  // Puts `entry` into the deepest page of `search`, after its position there, splitting full
  // pages up the path and making a new root when the root splits; every check and reservation
  // comes first (invariant 4). With `split_below` the page below the path has split already (a
  // leaf of a batch, index_batch.cpp): `entry` is the middle entry it sends up, and its new half
  // takes the first new page number, reported in *below_number.
  int PlaceOnPath(const Search& search, Entry entry, bool split_below, std::int32_t* below_number);
  // Takes the numbers of `count` new pages and writes back as many cache slots, so that the
  // pages can be made without reading or writing. On failure nothing has changed.
  int ReservePages(int count, std::int32_t* numbers);
  // Puts *entry at position `at` of the page in `slot`, splitting a full page into `new_page`;
  // *grown tells whether it split and an entry, then in *entry, must go one level up.
  int PlaceEntry(CacheSlot* slot, int at, Entry* entry, std::int32_t new_page, bool* grown);
  // The steps of InsertInOrder (index_batch.cpp): the levels of the tree, 0 when empty; the
  // leaves below `page` at `level` of a tree of `depth` levels and the orders parting them, into
  // *batch; the keys parted among those leaves; each leaf with its keys in their order, the new
  // halves of its splits kept aside; the middle entries of those splits sent up in the keys' order
  // and the halves put into their pages. A batch is one round of all of it.
  struct Batch;
  int TreeDepth(int* depth);
  int CollectLeaves(std::int32_t page, int level, int depth, Batch* batch);
  void GroupByLeaf(const std::int32_t* records, const char* keys, std::size_t count, Batch* batch) const;
  static void FillLeaf(CacheSlot* leaf, std::size_t group, Batch* batch);
  int FillLeaves(Batch* batch);
  int RaiseSplits(int depth, Batch* batch);
  int InsertBatch(const std::int32_t* records, const char* keys, std::size_t count, int depth, Batch* batch);
  // True when `pages` new pages can be had without a page number beyond kHighestPage.
  bool CanAllocate(int pages) const;
  // Page numbers a removal gives back, in order.
  struct Released {
    std::int32_t pages[kMaxTreeDepth];
    int count = 0;
    void push_back(std::int32_t page) { pages[count++] = page; }
    const std::int32_t* begin() const { return pages; }
    const std::int32_t* end() const { return pages + count; }
  };
  // Fetches the sibling of every page on the path that a removal may leave too small.
  int FetchSiblings(const Search& search);
  // The pages a repair below level `parent_level` of `search` works on, fetched and checked.
  struct UnderflowPages {
    CacheSlot* parent = nullptr;
    CacheSlot* short_page = nullptr;  // the child on the path, one entry too few
    CacheSlot* sibling = nullptr;     // its right neighbour, or the left one for the last child
    std::int32_t short_number = 0;
    std::int32_t sibling_number = 0;
    int position = 0;            // the short page's child index in the parent
    bool sibling_right = false;  // the sibling is the right neighbour
  };
  // Fetches them; kDamagedTree when they do not fit together as the tree promises.
  int FetchUnderflowPages(const Search& search, int parent_level, UnderflowPages* pages);
  // Repairs the child below level `parent_level` of `search`, which has one entry too few, by
  // borrowing from or merging with a sibling (index_file.cpp draws the pages); *underflow tells
  // whether the parent is now too small. A page merged away goes into *released.
  int RepairUnderflow(const Search& search, int parent_level, bool* underflow, Released* released);
  // The cursor moves of SeekKey, StepForward and StepBackward, without starting an operation.
  void Locate(std::string_view key, std::int32_t* record, std::string* found_key);
  void Forward(std::int32_t* record, std::string* key);
  void Backward(std::int32_t* record, std::string* key);
  // The entry the cursor arrived at, into *record and *key.
  static void Report(const Entry& entry, std::int32_t* record, std::string* key);
  // The slot of the deepest cursor level; nullptr (cursor cleared) after an error.
  CacheSlot* CursorSlot();
  // Shared by the integrity check: the subtree below `page`, keys between `low` and `high`.
  std::string CheckSubtree(std::int32_t page, int depth, const Entry* low, const Entry* high, int* leaf_depth,
                           std::vector<bool>* seen, std::int64_t* entries);

  RecordFile pages_;               // the page file; its RootPage keeps the root between runs
  bool allow_duplicates_ = false;  // equal keys may occur, ordered by record number
  int key_length_ = 0;             // 1 to kMaxKeyLength
  std::int32_t root_ = 0;          // root page, 0 = empty tree
  int cursor_depth_ = 0;           // valid cursor levels, 0 = no current entry
  Level cursor_[kMaxTreeDepth];    // level 0 is the root
};

}  // namespace storage
