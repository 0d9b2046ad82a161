// The file system below every file of the planner and Quorvel: one narrow interface that
// BlockFile and the path functions of file.h go through. The real one calls the system; tests and
// fuzz targets put their own below everything for a while (memory_file_system.h keeps the files
// in memory, fault_file_system.h fails chosen operations and cuts the power).
//
// Every function returns a status of file.h (0 = no error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/os/file.h"

namespace os {

enum class OpenMode {
  kRead,       // an existing file, only for reading
  kReadWrite,  // an existing file
  kCreate,     // a new or emptied file, for reading and writing
};

struct FileInfo {
  FileStamp stamp;  // its size and modification time among it
  bool directory = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opening gives a handle (>= 0) that the functions below take until it is closed. A directory
  // is refused (5).
  virtual int Open(const std::string& path, OpenMode mode, int* handle) = 0;
  // Reading stops early only at the end of the file; *done tells how many bytes came.
  virtual int ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) = 0;
  // A full disk stops writing early with 101; *done tells how many bytes went.
  virtual int WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) = 0;
  virtual int Info(int handle, FileInfo* info) = 0;
  virtual int Truncate(int handle, std::int64_t size) = 0;
  virtual int SetTime(int handle, const timespec& time) = 0;
  // Returns once everything written through any handle of the file has reached the disk.
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;

  virtual int PathInfo(const std::string& path, FileInfo* info) = 0;
  virtual int SetPathTime(const std::string& path, const timespec& time) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Replaces an existing file of the new name in one step.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Returns once the names created, renamed or removed in `directory` have reached the disk.
  virtual int SyncDirectory(const std::string& directory) = 0;
  // The names in `directory` (without "." and ".."), in no particular order.
  virtual int List(const std::string& directory, std::vector<std::string>* names) = 0;

  // True when several threads may work on files of it at once. The system's files may; the file
  // systems of the tests keep their own state unguarded and count their operations in one order.
  virtual bool ThreadSafe() const { return false; }
};

// The file system in use: the real one unless a test has put another below.
FileSystem& Files();

// Puts `files` below every file opened and every path function called while it lives; files
// already open stay with the file system they were opened on.
class UseFileSystem {
 public:
  explicit UseFileSystem(FileSystem& files);
  ~UseFileSystem();
  UseFileSystem(const UseFileSystem&) = delete;
  UseFileSystem& operator=(const UseFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// The directory part of `path`, "." when it has none.
std::string DirectoryOf(const std::string& path);

}  // namespace os
