// Files in memory, for tests and fuzz targets: fast, and able to show what a power cut leaves.
//
// Besides its current content every file keeps the content that has reached the "disk": what it
// held at its last Sync. Names are kept the same way: a created, renamed or removed name reaches
// the disk with the next SyncDirectory of its directory. PowerLoss() then returns to what is on
// the disk, as a machine does after a power cut: every handle is gone, every file holds its
// synced content under its synced names, and, with `tear` set, a random part of what was
// written since (each 512-byte sector of each later write on its own, in any order).
//
// Directories are not kept: a path is a directory when some file lies below it; "." always is.
// Paths are taken as written, with "./" and doubled slashes removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_system.h"

namespace os {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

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

  // The content of a file, "" for none; and putting a file there as if it had long been on disk.
  std::string Content(const std::string& path) const;
  void Put(const std::string& path, const std::string& content);
  // Forgets every file.
  void Clear();
  // The power cut described above; `seed` chooses the torn part.
  void PowerLoss(bool tear = false, std::uint32_t seed = 0);

 private:
  struct Node;
  struct Handle;

  static FileInfo InfoOf(const Node& node);
  Node* NodeOf(int handle, bool for_writing = false);
  void Touch(Node* node);

  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> synced_names_;
  std::vector<Handle> handles_;
  std::uint64_t next_inode_ = 1;
  std::int64_t clock_ = 0;  // nanoseconds since an arbitrary start, one step per change
};

}  // namespace os
