// Opens arbitrary bytes as a record file and takes records from and gives them to its free list.
//
// Input: byte 0 chooses the record length (kMinRecordLength + byte % 20), bytes 1 to 8 are
// eight operations (bit 7: release the record numbered by the low bits, else store a new one),
// and everything behind them is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/memory_files.h"
#include "planner/storage/record_file.h"
#include "planner/storage/status.h"

namespace {

constexpr std::size_t kScriptSize = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + kScriptSize) return 0;
  const std::string path = "records.dat";
  const ForgetFilesAtEnd forget;
  PutOnlyFile(path, data + 1 + kScriptSize, size - 1 - kScriptSize);
  const int length = storage::kMinRecordLength + data[0] % 20;
  storage::RecordFile file;
  if (file.Open(path, length) == storage::kOk) {
    std::vector<char> record(length, 0);
    for (std::size_t i = 1; i <= kScriptSize; ++i) {
      std::int32_t number = -1;
      if (data[i] & 0x80) {
        file.ReleaseRecord(data[i] & 0x7f);
      } else if (file.StoreNewRecord(&number, record.data()) == storage::kOk &&
                 (number < 1 || number >= file.RecordSlots())) {
        std::abort();  // a record number outside the file, or the header, was handed out
      }
    }
    file.Close();
  }
  return 0;
}
