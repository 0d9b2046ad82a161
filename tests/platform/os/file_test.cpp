/*
 * Exercises the file functions on the real file system: errno values turned into status codes,
 * transfers in whole blocks, time stamps, and erasing, renaming, replacing or reading whole files.
 * Each test that touches the disk works in its own TempDir. A BlockFile gets its block size when
 * it is created or opened, and sizes, positions and counts are in blocks from then on. Failures
 * are provoked for real, by missing paths, forbidden places or a FileSizeLimit, which sits in an
 * inner scope so that the checks after it run without the limit.
 */
#include "platform/os/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

// A directory in which nothing may be created. Root may write anywhere it is allowed to chmod,
// so there the system's own /sys stands in for it.
std::string ReadOnlyDirectory(const TempDir& dir) {
  if (::geteuid() == 0) return "/sys";
  // Mode 0555 has no write bit, so for a user other than root creating a file in it fails with
  // EACCES.
  const std::string path = dir.File("locked");
  ::mkdir(path.c_str(), 0555);
  return path;
}

}  // namespace

TEST(StatusFromErrno, MapsEveryKnownErrorToItsDosCode) {
  struct Case {
    int error;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0},         {ENOENT, 2},      {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},   {EMFILE, 4},
      {ENFILE, 4},    {EACCES, 5},      {EPERM, 5},    {EISDIR, 5},       {EEXIST, 5},  {EBUSY, 5},
      {ETXTBSY, 5},   {ENOTEMPTY, 5},   {EBADF, 6},    {ENOMEM, 8},       {EXDEV, 17},  {ENOSPC, 101},
      {EFBIG, 101},   {EDQUOT, 101},    {EROFS, 150},  {ENXIO, 152},      {ENODEV, 152}, {EIO, 162},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(os::StatusFromErrno(c.error), c.status) << std::strerror(c.error);
  // EPROTO is not in the table, so the fallback decides: the second argument where one is given,
  // otherwise kAccessDenied.
  EXPECT_EQ(os::StatusFromErrno(EPROTO, os::kReadError), os::kReadError);
  EXPECT_EQ(os::StatusFromErrno(EPROTO), os::kAccessDenied);
}

TEST(BlockFile, OpenAndCreateReportTheDosCodes) {
  TempDir dir;
  struct Case {
    std::string path;
    bool create;
    int status;
  };
  // The kernel answers ENOENT both for a missing file and for a missing directory on the way to
  // it, yet the first two cases must give different codes.
  const Case cases[] = {
      {dir.File("missing.dat"), false, os::kFileNotFound},
      {dir.File("no/such/dir/x.dat"), false, os::kPathNotFound},
      {dir.File("no/such/dir/x.dat"), true, os::kPathNotFound},
      {dir.path(), false, os::kAccessDenied},  // a directory is no file
      {ReadOnlyDirectory(dir) + "/new.dat", true, os::kAccessDenied},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so that IsOpen() tells of this one failed call only.
    os::BlockFile file;
    EXPECT_EQ(c.create ? file.Create(c.path, 10) : file.Open(c.path, 10), c.status) << c.path;
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(BlockFile, ReadsAndWritesWholeBlocks) {
  TempDir dir;
  os::BlockFile file;
  ASSERT_EQ(file.Create(dir.File("a.dat"), 4), os::kOk);
  int transferred = -1;
  ASSERT_EQ(file.Write("AAAABBBBCCCC", 3, &transferred), os::kOk);
  EXPECT_EQ(transferred, 3);
  std::int64_t blocks = 0;
  ASSERT_EQ(file.SizeInBlocks(&blocks), os::kOk);
  EXPECT_EQ(blocks, 3);

  char buffer[8] = {};
  // Block 1 starts at byte 4, so two blocks from there are "BBBB" and "CCCC", and the position
  // ends up at the end of the file.
  ASSERT_EQ(file.Seek(1), os::kOk);
  ASSERT_EQ(file.Read(buffer, 2, &transferred), os::kOk);
  EXPECT_EQ(transferred, 2);
  EXPECT_EQ(std::string(buffer, 8), "BBBBCCCC");
  // Beyond the end nothing comes, and that is no error of its own.
  ASSERT_EQ(file.Read(buffer, 1, &transferred), os::kOk);
  EXPECT_EQ(transferred, 0);

  // Truncate cuts at the current position, which is the end after the reads. Going back to block 1
  // first leaves 4 of the 12 bytes, one block.
  ASSERT_EQ(file.Seek(1), os::kOk);
  ASSERT_EQ(file.Truncate(), os::kOk);
  ASSERT_EQ(file.SizeInBlocks(&blocks), os::kOk);
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(file.Close(), os::kOk);
  EXPECT_EQ(file.Seek(0), os::kInvalidHandle);
  EXPECT_EQ(file.Read(buffer, 1, &transferred), os::kInvalidHandle);
}

TEST(BlockFile, FullDiskWriteGivesWriteErrorWithThePartWritten) {
  TempDir dir;
  os::BlockFile file;
  ASSERT_EQ(file.Create(dir.File("full.dat"), 1024), os::kOk);
  const std::string data(8 * 1024, 'x');
  int transferred = -1;
  {
    // Of the eight blocks of 1024 bytes only four fit under the limit. The count must still report
    // those four although the call fails.
    FileSizeLimit limit(4 * 1024);
    EXPECT_EQ(file.Write(data.data(), 8, &transferred), os::kWriteError);
  }
  EXPECT_EQ(transferred, 4);
}

TEST(BlockFile, TimeStampsKeepNanoseconds) {
  TempDir dir;
  os::BlockFile file;
  ASSERT_EQ(file.Create(dir.File("t.dat"), 1), os::kOk);
  const timespec wanted = {1700000000, 123456789};
  ASSERT_EQ(file.SetTime(wanted), os::kOk);
  timespec got{};
  ASSERT_EQ(file.GetTime(&got), os::kOk);
  EXPECT_EQ(got.tv_sec, wanted.tv_sec);
  EXPECT_EQ(got.tv_nsec, wanted.tv_nsec);
  file.Close();
  // Both numbers differ from the first stamp, so a stale time read back by path would be noticed.
  const timespec other = {1600000000, 987654321};
  ASSERT_EQ(os::SetFileTime(dir.File("t.dat"), other), os::kOk);
  ASSERT_EQ(os::GetFileTime(dir.File("t.dat"), &got), os::kOk);
  EXPECT_EQ(got.tv_nsec, other.tv_nsec);
  EXPECT_EQ(os::GetFileTime(dir.File("none"), &got), os::kFileNotFound);
}

TEST(FileOperations, EraseRenameReplace) {
  TempDir dir;
  const std::string a = dir.Write("a", "1");
  const std::string b = dir.Write("b", "2");
  // The system's plain rename replaces an existing target silently, so RenameFile has to refuse by
  // itself; ReplaceFile is the call meant to overwrite.
  EXPECT_EQ(os::RenameFile(a, b), os::kAccessDenied);  // never over an existing file
  EXPECT_EQ(dir.Read("b"), "2");
  EXPECT_EQ(os::RenameFile(a, dir.File("c")), os::kOk);
  EXPECT_EQ(os::RenameFile(a, dir.File("d")), os::kFileNotFound);
  EXPECT_EQ(os::ReplaceFile(dir.File("c"), b), os::kOk);
  EXPECT_EQ(dir.Read("b"), "1");
  EXPECT_EQ(os::EraseFile(b), os::kOk);
  EXPECT_EQ(os::EraseFile(b), os::kFileNotFound);
  EXPECT_EQ(os::EraseFile(dir.path()), os::kAccessDenied);
  EXPECT_EQ(os::EraseFile(dir.File("x/y")), os::kPathNotFound);
  EXPECT_FALSE(os::FileExists(b));
  EXPECT_FALSE(os::FileExists(dir.path()));
}

TEST(WholeFiles, WriteReplacingNeverLeavesAHalfFile) {
  TempDir dir;
  const std::string path = dir.Write("PLAN.CFG", "old");
  ASSERT_EQ(os::WriteFileReplacing(path, "new content"), os::kOk);
  std::string bytes;
  ASSERT_EQ(os::ReadWholeFile(path, &bytes, 100), os::kOk);
  EXPECT_EQ(bytes, "new content");
  {
    // The write fails after four bytes at most. The former content must survive it, and the
    // ".new~" file beside it must be gone.
    FileSizeLimit limit(4);
    EXPECT_EQ(os::WriteFileReplacing(path, "much longer than four bytes"), os::kWriteError);
  }
  EXPECT_EQ(dir.Read("PLAN.CFG"), "new content");
  EXPECT_FALSE(os::FileExists(path + ".new~"));
  EXPECT_EQ(os::WriteFileReplacing(dir.File("none/x"), "x"), os::kPathNotFound);
  EXPECT_EQ(os::ReadWholeFile(path, &bytes, 5), os::kReadError);  // larger than allowed
  EXPECT_EQ(os::ReadWholeFile(dir.File("missing"), &bytes, 5), os::kFileNotFound);
}

// What is not a file of a known size is refused, never read until the memory ends.
TEST(WholeFiles, DirectoriesDevicesAndProcFilesAreRefused) {
  TempDir dir;
  std::string bytes;
  EXPECT_EQ(os::ReadWholeFile(dir.path(), &bytes, 1 << 20), os::kAccessDenied);
  EXPECT_EQ(os::ReadWholeFile("/dev/zero", &bytes, 1 << 20), os::kReadError);
  // Files under /proc report a size of 0 although they hold text, so going by the size alone would
  // pass off an empty result as success.
  EXPECT_EQ(os::ReadWholeFile("/proc/self/status", &bytes, 1 << 20), os::kReadError);
  EXPECT_TRUE(bytes.empty());
}
