/*
 * Carries out the planner's file operations on the file system that Files() returns and reports
 * each result as a status code. A BlockFile keeps its own byte position and hands it to every read
 * and write, so seeking is plain arithmetic. The functions on paths either go straight to the file
 * system or, for whole files, work through a BlockFile with blocks of one byte. Changing calls
 * pass their status through Changed, so the hook runs after the operation and before the caller
 * sees the result.
 */
#include "platform/os/file.h"

#include "platform/os/file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "common/contract.h"

namespace os {

namespace {

// One hook for the whole process, read and set without any locking.
FileChangeHook file_change_hook = nullptr;

// Passes `status` through after telling the crash-test hook about a change.
int Changed(int status) {
  if (file_change_hook != nullptr) file_change_hook();
  return status;
}

timespec ModifiedAt(const FileStamp& stamp) {
  return {static_cast<time_t>(stamp.seconds), static_cast<long>(stamp.nanoseconds)};
}

// Asks the system itself: only the system's errors are mapped here.
bool SystemHasDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int StatusFromErrno(int error, int fallback, const std::string& path) {
  switch (error) {
    case 0: return kOk;
    // For a missing a/b.dat the answer is 2 when the directory a exists and 3 when it does not.
    // Without a path there is nothing to look up, so it is 2.
    case ENOENT: return path.empty() || SystemHasDirectory(DirectoryOf(path)) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kOutOfMemory;
    case EXDEV: return kNotSameDevice;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kWriteError;
    case EROFS: return kWriteProtected;
    case ENXIO:
    case ENODEV: return kNotReady;
    case EIO: return kHardwareError;
    default: return fallback;
  }
}

BlockFile::~BlockFile() { Close(); }

// The members already have their defaults here, so the assignment finds a handle of -1 and its
// Close does nothing.
BlockFile::BlockFile(BlockFile&& other) noexcept { *this = std::move(other); }

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
  if (this != &other) {
    // The file held so far must be closed before its handle is overwritten, or the handle would
    // leak. The status of that close is dropped.
    Close();
    files_ = other.files_;
    // The source is left with -1, so its destructor does not close the handle that now belongs
    // here.
    handle_ = std::exchange(other.handle_, -1);
    block_size_ = other.block_size_;
    position_ = other.position_;
    path_ = std::move(other.path_);
  }
  return *this;
}

int BlockFile::OpenWithMode(const std::string& path, int block_size, OpenMode mode) {
  KORVADEX_ASSERT(block_size > 0);
  // A reused object gives up its old file first, even if the new open then fails. The members
  // below are set only after success, so a failed open leaves the object closed.
  Close();
  FileSystem& files = Files();
  int handle = -1;
  if (const int status = files.Open(path, mode, &handle); status != kOk) return status;
  // Remembered so that later calls with this handle go to the file system that issued it, whatever
  // Files() returns by then.
  files_ = &files;
  handle_ = handle;
  block_size_ = block_size > 0 ? block_size : 1;
  position_ = 0;
  path_ = path;
  return kOk;
}

int BlockFile::Open(const std::string& path, int block_size, bool read_only) {
  return OpenWithMode(path, block_size, read_only ? OpenMode::kRead : OpenMode::kReadWrite);
}

int BlockFile::Create(const std::string& path, int block_size) {
  return Changed(OpenWithMode(path, block_size, OpenMode::kCreate));
}

// Only moves position_, without touching the file, so a block beyond the end is accepted here.
// With blocks of 128 bytes, block 3 starts at byte 384.
int BlockFile::Seek(std::int64_t block) {
  if (!IsOpen()) return kInvalidHandle;
  if (block < 0) return kReadError;
  position_ = block * block_size_;
  return kOk;
}

int BlockFile::Read(void* buffer, int count, int* transferred) {
  *transferred = 0;
  if (!IsOpen()) return kInvalidHandle;
  std::size_t done = 0;
  const int status = files_->ReadAt(handle_, position_, buffer, static_cast<std::size_t>(count) * block_size_, &done);
  // A failed read reports no blocks and leaves the position where it was.
  if (status != kOk) return status;
  *transferred = static_cast<int>(done / block_size_);
  // Advances by whole blocks only. If 250 bytes arrive with blocks of 100, *transferred is 2 and
  // the position moves by 200, so the next read starts again at the incomplete block.
  position_ += static_cast<std::int64_t>(*transferred) * block_size_;
  return kOk;
}

int BlockFile::Write(const void* buffer, int count, int* transferred) {
  *transferred = 0;
  if (!IsOpen()) return kInvalidHandle;
  std::size_t done = 0;
  // Unlike in Read, the status is not checked before the count is taken: blocks written before a
  // failure are still reported and the position moves past them. A partly written block is not
  // counted, so a repeated write starts at its beginning.
  const int status = files_->WriteAt(handle_, position_, buffer, static_cast<std::size_t>(count) * block_size_, &done);
  *transferred = static_cast<int>(done / block_size_);
  position_ += static_cast<std::int64_t>(*transferred) * block_size_;
  return Changed(status);
}

int BlockFile::ReadBlocksAt(std::int64_t first, int count, void* buffer) {
  int transferred = 0;
  int status = Seek(first);
  if (status == kOk) status = Read(buffer, count, &transferred);
  // Read treats an early end as success, so the short count has to be turned into an error here. A
  // status that Read or Seek already gave is kept.
  return status == kOk && transferred != count ? kReadError : status;
}

int BlockFile::WriteBlocksAt(std::int64_t first, int count, const void* buffer) {
  int transferred = 0;
  int status = Seek(first);
  if (status == kOk) status = Write(buffer, count, &transferred);
  return status == kOk && transferred != count ? kWriteError : status;
}

int BlockFile::SizeInBlocks(std::int64_t* blocks) const {
  *blocks = 0;
  FileStamp stamp;
  // The size is then divided by the block size, so an incomplete last block is not counted: 250
  // bytes in blocks of 100 are 2.
  if (const int status = Stamp(&stamp); status != kOk) return status;
  *blocks = stamp.size / block_size_;
  return kOk;
}

int BlockFile::Truncate() {
  if (!IsOpen()) return kInvalidHandle;
  // After Seek(n) this leaves n blocks, because the position is already in bytes.
  return Changed(files_->Truncate(handle_, position_));
}

int BlockFile::GetTime(timespec* time) const {
  FileStamp stamp;
  if (const int status = Stamp(&stamp); status != kOk) return status;
  *time = ModifiedAt(stamp);
  return kOk;
}

int BlockFile::SetTime(const timespec& time) {
  if (!IsOpen()) return kInvalidHandle;
  return Changed(files_->SetTime(handle_, time));
}

int BlockFile::Stamp(FileStamp* stamp) const {
  if (!IsOpen()) return kInvalidHandle;
  FileInfo info;
  if (const int status = files_->Info(handle_, &info); status != kOk) return status;
  *stamp = info.stamp;
  return kOk;
}

int BlockFile::Sync() {
  if (!IsOpen()) return kInvalidHandle;
  return Changed(files_->Sync(handle_));
}

int BlockFile::Close() {
  // Closing twice is harmless: the second call reports success and does not run the hook.
  if (!IsOpen()) return kOk;
  // The handle is forgotten before the result is known, so a failed close is not tried again by
  // the destructor.
  return Changed(files_->Close(std::exchange(handle_, -1)));
}

namespace {

bool IsDirectoryPath(const std::string& path) {
  FileInfo info;
  // A failed query also gives false, so EraseFile goes on to Remove and reports its status for a
  // missing path.
  return Files().PathInfo(path, &info) == kOk && info.directory;
}

}  // namespace

int EraseFile(const std::string& path) {
  if (IsDirectoryPath(path)) return kAccessDenied;
  return Changed(Files().Remove(path));
}

int RenameFile(const std::string& from, const std::string& to) {
  // Linux would replace the target silently; DOS refuses, and callers rely on that.
  FileInfo info;
  if (Files().PathInfo(to, &info) == kOk) return kAccessDenied;
  return ReplaceFile(from, to);
}

int ReplaceFile(const std::string& from, const std::string& to) { return Changed(Files().Rename(from, to)); }

bool FileExists(const std::string& path) {
  FileInfo info;
  return Files().PathInfo(path, &info) == kOk && !info.directory;
}

int ReadWholeFile(const std::string& path, std::string* bytes, std::size_t max_size) {
  bytes->clear();
  BlockFile file;
  if (const int status = file.Open(path, 1, /*read_only=*/true); status != kOk) return status;
  std::int64_t size = 0;
  if (const int status = file.SizeInBlocks(&size); status != kOk) return status;
  // Checked before the resize, so a huge file is refused without allocating memory for it.
  if (static_cast<std::uint64_t>(size) > max_size) return kReadError;
  bytes->resize(size);
  int transferred = 0;
  if (const int status = file.Read(bytes->data(), static_cast<int>(size), &transferred); status != kOk) return status;
  // The file may have become shorter since its size was taken; only the bytes that arrived are
  // kept.
  bytes->resize(transferred);
  // More than its size says: a device, a file of /proc, or one growing while it is read.
  char beyond = 0;
  // The position now stands behind the last byte read, so a file that matches its size gives 0
  // bytes here.
  if (const int status = file.Read(&beyond, 1, &transferred); status != kOk || transferred != 0) {
    bytes->clear();
    return status != kOk ? status : kReadError;
  }
  return file.Close();
}

int WriteFileReplacing(const std::string& path, std::string_view bytes) {
  // Placed beside the target, in the same directory, because a rename cannot cross file systems.
  const std::string fresh = path + ".new~";
  BlockFile file;
  int status = file.Create(fresh, 1);
  if (status != kOk) return status;
  int transferred = 0;
  status = file.Write(bytes.data(), static_cast<int>(bytes.size()), &transferred);
  if (status == kOk && transferred != static_cast<int>(bytes.size())) status = kWriteError;
  // The content must be on the disk before the rename, or a power cut could leave the final name
  // on incomplete data.
  if (status == kOk) status = file.Sync();
  // Closes whatever happened before, but its status counts only if nothing failed earlier, so the
  // first error is the one reported.
  const int close_status = file.Close();
  if (status == kOk) status = close_status;
  if (status == kOk) status = ReplaceFile(fresh, path);
  // The new name must reach the disk too, or a power cut could bring the old content back after
  // the save was reported done.
  if (status == kOk) status = SyncDirectory(DirectoryOf(path));
  // Goes past Changed, so the hook does not see this clean-up, and its status is ignored in favour
  // of the original error.
  if (status != kOk) Files().Remove(fresh);
  return status;
}

int GetFileTime(const std::string& path, timespec* time) {
  FileInfo info;
  if (const int status = Files().PathInfo(path, &info); status != kOk) return status;
  *time = ModifiedAt(info.stamp);
  return kOk;
}

int SetFileTime(const std::string& path, const timespec& time) { return Changed(Files().SetPathTime(path, time)); }

int SyncFile(const std::string& path) {
  BlockFile file;
  // Reading access is enough, since syncing concerns the file's data and not the handle that wrote
  // it. The destructor closes the file.
  int status = file.Open(path, 1, /*read_only=*/true);
  if (status == kOk) status = file.Sync();
  return status;
}

int SyncDirectory(const std::string& directory) { return Changed(Files().SyncDirectory(directory)); }

int ListDirectory(const std::string& directory, std::vector<std::string>* names) {
  return Files().List(directory, names);
}

void SetFileChangeHook(FileChangeHook hook) { file_change_hook = hook; }

bool FilesAllowThreads() { return file_change_hook == nullptr && Files().ThreadSafe(); }

}  // namespace os
