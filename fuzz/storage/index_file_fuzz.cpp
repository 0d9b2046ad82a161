// Opens arbitrary bytes as an index file and runs seeks, steps, inserts and removes on it.
//
// Input: byte 0 chooses the key length (1 + byte % 10), byte 1 bit 0 allows duplicates, bytes 2
// to 17 are sixteen operations (low three bits: the kind; the rest: a key and a repeat count),
// and everything behind them is the file. With duplicates one kind of insert inserts its keys in
// order of their records, a few at a time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/memory_files.h"
#include "planner/storage/index_file.h"
#include "planner/storage/record_file.h"
#include "planner/storage/status.h"

namespace {

constexpr std::size_t kScriptSize = 16;

std::string FilePath() { return "index.idx"; }

// Checks what the engine hands back: a key never longer than the key length.
void Check(const storage::IndexFile& index, const std::string& key) {
  if (storage::NoError() && storage::ResultOk() && static_cast<int>(key.size()) > index.KeyLength()) std::abort();
}

// Inserts `count` keys in order of their records (ascending, above any record a small file holds),
// as a rebuild does.
void InsertInOrder(storage::IndexFile& index, std::uint8_t operation, int count) {
  std::string keys;
  std::vector<std::int32_t> records;
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < index.KeyLength(); ++c) keys += static_cast<char>('a' + (operation * 7 + i * 13 + c) % 26);
    records.push_back(INT32_MAX - count + i);
  }
  index.InsertInOrder(records.data(), keys.data(), records.size(), 1 + operation % 5);
}

void RunOperation(storage::IndexFile& index, std::uint8_t operation, int key_length, bool duplicates) {
  const int repeat = 1 + (operation >> 3) % 4 * 30;
  if ((operation & 7) == 5 && duplicates) {
    InsertInOrder(index, operation, repeat);
    return;
  }
  for (int i = 0; i < repeat; ++i) {
    std::string key(1 + (operation + i) % 10, static_cast<char>('a' + (operation >> 3) + i % 7));
    std::int32_t record = 1 + i % 5;
    switch (operation & 7) {
      case 0:
        index.SeekKey(&record, &key);
        Check(index, key);
        break;
      case 1:
      case 2:
        index.StepForward(&record, &key);
        Check(index, key);
        break;
      case 3:
        index.StepBackward(&record, &key);
        Check(index, key);
        break;
      case 4:
      case 5: index.InsertKey(record, key); break;
      case 6: index.RemoveKey(&record, key); break;
      default:
        index.Close();
        index.Open(FilePath(), key_length, duplicates);
        return;
    }
  }
}

// Opens the file and runs the script on it.
void Run(const std::uint8_t* data, std::size_t size) {
  const ForgetFilesAtEnd forget;
  PutOnlyFile(FilePath(), data + 2 + kScriptSize, size - 2 - kScriptSize);
  const int key_length = 1 + data[0] % 10;
  const bool duplicates = data[1] & 1;
  storage::IndexFile index;
  if (index.Open(FilePath(), key_length, duplicates) == storage::kOk) {
    for (std::size_t i = 0; i < kScriptSize && index.IsOpen(); ++i) {
      RunOperation(index, data[2 + i], key_length, duplicates);
    }
    if (index.IsOpen()) index.CheckIntegrity();
    index.Close();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 + kScriptSize) return 0;
  storage::InitPageCache();
  Run(data, size);
  // Pages kept for a reopen of a file that is gone would outlive the run, and a run that frees
  // less than it allocates is run a second time, looking for a leak.
  storage::ForgetRetainedRecords();
  return 0;
}
