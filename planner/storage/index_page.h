// B-tree pages in memory and their disk form (internal to the storage engine; the disk layout is
// described in index_file.h).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace storage {

inline constexpr int kMaxKeyLength = 10;             // longest key in characters
inline constexpr int kPageCapacity = 80;             // most entries in a page
inline constexpr int kMinPageFill = 40;              // fewest entries in any page but the root
inline constexpr int kMaxTreeDepth = 4;              // levels of the cursor path
inline constexpr std::int32_t kHighestPage = 32767;  // page numbers are 1 to 32767

// The record length of an index file with keys of `key_length` characters.
constexpr int IndexRecordLength(int key_length) { return kPageCapacity * key_length + 725; }

// One entry: a key, the data record it points to, and the page of the keys behind it.
struct Entry {
  std::int32_t record = 0;               // data record number
  std::int32_t child = 0;                // right child page, 0 = none
  std::uint8_t key_length = 0;           // characters of key in use
  std::uint8_t key[kMaxKeyLength] = {};  // zero from key_length on

  // Sets the key; REQUIRES: text.size() <= kMaxKeyLength.
  void SetKey(std::string_view text);
};

// A page. Entries are numbered from 1 as the algorithms count them; entries[0] only carries the
// left-most child in its `child`, so that child(i) is entries[i].child for i = 0..count.
struct Page {
  int count = 0;  // entries in use, 0 to kPageCapacity
  Entry entries[kPageCapacity + 1];

  std::int32_t Child(int position) const { return entries[position].child; }
  bool IsLeaf() const { return entries[0].child == 0; }
};

// Asks for the whole of `page` to be brought into the processor's cache at once, for a change
// that moves its entries.
inline void Prefetch(const Page& page) {
  const auto* first = reinterpret_cast<const char*>(&page);
  for (const char* line = first; line < first + sizeof page; line += 64) __builtin_prefetch(line);
}

// The place of an entry in the key order as one number: keys byte by byte as unsigned characters
// (a prefix first), then, when `by_record` is set, the record numbers (signed). Keys are zero
// behind their length, so the whole key fields order as the bytes in use do, except that a key
// equals itself extended by zeros; its length, next in the number, puts the shorter first.
// Searches compare several times on every page, so this is a few instructions without a branch.
inline unsigned __int128 OrderOf(const Entry& entry, bool by_record) {
  static_assert(std::endian::native == std::endian::little && kMaxKeyLength == 10);
  std::uint64_t high;
  std::memcpy(&high, entry.key, sizeof high);
  const std::uint32_t record = by_record ? static_cast<std::uint32_t>(entry.record) ^ 0x80000000u : 0;
  const std::uint64_t low = std::uint64_t{entry.key[8]} << 48 | std::uint64_t{entry.key[9]} << 40 |
                            std::uint64_t{entry.key_length} << 32 | record;
  return static_cast<unsigned __int128>(__builtin_bswap64(high)) << 64 | low;
}

// The orders (OrderOf) of the entries kFenceStride, 2 kFenceStride, … of a page, and the highest
// order for places beyond its count. A search compares against these few values, kept together,
// before it looks at the entries of one stretch between them: two rounds of loads that do not wait
// for each other, where a binary search waits for every load in turn.
inline constexpr int kFenceStride = 8;
struct SearchFences {
  unsigned __int128 orders[kPageCapacity / kFenceStride];
  bool current = false;    // false: to be worked out from the page again
  bool by_record = false;  // the orders are those of OrderOf(…, by_record)
};

// Works out `fences` for `page`, of the entries from place `from` on (the earlier ones current).
void ComputeFences(const Page& page, bool by_record, SearchFences* fences, int from = 1);
// The number of entries of `page` whose order is below `wanted` (an OrderOf with the fences'
// by_record), through fences current for the page.
int EntriesBelow(const Page& page, const SearchFences& fences, unsigned __int128 wanted);

// Orders entry `a` against entry `b` (OrderOf): negative, zero or positive.
inline int CompareEntries(const Entry& a, const Entry& b, bool by_record) {
  const unsigned __int128 order_a = OrderOf(a, by_record), order_b = OrderOf(b, by_record);
  return (order_a > order_b) - (order_a < order_b);
}

// Puts *entry at place `at` (1 to count + 1) of `page`. A full page splits: of the 81 entries in
// order the first kMinPageFill stay, the last kMinPageFill go to *right (whose left-most child is
// the one the middle entry had), and the middle entry is handed back in *entry to go one level up.
// Returns whether the page split; *right is untouched when it did not.
bool PlaceInPage(Page& page, int at, Entry* entry, Page* right);

// Reads a page from its disk form (IndexRecordLength(key_length) bytes). Returns false, with the
// page in an unspecified but harmless state, when the bytes cannot be a page: an entry count of
// 0 or above kPageCapacity, a key longer than `key_length`, a child number outside
// 1..highest_page, or children present in only some of the places.
bool DecodePage(const std::uint8_t* bytes, int key_length, std::int32_t highest_page, Page* page);
// Writes the disk form of `page` (unused entries and key bytes are zero).
void EncodePage(const Page& page, int key_length, std::uint8_t* bytes);

}  // namespace storage
