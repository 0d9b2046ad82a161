// Blocks of neighbouring records of a record file kept in memory for later reads (internal to the
// storage engine): a query of a few scattered records would otherwise cost a system call each.
//
// A block holds the records kBlockRecords * b to kBlockRecords * (b + 1) - 1, fewer at the end
// of the file, read with one read. The cache knows nothing of the file: its owner fills a block
// after reading it, copies every record it writes into the cache (Update), so that a block is
// always what the file holds, and clears it when the file is closed. At most `limit` blocks are
// kept; the block loaded first goes first.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace storage {

class BlockCache {
 public:
  static constexpr int kBlockRecords = 64;

  // Empties the cache for records of `record_length` bytes.
  void Reset(int record_length) {
    record_length_ = record_length;
    blocks_.clear();
    loaded_.clear();
  }
  // Keeps at most `limit` blocks from now on (at least 1).
  void Limit(int limit) { limit_ = limit < 1 ? 1 : limit; }

  // Record `number` as cached, or nullptr.
  const std::uint8_t* Find(std::int32_t number) const {
    const std::size_t b = static_cast<std::size_t>(number) / kBlockRecords;
    if (number < 0 || b >= blocks_.size() || !blocks_[b].bytes || number % kBlockRecords >= blocks_[b].count) {
      return nullptr;
    }
    return blocks_[b].bytes.get() + static_cast<std::size_t>(number % kBlockRecords) * record_length_;
  }
  // Room for block `b` of `count` records (1 to kBlockRecords) for the caller to fill; the
  // oldest block goes when the cache is full.
  std::uint8_t* Add(std::int32_t b, int count) {
    if (static_cast<std::size_t>(b) >= blocks_.size()) blocks_.resize(b + 1);
    while (static_cast<int>(loaded_.size()) >= limit_) {
      blocks_[loaded_.front()] = Block{};
      loaded_.pop_front();
    }
    blocks_[b] =
        Block{std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(kBlockRecords) * record_length_),
              count};
    loaded_.push_back(b);
    return blocks_[b].bytes.get();
  }
  // Record `number` was written with `bytes`: its block, if cached, takes them, and grows when
  // the record follows its last one.
  void Update(std::int32_t number, const void* bytes) {
    const std::size_t b = static_cast<std::size_t>(number) / kBlockRecords;
    if (number < 0 || b >= blocks_.size() || !blocks_[b].bytes) return;
    Block& block = blocks_[b];
    const int at = number % kBlockRecords;
    if (at > block.count) return;  // a record beyond a gap: the block stays as it is
    if (at == block.count) ++block.count;
    std::memcpy(block.bytes.get() + static_cast<std::size_t>(at) * record_length_, bytes, record_length_);
  }
  // Forgets the block of record `number`, whose content in the file is no longer known.
  void Drop(std::int32_t number) {
    const std::size_t b = static_cast<std::size_t>(number) / kBlockRecords;
    if (number >= 0 && b < blocks_.size()) blocks_[b] = Block{};
  }

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;  // nullptr when not cached
    int count = 0;                          // records held
  };
  int record_length_ = 0;
  int limit_ = 1;
  std::vector<Block> blocks_;        // by block number
  std::deque<std::int32_t> loaded_;  // block numbers in the order they were loaded
};

}  // namespace storage
