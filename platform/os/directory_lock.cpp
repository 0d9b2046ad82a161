#include "platform/os/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/file.h"

namespace os {

namespace {

constexpr char kLockFileName[] = "PLAN.LCK";

std::string DirectoryPath(const std::string& directory) { return directory.empty() ? "." : directory; }

std::string LockPath(const std::string& directory) {
  return directory.empty() || directory.back() == '/' ? directory + kLockFileName : directory + "/" + kLockFileName;
}

// flock, not fcntl: its lock belongs to the open file, so closing another descriptor of the file
// in this process cannot drop it, and O_CLOEXEC keeps it from children.
bool TryLock(int fd, int kind) {
  while (::flock(fd, kind | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Opens `path` with `flags` and locks it (`kind`, LOCK_EX or LOCK_SH) without waiting: kOk with
// *fd set, or kDirectoryInUse, or the status of the failed operation.
int OpenLocked(const std::string& path, int flags, int kind, int* fd) {
  const int opened = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (opened < 0) return StatusFromErrno(errno, kAccessDenied, path);
  if (!TryLock(opened, kind)) {
    const int error = errno;
    ::close(opened);
    return error == EWOULDBLOCK ? kDirectoryInUse : StatusFromErrno(error, kAccessDenied, path);
  }
  *fd = opened;
  return kOk;
}

// Whether another open of `path` holds a lock on it; false when it cannot be opened.
bool LockedElsewhere(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = TryLock(fd, LOCK_SH);
  const bool in_use = !free && errno == EWOULDBLOCK;
  ::close(fd);
  return in_use;
}

void Close(int* fd) {
  if (*fd < 0) return;
  ::close(*fd);  // drops its lock; the lock file stays for the next holder
  *fd = -1;
}

}  // namespace

int DirectoryLock::Acquire(const std::string& directory, LockSharing sharing) {
  Release();
  const int kind = sharing == LockSharing::kShared ? LOCK_SH : LOCK_EX;
  // The file first: its status names a missing directory the way every other file operation does.
  int status = OpenLocked(LockPath(directory), O_RDWR | O_CREAT, kind, &file_fd_);
  // The directory's lock still holds when somebody has deleted the file under its holder.
  if (status == kOk) status = OpenLocked(DirectoryPath(directory), O_RDONLY | O_DIRECTORY, kind, &directory_fd_);
  if (status != kOk) Release();
  return status;
}

void DirectoryLock::Release() {
  Close(&directory_fd_);
  Close(&file_fd_);
}

bool DirectoryInUse(const std::string& directory) {
  return LockedElsewhere(DirectoryPath(directory), O_RDONLY | O_DIRECTORY) ||
         LockedElsewhere(LockPath(directory), O_RDONLY);
}

}  // namespace os
