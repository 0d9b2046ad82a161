// Helpers for the index tests: keys, whole walks, and index file images built byte by byte.
//
// The index tests run on the smallest page cache (kMinPageCacheSlots), so that a few hundred keys
// already make pages go back to their file and be read again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "planner/storage/index_file.h"
#include "planner/storage/index_page.h"

namespace storage::testing {

using Item = std::pair<std::string, std::int32_t>;  // key, record number

// "k" followed by `number` in nine digits: ten bytes, ordered like the numbers.
inline std::string Key(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "k%09d", number);
  return text;
}

// Every entry by StepForward from the start (or by StepBackward from the end).
inline std::vector<Item> Walk(IndexFile& index, bool forward = true) {
  std::vector<Item> items;
  std::int32_t record = 0;
  std::string key;
  while ((forward ? index.StepForward(&record, &key) : index.StepBackward(&record, &key)) == kOk && ResultOk()) {
    items.push_back({key, record});
  }
  return items;
}

// A page for an image: entries (key, record, right child) after the left-most child.
struct PageSpec {
  std::int32_t leftmost = 0;
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> entries;
};

// A full page of keys Key(first) .. Key(first + count - 1), every child `child`.
inline PageSpec UniformPage(int first, int count, std::int32_t child) {
  PageSpec page{child, {}};
  for (int i = 0; i < count; ++i) page.entries.emplace_back(Key(first + i), first + i, child);
  return page;
}

inline void PutInt32(std::string& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// The bytes of an index file with key length 10: header with `root` and the free-list fields,
// then `pages` as pages 1, 2, ...
inline std::string IndexImage(std::int32_t root, const std::vector<PageSpec>& pages, std::int32_t first_free = -1,
                              std::int32_t free_count = 0) {
  const int length = IndexRecordLength(kMaxKeyLength);
  std::string bytes(length * (pages.size() + 1), '\0');
  PutInt32(bytes, 0, first_free);
  PutInt32(bytes, 4, free_count);
  PutInt32(bytes, 8, root);
  bytes[12] = static_cast<char>(length & 0xff);
  bytes[13] = static_cast<char>(length >> 8);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::size_t at = length * (p + 1);
    bytes[at] = static_cast<char>(pages[p].entries.size());
    PutInt32(bytes, at + 1, pages[p].leftmost);
    for (std::size_t i = 0; i < pages[p].entries.size(); ++i) {
      const auto& [key, record, child] = pages[p].entries[i];
      const std::size_t entry = at + 5 + i * 19;
      PutInt32(bytes, entry, record);
      PutInt32(bytes, entry + 4, child);
      bytes[entry + 8] = static_cast<char>(key.size());
      bytes.replace(entry + 9, key.size(), key);
    }
  }
  return bytes;
}

}  // namespace storage::testing
