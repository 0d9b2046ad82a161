#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace os {

namespace {

FileChangeHook file_change_hook = nullptr;

// Passes `status` through after telling the crash-test hook about a change.
int Changed(int status) {
  if (file_change_hook != nullptr) file_change_hook();
  return status;
}

// The directory part of `path`, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int StatusFromErrno(int error, int fallback, const std::string& path) {
  switch (error) {
    case 0: return kOk;
    case ENOENT: return path.empty() || IsDirectory(DirectoryOf(path)) ? kFileNotFound : kPathNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EEXIST: case EBUSY: case ETXTBSY: case ENOTEMPTY:
      return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kOutOfMemory;
    case EXDEV: return kNotSameDevice;
    case ENOSPC: case EFBIG: case EDQUOT: return kWriteError;
    case EROFS: return kWriteProtected;
    case ENXIO: case ENODEV: return kNotReady;
    case EIO: return kHardwareError;
    default: return fallback;
  }
}

BlockFile::~BlockFile() { Close(); }

BlockFile::BlockFile(BlockFile&& other) noexcept { *this = std::move(other); }

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    block_size_ = other.block_size_;
    position_ = other.position_;
    path_ = std::move(other.path_);
  }
  return *this;
}

int BlockFile::OpenWithFlags(const std::string& path, int block_size, int flags) {
  Close();
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return StatusFromErrno(errno, kAccessDenied, path);
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  fd_ = fd;
  block_size_ = block_size > 0 ? block_size : 1;
  position_ = 0;
  path_ = path;
  return kOk;
}

int BlockFile::Open(const std::string& path, int block_size, bool read_only) {
  return OpenWithFlags(path, block_size, read_only ? O_RDONLY : O_RDWR);
}

int BlockFile::Create(const std::string& path, int block_size) {
  return Changed(OpenWithFlags(path, block_size, O_RDWR | O_CREAT | O_TRUNC));
}

int BlockFile::Seek(std::int64_t block) {
  if (!IsOpen()) return kInvalidHandle;
  if (block < 0) return kReadError;
  position_ = block * block_size_;
  return kOk;
}

int BlockFile::Read(void* buffer, int count, int* transferred) {
  *transferred = 0;
  if (!IsOpen()) return kInvalidHandle;
  const std::size_t wanted = static_cast<std::size_t>(count) * block_size_;
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, wanted - done, position_ + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return StatusFromErrno(errno, kReadError);
    }
    if (got == 0) break;
    done += got;
  }
  *transferred = static_cast<int>(done / block_size_);
  position_ += static_cast<std::int64_t>(*transferred) * block_size_;
  return kOk;
}

int BlockFile::Write(const void* buffer, int count, int* transferred) {
  *transferred = 0;
  if (!IsOpen()) return kInvalidHandle;
  const std::size_t wanted = static_cast<std::size_t>(count) * block_size_;
  std::size_t done = 0;
  int status = kOk;
  while (done < wanted) {
    const ssize_t put = ::pwrite(fd_, static_cast<const char*>(buffer) + done, wanted - done, position_ + done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      status = put < 0 ? StatusFromErrno(errno, kWriteError) : kWriteError;
      break;
    }
    done += put;
  }
  *transferred = static_cast<int>(done / block_size_);
  position_ += static_cast<std::int64_t>(*transferred) * block_size_;
  return Changed(status);
}

int BlockFile::ReadBlocksAt(std::int64_t first, int count, void* buffer) {
  int transferred = 0;
  int status = Seek(first);
  if (status == kOk) status = Read(buffer, count, &transferred);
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
  if (!IsOpen()) return kInvalidHandle;
  struct stat info;
  if (::fstat(fd_, &info) != 0) return StatusFromErrno(errno, kReadError);
  *blocks = info.st_size / block_size_;
  return kOk;
}

int BlockFile::Truncate() {
  if (!IsOpen()) return kInvalidHandle;
  return Changed(::ftruncate(fd_, position_) == 0 ? kOk : StatusFromErrno(errno, kWriteError));
}

int BlockFile::GetTime(timespec* time) const {
  if (!IsOpen()) return kInvalidHandle;
  struct stat info;
  if (::fstat(fd_, &info) != 0) return StatusFromErrno(errno, kReadError);
  *time = info.st_mtim;
  return kOk;
}

int BlockFile::SetTime(const timespec& time) {
  if (!IsOpen()) return kInvalidHandle;
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  return Changed(::futimens(fd_, times) == 0 ? kOk : StatusFromErrno(errno));
}

int BlockFile::Stamp(FileStamp* stamp) const {
  if (!IsOpen()) return kInvalidHandle;
  struct stat info;
  if (::fstat(fd_, &info) != 0) return StatusFromErrno(errno, kReadError);
  *stamp = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), info.st_size,
            info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  return kOk;
}

int BlockFile::Sync() {
  if (!IsOpen()) return kInvalidHandle;
  return Changed(::fsync(fd_) == 0 ? kOk : StatusFromErrno(errno, kWriteError));
}

int BlockFile::Close() {
  if (!IsOpen()) return kOk;
  const int fd = std::exchange(fd_, -1);
  return Changed(::close(fd) == 0 ? kOk : StatusFromErrno(errno, kWriteError));
}

int EraseFile(const std::string& path) {
  if (IsDirectory(path)) return kAccessDenied;
  return Changed(::unlink(path.c_str()) == 0 ? kOk : StatusFromErrno(errno, kAccessDenied, path));
}

int RenameFile(const std::string& from, const std::string& to) {
  // Linux would replace the target silently; DOS refuses, and callers rely on that.
  if (::access(to.c_str(), F_OK) == 0) return kAccessDenied;
  return ReplaceFile(from, to);
}

int ReplaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return Changed(kOk);
  const int error = errno;
  const bool source_missing = error == ENOENT && ::access(from.c_str(), F_OK) != 0;
  return Changed(StatusFromErrno(error, kAccessDenied, source_missing ? from : to));
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int ReadWholeFile(const std::string& path, std::string* bytes, std::size_t max_size) {
  bytes->clear();
  BlockFile file;
  if (const int status = file.Open(path, 1, /*read_only=*/true); status != kOk) return status;
  std::int64_t size = 0;
  if (const int status = file.SizeInBlocks(&size); status != kOk) return status;
  if (static_cast<std::uint64_t>(size) > max_size) return kReadError;
  bytes->resize(size);
  int transferred = 0;
  if (const int status = file.Read(bytes->data(), static_cast<int>(size), &transferred); status != kOk) return status;
  bytes->resize(transferred);
  return file.Close();
}

int WriteFileReplacing(const std::string& path, std::string_view bytes) {
  const std::string fresh = path + ".new~";
  BlockFile file;
  int status = file.Create(fresh, 1);
  if (status != kOk) return status;
  int transferred = 0;
  status = file.Write(bytes.data(), static_cast<int>(bytes.size()), &transferred);
  if (status == kOk && transferred != static_cast<int>(bytes.size())) status = kWriteError;
  if (status == kOk) status = file.Sync();
  const int close_status = file.Close();
  if (status == kOk) status = close_status;
  if (status == kOk) status = ReplaceFile(fresh, path);
  if (status != kOk) ::unlink(fresh.c_str());
  return status;
}

int GetFileTime(const std::string& path, timespec* time) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return StatusFromErrno(errno, kAccessDenied, path);
  *time = info.st_mtim;
  return kOk;
}

int SetFileTime(const std::string& path, const timespec& time) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  const bool set = ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
  return Changed(set ? kOk : StatusFromErrno(errno, kAccessDenied, path));
}

int SyncFile(const std::string& path) {
  BlockFile file;
  int status = file.Open(path, 1, /*read_only=*/true);
  if (status == kOk) status = file.Sync();
  return status;
}

int SyncDirectory(const std::string& directory) {
  int fd;
  do {
    fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return StatusFromErrno(errno, kAccessDenied, directory);
  const int status = ::fsync(fd) == 0 ? kOk : StatusFromErrno(errno, kWriteError);
  ::close(fd);
  return Changed(status);
}

void SetFileChangeHook(FileChangeHook hook) { file_change_hook = hook; }

}  // namespace os
