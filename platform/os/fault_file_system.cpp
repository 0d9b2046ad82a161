/*
 * Decides for each file operation whether it reaches the file system below or fails with a planned
 * status. Every override first asks Allow, which counts the operation, and hands the call on only
 * when the answer is kOk; Close alone hands it on in any case. FailOperation and CutPowerAt turn a
 * number counted from now into an absolute count, which Allow compares with its running counters.
 */
#include "platform/os/fault_file_system.h"

namespace os {
namespace {

// The default covers plain opens, reads, closes, queries and listings: they do not advance
// changes_, so they can never be the operation that cuts the power, though they fail once it is
// cut.
bool IsChange(Operation kind) {
  switch (kind) {
    case Operation::kCreate:
    case Operation::kWrite:
    case Operation::kTruncate:
    case Operation::kSetTime:
    case Operation::kSync:
    case Operation::kSetPathTime:
    case Operation::kRemove:
    case Operation::kRename:
    case Operation::kSyncDirectory: return true;
    default: return false;
  }
}

}  // namespace

void FaultFileSystem::FailOperation(Operation kind, int n, int status) {
  failing_kind_ = kind;
  // Allow counts before it compares, so with 3 writes behind and n = 1 the target is 4, which the
  // next write reaches. The count passes that value once, so later operations of the kind go ahead
  // again. A second call replaces the first plan.
  failing_at_ = Count(kind) + n;
  failing_status_ = status;
}

// With 5 changes behind and n = 2 the target is 7: the sixth change still goes through and the
// seventh does not.
void FaultFileSystem::CutPowerAt(int n) { cut_at_ = changes_ + n; }

int FaultFileSystem::Allow(Operation kind) {
  const int count = ++counts_[static_cast<int>(kind)];
  // The order in the condition matters: only changes may increment changes_. The count is at least
  // 1 when compared, so a cut_at_ of 0 never matches. Nothing resets power_cut_.
  if (IsChange(kind) && ++changes_ == cut_at_) power_cut_ = true;
  if (power_cut_) return kHardwareError;
  // Comes after the power check, so a cut hides a planned failure that falls on the same
  // operation.
  if (kind == failing_kind_ && count == failing_at_) return failing_status_;
  return kOk;
}

int FaultFileSystem::Open(const std::string& path, OpenMode mode, int* handle) {
  // Creating has its own kind because it counts as a change, while opening an existing file does
  // not.
  const int status = Allow(mode == OpenMode::kCreate ? Operation::kCreate : Operation::kOpen);
  return status != kOk ? status : below_.Open(path, mode, handle);
}

int FaultFileSystem::ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  // A refused read leaves *done at 0 and the buffer untouched.
  const int status = Allow(Operation::kRead);
  return status != kOk ? status : below_.ReadAt(handle, offset, buffer, size, done);
}

int FaultFileSystem::WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  const int status = Allow(Operation::kWrite);
  return status != kOk ? status : below_.WriteAt(handle, offset, buffer, size, done);
}

int FaultFileSystem::Info(int handle, FileInfo* info) {
  const int status = Allow(Operation::kInfo);
  return status != kOk ? status : below_.Info(handle, info);
}

int FaultFileSystem::Truncate(int handle, std::int64_t size) {
  const int status = Allow(Operation::kTruncate);
  return status != kOk ? status : below_.Truncate(handle, size);
}

int FaultFileSystem::SetTime(int handle, const timespec& time) {
  const int status = Allow(Operation::kSetTime);
  return status != kOk ? status : below_.SetTime(handle, time);
}

int FaultFileSystem::Sync(int handle) {
  const int status = Allow(Operation::kSync);
  return status != kOk ? status : below_.Sync(handle);
}

// A handle is given back even when closing fails, as the system does.
int FaultFileSystem::Close(int handle) {
  const int status = Allow(Operation::kClose);
  const int closed = below_.Close(handle);
  return status != kOk ? status : closed;
}

int FaultFileSystem::PathInfo(const std::string& path, FileInfo* info) {
  const int status = Allow(Operation::kPathInfo);
  return status != kOk ? status : below_.PathInfo(path, info);
}

int FaultFileSystem::SetPathTime(const std::string& path, const timespec& time) {
  const int status = Allow(Operation::kSetPathTime);
  return status != kOk ? status : below_.SetPathTime(path, time);
}

int FaultFileSystem::Remove(const std::string& path) {
  const int status = Allow(Operation::kRemove);
  return status != kOk ? status : below_.Remove(path);
}

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  const int status = Allow(Operation::kRename);
  return status != kOk ? status : below_.Rename(from, to);
}

int FaultFileSystem::SyncDirectory(const std::string& directory) {
  const int status = Allow(Operation::kSyncDirectory);
  return status != kOk ? status : below_.SyncDirectory(directory);
}

int FaultFileSystem::List(const std::string& directory, std::vector<std::string>* names) {
  const int status = Allow(Operation::kList);
  return status != kOk ? status : below_.List(directory, names);
}

}  // namespace os
