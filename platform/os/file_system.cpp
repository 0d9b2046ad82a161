/*
 * Carries out file operations through POSIX calls and holds the pointer that decides which file
 * system the whole process uses. Files() hands out whatever files_in_use points to, at first
 * real_files. A UseFileSystem saves that pointer, replaces it and puts it back when destroyed, so
 * nested ones must end in reverse order of their creation. The pointer has no lock, so it should
 * change only while no other thread is calling Files().
 */
#include "platform/os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os {
namespace {

FileInfo InfoOf(const struct stat& status) {
  FileInfo info;
  // Device and inode together identify the file, so a file put in place by a rename gives another
  // stamp even when size and time agree.
  info.stamp = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), status.st_size,
                status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  info.directory = S_ISDIR(status.st_mode);
  return info;
}

// The system's files, a handle being a file descriptor.
class RealFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, int* handle) override {
    const int flags = mode == OpenMode::kRead        ? O_RDONLY
                      : mode == OpenMode::kReadWrite ? O_RDWR
                                                     : O_RDWR | O_CREAT | O_TRUNC;
    int fd;
    do {
      // A signal can interrupt the open before it is done, hence the retry on EINTR. The umask
      // still narrows the 0666 of a created file.
      fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return StatusFromErrno(errno, kAccessDenied, path);
    struct stat status;
    // Opening a directory with O_RDONLY succeeds, so it has to be recognised by its type here and
    // its descriptor closed again.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
      ::close(fd);
      return kAccessDenied;
    }
    *handle = fd;
    return kOk;
  }

  int ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
    *done = 0;
    while (*done < size) {
      // pread may return less than asked before the end of the file. With size 10000 and 4096
      // bytes read, the next round asks for 5904 at offset + 4096. On an error *done still counts
      // what came before it.
      const ssize_t got = ::pread(handle, static_cast<char*>(buffer) + *done, size - *done, offset + *done);
      if (got < 0) {
        if (errno == EINTR) continue;
        return StatusFromErrno(errno, kReadError);
      }
      if (got == 0) break;
      *done += got;
    }
    return kOk;
  }

  int WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) override {
    *done = 0;
    while (*done < size) {
      const ssize_t put = ::pwrite(handle, static_cast<const char*>(buffer) + *done, size - *done, offset + *done);
      if (put < 0 && errno == EINTR) continue;
      // A return of 0 sets no errno and would keep the loop turning without progress, so it counts
      // as a write error.
      if (put <= 0) return put < 0 ? StatusFromErrno(errno, kWriteError) : kWriteError;
      *done += put;
    }
    return kOk;
  }

  int Info(int handle, FileInfo* info) override {
    struct stat status;
    if (::fstat(handle, &status) != 0) return StatusFromErrno(errno, kReadError);
    *info = InfoOf(status);
    return kOk;
  }

  int Truncate(int handle, std::int64_t size) override {
    return ::ftruncate(handle, size) == 0 ? kOk : StatusFromErrno(errno, kWriteError);
  }

  int SetTime(int handle, const timespec& time) override {
    // The first entry is the access time, which UTIME_OMIT leaves as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::futimens(handle, times) == 0 ? kOk : StatusFromErrno(errno);
  }

  int Sync(int handle) override { return ::fsync(handle) == 0 ? kOk : StatusFromErrno(errno, kWriteError); }

  // Not repeated on EINTR: Linux has released the descriptor by then, and another thread may
  // already have been given its number.
  int Close(int handle) override { return ::close(handle) == 0 ? kOk : StatusFromErrno(errno, kWriteError); }

  int PathInfo(const std::string& path, FileInfo* info) override {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return StatusFromErrno(errno, kAccessDenied, path);
    *info = InfoOf(status);
    return kOk;
  }

  int SetPathTime(const std::string& path, const timespec& time) override {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? kOk : StatusFromErrno(errno, kAccessDenied, path);
  }

  int Remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? kOk : StatusFromErrno(errno, kAccessDenied, path);
  }

  int Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return kOk;
    // Saved at once because access() below may overwrite errno.
    const int error = errno;
    // ENOENT can mean a missing source or a missing directory of the target. Renaming an existing
    // "a" to "x/b" without a directory "x" therefore reports "x/b".
    const bool source_missing = error == ENOENT && ::access(from.c_str(), F_OK) != 0;
    return StatusFromErrno(error, kAccessDenied, source_missing ? from : to);
  }

  int SyncDirectory(const std::string& directory) override {
    int fd;
    do {
      fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return StatusFromErrno(errno, kAccessDenied, directory);
    const int status = ::fsync(fd) == 0 ? kOk : StatusFromErrno(errno, kWriteError);
    ::close(fd);
    return status;
  }

  int List(const std::string& directory, std::vector<std::string>* names) override {
    names->clear();
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return StatusFromErrno(errno, kAccessDenied, directory);
    while (const dirent* entry = ::readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names->push_back(entry->d_name);
    }
    ::closedir(listing);
    return kOk;
  }

  bool ThreadSafe() const override { return true; }
};

RealFileSystem real_files;
FileSystem* files_in_use = &real_files;

}  // namespace

FileSystem& Files() { return *files_in_use; }

UseFileSystem::UseFileSystem(FileSystem& files) : previous_(files_in_use) { files_in_use = &files; }

UseFileSystem::~UseFileSystem() { files_in_use = previous_; }

// "a/b/c" gives "a/b", "/c" gives "/" and "c" gives ".".
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace os
