// One program per data directory: an advisory lock on the file PLAN.LCK in the directory, held for
// as long as the lock object lives. The system drops it when its process ends in any way, so the
// lock of a killed program never blocks; child programs do not inherit it.
#pragma once

#include <string>

namespace os {

// The status of a directory held by another process (the DOS code "lock violation").
inline constexpr int kDirectoryInUse = 33;

class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock() { Release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock of `directory` without waiting: kOk, kDirectoryInUse when another process
  // holds it, or the status of the failed file operation (file.h).
  int Acquire(const std::string& directory);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when another process holds the lock of `directory` now; false when nobody does or the
// lock file cannot be read. Asks without creating anything.
bool DirectoryInUse(const std::string& directory);

}  // namespace os
