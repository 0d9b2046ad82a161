#include "platform/os/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/file.h"

namespace os {

namespace {

constexpr char kLockFileName[] = "PLAN.LCK";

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

}  // namespace

int DirectoryLock::Acquire(const std::string& directory) {
  Release();
  const std::string path = LockPath(directory);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return StatusFromErrno(errno, kAccessDenied, path);
  if (!TryLock(fd, LOCK_EX)) {
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? kDirectoryInUse : StatusFromErrno(error, kAccessDenied, path);
  }
  fd_ = fd;
  return kOk;
}

void DirectoryLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the lock; the file stays for the next holder
  fd_ = -1;
}

bool DirectoryInUse(const std::string& directory) {
  const int fd = ::open(LockPath(directory).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = TryLock(fd, LOCK_SH);
  const bool in_use = !free && errno == EWOULDBLOCK;
  ::close(fd);
  return in_use;
}

}  // namespace os
