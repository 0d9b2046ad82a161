// A file system for tests that passes every operation to the one below it: the base of a test's
// own layer that watches or fails the few operations it cares about, overriding only those. As
// safe for threads as the one below, unless the layer says otherwise.
#pragma once

#include "platform/os/file_system.h"

namespace os {

class PassThroughFileSystem : public FileSystem {
 public:
  explicit PassThroughFileSystem(FileSystem& below) : below_(below) {}

  int Open(const std::string& path, OpenMode mode, int* handle) override { return below_.Open(path, mode, handle); }
  int ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
    return below_.ReadAt(handle, offset, buffer, size, done);
  }
  int WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) override {
    return below_.WriteAt(handle, offset, buffer, size, done);
  }
  int Info(int handle, FileInfo* info) override { return below_.Info(handle, info); }
  int Truncate(int handle, std::int64_t size) override { return below_.Truncate(handle, size); }
  int SetTime(int handle, const timespec& time) override { return below_.SetTime(handle, time); }
  int Sync(int handle) override { return below_.Sync(handle); }
  int Close(int handle) override { return below_.Close(handle); }
  int PathInfo(const std::string& path, FileInfo* info) override { return below_.PathInfo(path, info); }
  int SetPathTime(const std::string& path, const timespec& time) override { return below_.SetPathTime(path, time); }
  int Remove(const std::string& path) override { return below_.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override { return below_.Rename(from, to); }
  int SyncDirectory(const std::string& directory) override { return below_.SyncDirectory(directory); }
  int List(const std::string& directory, std::vector<std::string>* names) override {
    return below_.List(directory, names);
  }
  bool ThreadSafe() const override { return below_.ThreadSafe(); }

 private:
  FileSystem& below_;
};

}  // namespace os
