/*
 * Searches, changes and converts B-tree pages whose entries stand in key order from place 1. A
 * search counts the entries below a wanted order in two steps, first against the page's fences and
 * then within one stretch between them, so the fences must be worked out again after a change and
 * before the next search. Decoding refuses malformed bytes and restores the zeros behind each key,
 * on which both the order comparison and the encoding rely.
 */
#include "planner/storage/index_page.h"

#include <algorithm>
#include <cstring>

#include "common/contract.h"
#include "planner/storage/bytes.h"

namespace storage {
namespace {

// Copies a key field of `key_length` bytes; the usual full-length field as one fixed-size move.
void CopyKeyField(std::uint8_t* to, const std::uint8_t* from, int key_length) {
  if (key_length == kMaxKeyLength) {
    std::memcpy(to, from, kMaxKeyLength);
  } else {
    std::memcpy(to, from, key_length);
  }
}

}  // namespace

// Rounds `from` up to the next fence: 8 starts at the fence of entry 8, 9 at that of entry 16.
// Fences past the count get the highest number, which is never below a wanted order, so a search
// can count them blindly.
void ComputeFences(const Page& page, bool by_record, SearchFences* fences, int from) {
  for (int i = (from - 1) / kFenceStride, at = (i + 1) * kFenceStride; at <= kPageCapacity; ++i, at += kFenceStride) {
    fences->orders[i] = at <= page.count ? OrderOf(page.entries[at], by_record) : ~static_cast<unsigned __int128>(0);
  }
  fences->by_record = by_record;
  fences->current = true;
}

int EntriesBelow(const Page& page, const SearchFences& fences, unsigned __int128 wanted) {
  // With 20 entries, 13 of them below `wanted`, only the fence at 8 counts; the stretch 9 to 15
  // then adds 5.
  int below = 0;
  for (const unsigned __int128 order : fences.orders) below += kFenceStride * (order < wanted);
  // The stretch after the last fence below: no more than kFenceStride - 1 entries, each compared
  // without a branch; places beyond the count (or the page) do not count.
  const int stretch = below;
  for (int at = stretch + 1; at < stretch + kFenceStride; ++at) {
    const Entry& entry = page.entries[std::min(at, kPageCapacity)];
    below += (at <= page.count) & (OrderOf(entry, fences.by_record) < wanted);
  }
  return below;
}

bool PlaceInPage(Page& page, int at, Entry* entry, Page* right) {
  if (page.count < kPageCapacity) {
    // Copied from the back because the two ranges overlap.
    std::copy_backward(page.entries + at, page.entries + page.count + 1, page.entries + page.count + 2);
    page.entries[at] = *entry;
    ++page.count;
    return false;
  }
  Entry all[kPageCapacity + 1];
  std::copy(page.entries + 1, page.entries + at, all);
  all[at - 1] = *entry;
  std::copy(page.entries + at, page.entries + kPageCapacity + 1, all + at);
  std::copy(all, all + kMinPageFill, page.entries + 1);
  page.count = kMinPageFill;
  // For `at` = 41 the new entry itself is all[40], the middle one: the old entries 1 to 40 stay
  // and 41 to 80 go right.
  std::copy(all + kMinPageFill + 1, all + kPageCapacity + 1, right->entries + 1);
  right->count = kMinPageFill;
  right->entries[0].child = all[kMinPageFill].child;
  *entry = all[kMinPageFill];
  return true;
}

void Entry::SetKey(std::string_view text) {
  KORVADEX_ASSERT(text.size() <= kMaxKeyLength);
  key_length = static_cast<std::uint8_t>(text.size());
  // The whole field is cleared first, as OrderOf compares it beyond the key's length.
  std::memset(key, 0, sizeof key);
  std::memcpy(key, text.data(), text.size());
}

// Disk form of a page:
//   OFFSET  SIZE            DESCRIPTION
//   0       1               entry count
//   1       4               left-most child
//   5       80 * (K + 9)    entries: record (4), right child (4), key length (1), key (K)
bool DecodePage(const std::uint8_t* bytes, int key_length, std::int32_t highest_page, Page* page) {
  page->count = bytes[0];
  if (page->count == 0 || page->count > kPageCapacity) return false;
  page->entries[0].child = LoadInt32(bytes + 1);
  const bool leaf = page->entries[0].child == 0;
  const std::uint8_t* at = bytes + 5;
  // Starts at 0 so that the left-most child passes the same range check as the others.
  for (int i = 0; i <= page->count; ++i) {
    Entry& entry = page->entries[i];
    if (i > 0) {
      entry.record = LoadInt32(at);
      entry.child = LoadInt32(at + 4);
      entry.key_length = at[8];
      if (entry.key_length > key_length) return false;
      CopyKeyField(entry.key, at + 9, key_length);
      // The file may hold anything behind a short key; left in place, it would change the key's
      // order.
      std::memset(entry.key + entry.key_length, 0, kMaxKeyLength - entry.key_length);
      at += key_length + 9;
    }
    if (leaf ? entry.child != 0 : entry.child < 1 || entry.child > highest_page) return false;
  }
  return true;
}

void EncodePage(const Page& page, int key_length, std::uint8_t* bytes) {
  bytes[0] = static_cast<std::uint8_t>(page.count);
  StoreInt32(bytes + 1, page.entries[0].child);
  std::uint8_t* at = bytes + 5;
  for (int i = 1; i <= page.count; ++i) {
    const Entry& entry = page.entries[i];
    StoreInt32(at, entry.record);
    StoreInt32(at + 4, entry.child);
    at[8] = entry.key_length;
    CopyKeyField(at + 9, entry.key, key_length);  // zero behind the key, as in memory
    at += key_length + 9;
  }
  // Clears the unused entries: with 10-character keys and 40 entries, 765 of the 1525 bytes are
  // filled and 760 are zeroed.
  std::memset(at, 0, bytes + IndexRecordLength(key_length) - at);
}

}  // namespace storage
