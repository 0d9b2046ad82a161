// Files for the planner on Linux (through the file system of file_system.h), reporting the status codes the rest of the
// system knows from DOS (0 = no error). Every failing system call is turned into a code by StatusFromErrno:
//
//   errno                                   status  meaning shown to the user
//   ENOENT (the file's directory exists)      2     Datei nicht gefunden
//   ENOENT (the directory is missing),        3     Pfad nicht gefunden
//     ENOTDIR, ENAMETOOLONG, ELOOP
//   EMFILE, ENFILE                            4     Zuviele Dateien geöffnet
//   EACCES, EPERM, EISDIR, EEXIST, EBUSY,     5     Dateizugriff verweigert
//     ETXTBSY, ENOTEMPTY
//   EBADF                                     6     Dateihandle zerstört
//   ENOMEM                                    8     (out of memory)
//   EXDEV                                    17     Kann nur auf dem gleichen Laufwerk umbenennen
//   ENOSPC, EFBIG, EDQUOT                   101     Fehler beim Schreiben
//   EROFS                                   150     Diskette ist schreibgeschützt
//   ENXIO, ENODEV                           152     Laufwerk nicht bereit
//   EIO                                     162     Hardwarefehler
//   any other                          the caller's fallback: 100 when reading, 101 when
//                                      writing, 5 otherwise
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class FileSystem;
enum class OpenMode;

enum Status : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kOutOfMemory = 8,
  kNotSameDevice = 17,
  kReadError = 100,
  kWriteError = 101,
  kWriteProtected = 150,
  kNotReady = 152,
  kHardwareError = 162,
};

// The status for `error` (an errno value) by the table above. `path`, when given, tells a missing
// file (2) from a missing directory (3).
int StatusFromErrno(int error, int fallback = kAccessDenied, const std::string& path = {});

// What tells one state of a file from another: which file it is, its size and its modification
// time. Equal stamps mean that nobody has changed the file in between (as far as the system can
// tell).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file read and written in blocks of a fixed size (the record length of a record file).
// Not copyable; closes itself when destroyed.
class BlockFile {
 public:
  BlockFile() = default;
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  BlockFile(BlockFile&& other) noexcept;
  BlockFile& operator=(BlockFile&& other) noexcept;

  // Opens an existing file for reading and writing (or only reading). REQUIRES: block_size > 0.
  int Open(const std::string& path, int block_size, bool read_only = false);
  // Creates the file, or empties an existing one, for reading and writing. REQUIRES: block_size > 0.
  int Create(const std::string& path, int block_size);
  // Moves to the start of block `block`.
  int Seek(std::int64_t block);
  // Reads up to `count` whole blocks at the current position; *transferred tells how many came.
  // Reaching the end of the file early is no error (status 0, fewer blocks).
  int Read(void* buffer, int count, int* transferred);
  // Writes `count` blocks; a full disk or a file size limit gives 101 with the blocks written
  // so far in *transferred.
  int Write(const void* buffer, int count, int* transferred);
  // `count` blocks from block `first`: all of them, or an error (100 reading, 101 writing, when
  // the file ends or the disk is full before the last).
  int ReadBlocksAt(std::int64_t first, int count, void* buffer);
  int WriteBlocksAt(std::int64_t first, int count, const void* buffer);
  // The size of the file in whole blocks.
  int SizeInBlocks(std::int64_t* blocks) const;
  // Cuts the file at the current position.
  int Truncate();
  // The modification time of the open file, to the nanosecond; and setting it.
  int GetTime(timespec* time) const;
  int SetTime(const timespec& time);
  // Waits until everything written has reached the disk.
  int Sync();
  // The stamp of the open file.
  int Stamp(FileStamp* stamp) const;
  int Close();

  bool IsOpen() const { return handle_ >= 0; }
  int BlockSize() const { return block_size_; }
  const std::string& Path() const { return path_; }

 private:
  int OpenWithMode(const std::string& path, int block_size, OpenMode mode);

  FileSystem* files_ = nullptr;  // the file system it was opened on (file_system.h)
  int handle_ = -1;
  int block_size_ = 1;
  std::int64_t position_ = 0;  // in bytes
  std::string path_;
};

// Deletes a file.
int EraseFile(const std::string& path);
// Renames a file; an existing file of the new name is refused (5), as on DOS.
int RenameFile(const std::string& from, const std::string& to);
// Renames a file, replacing an existing file of the new name in one step.
int ReplaceFile(const std::string& from, const std::string& to);
// True when `path` names an existing file that is not a directory.
bool FileExists(const std::string& path);
// Reads a whole file of at most `max_size` bytes. A larger one is refused with 100, and so is
// a file that gives more than its size (a device such as /dev/zero, a file of /proc).
int ReadWholeFile(const std::string& path, std::string* bytes, std::size_t max_size);
// Writes `bytes` as the new content of `path` without ever leaving a half-written file there:
// they go to a new file beside it, reach the disk, and that file is renamed over `path`.
// On failure `path` is as it was and the new file is gone.
int WriteFileReplacing(const std::string& path, std::string_view bytes);
// The modification time of a file, to the nanosecond; and setting it.
int GetFileTime(const std::string& path, timespec* time);
int SetFileTime(const std::string& path, const timespec& time);
// Waits until what was written to the file at `path` (by any handle) has reached the disk.
int SyncFile(const std::string& path);
// Waits until the names created, renamed or deleted in `directory` have reached the disk.
int SyncDirectory(const std::string& directory);
// The names of the files and directories in `directory`.
int ListDirectory(const std::string& directory, std::vector<std::string>* names);

// For crash tests: `hook` (nullptr for none) is called after every call above that changes a
// file or a directory (create, write, truncate, time, sync, close, erase, rename), whether it
// succeeded or not, so that a test can end the process at an exactly chosen point.
using FileChangeHook = void (*)();
void SetFileChangeHook(FileChangeHook hook);

// True when several threads may work on files at once: the file system in use is thread-safe
// (FileSystem::ThreadSafe) and no hook counts the changes, which must come in one order.
bool FilesAllowThreads();

}  // namespace os
