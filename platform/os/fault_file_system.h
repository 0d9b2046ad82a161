// A file system for tests that passes every operation to another one below it, counts them, and
// on request fails one chosen operation or cuts the power.
//
// Failing: the n-th operation of a kind fails with a chosen status (101 for a full disk, 100 or
// 162 for a read error) and does nothing. Cutting the power: from the n-th operation that changes
// a file or a name on, that one and every later operation fail with 162 and do nothing, as if
// the machine had stopped there; the test then lets the file system below show what survives
// (MemoryFileSystem::PowerLoss) and starts again with a fresh FaultFileSystem.
#pragma once

#include <array>

#include "platform/os/file_system.h"

namespace os {

enum class Operation {
  kOpen,    // opening an existing file
  kCreate,  // opening with OpenMode::kCreate
  kRead,
  kWrite,
  kInfo,
  kTruncate,
  kSetTime,
  kSync,
  kClose,
  kPathInfo,
  kSetPathTime,
  kRemove,
  kRename,
  kSyncDirectory,
  kList,
  kCount
};

class FaultFileSystem final : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem& below) : below_(below) {}

  // The `n`-th operation of `kind` from now (1: the next) fails with `status`.
  void FailOperation(Operation kind, int n, int status);
  // The power fails at the `n`-th change from now (1: the next).
  void CutPowerAt(int n);
  bool PowerCut() const { return power_cut_; }
  // Operations of `kind` done or tried so far; changes so far (creating, writing, truncating,
  // setting a time, syncing, removing, renaming).
  int Count(Operation kind) const { return counts_[static_cast<int>(kind)]; }
  int Changes() const { return changes_; }

  int Open(const std::string& path, OpenMode mode, int* handle) override;
  int ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) override;
  int WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) override;
  int Info(int handle, FileInfo* info) override;
  int Truncate(int handle, std::int64_t size) override;
  int SetTime(int handle, const timespec& time) override;
  int Sync(int handle) override;
  int Close(int handle) override;
  int PathInfo(const std::string& path, FileInfo* info) override;
  int SetPathTime(const std::string& path, const timespec& time) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncDirectory(const std::string& directory) override;
  int List(const std::string& directory, std::vector<std::string>* names) override;

 private:
  // Counts an operation of `kind`; kOk when it may go ahead, otherwise the status it fails with.
  int Allow(Operation kind);

  FileSystem& below_;
  std::array<int, static_cast<int>(Operation::kCount)> counts_{};
  int changes_ = 0;
  Operation failing_kind_ = Operation::kCount;
  int failing_at_ = 0;  // the count of failing_kind_ that fails
  int failing_status_ = kOk;
  int cut_at_ = 0;  // the change that cuts the power, 0 for none
  bool power_cut_ = false;
};

}  // namespace os
