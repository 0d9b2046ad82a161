// One program per data directory: advisory locks on the directory itself and on the file PLAN.LCK
// in it, held for as long as the lock object lives. The lock on the directory holds whatever
// happens to the file's name (a clean-up that deletes PLAN.LCK cannot let a second program in);
// the file shows people that the directory is in use. The system drops both when their process
// ends in any way, so the lock of a killed program never blocks; child programs do not inherit it.
//
// Planners that keep their appointments elsewhere (on a server) share the directory: they hold
// the lock shared, which keeps out a program that wants it alone but not one another.
#pragma once

#include <string>

namespace os {

// The status of a directory held by another process (the DOS code "lock violation").
inline constexpr int kDirectoryInUse = 33;

// Whether the holder wants the directory alone or shares it with other sharing holders.
enum class LockSharing { kAlone, kShared };

class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock() { Release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock of `directory` without waiting: kOk, kDirectoryInUse when another process
  // holds it in a way that excludes `sharing`, or the status of the failed file operation (file.h).
  int Acquire(const std::string& directory, LockSharing sharing = LockSharing::kAlone);
  void Release();
  bool Held() const { return directory_fd_ >= 0; }

 private:
  int directory_fd_ = -1;  // the directory, locked
  int file_fd_ = -1;       // PLAN.LCK, locked
};

// True when another process holds the lock of `directory` alone now; false when nobody does, or
// only sharing holders, or neither the directory nor its lock file can be read. Asks without
// creating anything.
bool DirectoryInUse(const std::string& directory);

}  // namespace os
