/*
 * Collects the output in the file fresh_path_ and tracks its length in size_. Create comes first,
 * then Append and WriteAt as needed, then Commit; whatever is not committed is erased by Abandon,
 * which Create and the destructor also call.
 */
#include "quorvel/output_file.h"

namespace quorvel {

OutputFile::~OutputFile() { Abandon(); }

int OutputFile::Create(const std::string& path) {
  Abandon();
  const std::string fresh_path = path + ".new~";
  const int status = file_.Create(fresh_path, 1);
  if (status != os::kOk) return status;
  fresh_path_ = fresh_path;
  path_ = path;
  size_ = 0;
  return os::kOk;
}

bool OutputFile::Append(std::string_view bytes) {
  // WriteAt moves the file position, so each append seeks to size_ first; a failed append leaves
  // size_ unchanged.
  if (!file_.IsOpen() || file_.Seek(size_) != os::kOk) return false;
  int written = 0;
  const int status = file_.Write(bytes.data(), static_cast<int>(bytes.size()), &written);
  if (status != os::kOk || written != static_cast<int>(bytes.size())) return false;
  size_ += written;
  return true;
}

bool OutputFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!file_.IsOpen() || offset < 0 || offset + static_cast<std::int64_t>(bytes.size()) > size_) return false;
  int written = 0;
  return file_.Seek(offset) == os::kOk &&
         file_.Write(bytes.data(), static_cast<int>(bytes.size()), &written) == os::kOk &&
         written == static_cast<int>(bytes.size());
}

int OutputFile::Commit() {
  if (!file_.IsOpen()) return os::kInvalidHandle;
  int status = file_.Sync();
  const int close_status = file_.Close();
  if (status == os::kOk) status = close_status;
  if (status == os::kOk) status = os::ReplaceFile(fresh_path_, path_);
  // Once the replacement has succeeded, an emptied fresh_path_ keeps Abandon from erasing that
  // path.
  if (status == os::kOk) fresh_path_.clear();
  Abandon();
  return status;
}

void OutputFile::Abandon() {
  if (file_.IsOpen()) file_.Close();
  if (!fresh_path_.empty()) os::EraseFile(fresh_path_);
  fresh_path_.clear();
}

}  // namespace quorvel
