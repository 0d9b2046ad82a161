/*
 * Runs the file functions on a file system in memory and on one that injects failures. While a
 * UseFileSystem object lives, BlockFile and the free functions go to the file system it was given;
 * the fault system passes its work to the memory one beneath, where the tests inspect the result.
 * For a power loss two things count separately: the content, kept by syncing the file, and the
 * name, kept by syncing its directory. Put sets up a file that survives without either.
 */
#include "platform/os/memory_file_system.h"

#include <gtest/gtest.h>

#include "platform/os/fault_file_system.h"

namespace {

// Writes `text` as the whole new content of `path` through BlockFile, optionally syncing it.
void Write(const std::string& path, const std::string& text, bool sync) {
  // With a block size of 1 the block count is simply the length of the text.
  os::BlockFile file;
  ASSERT_EQ(file.Create(path, 1), os::kOk);
  int transferred = 0;
  ASSERT_EQ(file.Write(text.data(), static_cast<int>(text.size()), &transferred), os::kOk);
  if (sync) {
    ASSERT_EQ(file.Sync(), os::kOk);
  }
  ASSERT_EQ(file.Close(), os::kOk);
}

class MemoryFiles : public testing::Test {
 protected:
  os::MemoryFileSystem memory_;
  // Declared after memory_, so it is destroyed first and the former file system is back in use
  // before memory_ goes.
  os::UseFileSystem use_{memory_};
};

TEST_F(MemoryFiles, BehavesAsFilesDoThroughTheFileFunctions) {
  Write("dir/a.dat", "abcdef", false);
  EXPECT_TRUE(os::FileExists("./dir//a.dat"));
  EXPECT_FALSE(os::FileExists("dir"));
  EXPECT_EQ(os::EraseFile("dir"), os::kAccessDenied);

  os::BlockFile file;
  ASSERT_EQ(file.Open("dir/a.dat", 2), os::kOk);
  std::int64_t blocks = 0;
  EXPECT_EQ(file.SizeInBlocks(&blocks), os::kOk);
  EXPECT_EQ(blocks, 3);
  char buffer[4] = {};
  EXPECT_EQ(file.ReadBlocksAt(2, 1, buffer), os::kOk);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  // Only one block is left at block 2. ReadBlocksAt treats a short read as an error, while Read
  // reports it through its count.
  EXPECT_EQ(file.ReadBlocksAt(2, 2, buffer), os::kReadError);
  // Block 4 starts at byte 8, two bytes past the end, and the gap is filled with zeros. The
  // expected string needs its length of 10, or it would stop at the first zero.
  EXPECT_EQ(file.WriteBlocksAt(4, 1, "xy"), os::kOk);
  EXPECT_EQ(memory_.Content("dir/a.dat"), std::string("abcdef\0\0xy", 10));
  ASSERT_EQ(file.Seek(1), os::kOk);
  EXPECT_EQ(file.Truncate(), os::kOk);
  EXPECT_EQ(memory_.Content("dir/a.dat"), "ab");
  const timespec time{1234, 5};
  EXPECT_EQ(file.SetTime(time), os::kOk);
  timespec read{};
  EXPECT_EQ(os::GetFileTime("dir/a.dat", &read), os::kOk);
  EXPECT_EQ(read.tv_sec, 1234);
  EXPECT_EQ(read.tv_nsec, 5);
  file.Close();

  EXPECT_EQ(os::RenameFile("dir/a.dat", "dir/b.dat"), os::kOk);
  Write("dir/a.dat", "new", false);
  EXPECT_EQ(os::RenameFile("dir/a.dat", "dir/b.dat"), os::kAccessDenied);
  std::vector<std::string> names;
  EXPECT_EQ(os::ListDirectory("dir", &names), os::kOk);
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(os::EraseFile("dir/a.dat"), os::kOk);
  EXPECT_EQ(os::EraseFile("dir/a.dat"), os::kFileNotFound);
  EXPECT_EQ(file.Open("dir/a.dat", 1), os::kFileNotFound);
}

TEST_F(MemoryFiles, APowerLossKeepsWhatWasSyncedUnderSyncedNames) {
  memory_.Put("old", "old content");
  Write("synced", "synced content", true);  // its name never reached the disk
  ASSERT_EQ(os::SyncDirectory("."), os::kOk);
  Write("unsynced", "lost", false);
  ASSERT_EQ(os::SyncDirectory("."), os::kOk);
  Write("old", "changed, not synced", false);
  Write("late", "synced, name not", true);

  // "old" falls back to its former content, "unsynced" keeps its name but is empty, and "late" is
  // gone because no directory sync followed it.
  memory_.PowerLoss();
  EXPECT_EQ(memory_.Content("old"), "old content");
  EXPECT_EQ(memory_.Content("synced"), "synced content");
  EXPECT_TRUE(os::FileExists("unsynced"));
  EXPECT_EQ(memory_.Content("unsynced"), "");
  EXPECT_FALSE(os::FileExists("late"));
}

TEST_F(MemoryFiles, ASavedFileKeepsItsNewContentThroughAPowerLoss) {
  memory_.Put("settings", "old");
  // The test syncs nothing itself, so WriteFileReplacing must see to both content and name; the
  // listing shows that no helper file stays behind.
  ASSERT_EQ(os::WriteFileReplacing("settings", "new"), os::kOk);
  memory_.PowerLoss();
  EXPECT_EQ(memory_.Content("settings"), "new");
  std::vector<std::string> names;
  os::ListDirectory(".", &names);
  EXPECT_EQ(names, std::vector<std::string>{"settings"});
}

TEST_F(MemoryFiles, ATornPowerLossKeepsSomeSectorsOfTheUnsyncedWrites) {
  const std::string old_content(4096, 'o');
  memory_.Put("f", old_content);
  bool some_mixed = false;
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    // Puts the old content back, so that each seed starts from eight sectors of 'o'.
    memory_.Put("f", old_content);
    os::BlockFile file;
    ASSERT_EQ(file.Open("f", 512), os::kOk);
    ASSERT_EQ(file.WriteBlocksAt(0, 8, std::string(4096, 'n').data()), os::kOk);
    memory_.PowerLoss(/*tear=*/true, seed);
    const std::string content = memory_.Content("f");
    ASSERT_EQ(content.size(), 4096u);
    for (std::size_t sector = 0; sector < 8; ++sector) {
      const std::string part = content.substr(sector * 512, 512);
      EXPECT_TRUE(part == std::string(512, 'o') || part == std::string(512, 'n')) << "a sector is torn inside";
    }
    // One seed may happen to keep all sectors or none, so a mixture is asked of the eight runs
    // together, not of each.
    some_mixed |= content.find('o') != std::string::npos && content.find('n') != std::string::npos;
  }
  EXPECT_TRUE(some_mixed);
}

TEST(FaultFiles, FailsTheChosenOperationOnly) {
  os::MemoryFileSystem memory;
  os::FaultFileSystem faults(memory);
  os::UseFileSystem use(faults);
  Write("f", "one", false);
  // The 2 counts from this call on: "a" is the first write and "b" the second. Count() below also
  // includes the earlier "one" and the failed write, which makes four.
  faults.FailOperation(os::Operation::kWrite, 2, os::kWriteError);
  os::BlockFile file;
  ASSERT_EQ(file.Open("f", 1), os::kOk);
  int transferred = 0;
  EXPECT_EQ(file.Write("a", 1, &transferred), os::kOk);
  EXPECT_EQ(file.Write("b", 1, &transferred), os::kWriteError);
  EXPECT_EQ(transferred, 0);
  EXPECT_EQ(file.Write("c", 1, &transferred), os::kOk);
  EXPECT_EQ(memory.Content("f"), "ace");  // the failed write moved nothing
  EXPECT_EQ(faults.Count(os::Operation::kWrite), 4);
}

TEST(FaultFiles, ACutPowerStopsEveryLaterOperation) {
  os::MemoryFileSystem memory;
  os::FaultFileSystem faults(memory);
  os::UseFileSystem use(faults);
  // Unlike FailOperation, this counts operations of different kinds together.
  faults.CutPowerAt(2);  // the create, then the write
  os::BlockFile file;
  ASSERT_EQ(file.Create("f", 1), os::kOk);
  int transferred = 0;
  EXPECT_EQ(file.Write("a", 1, &transferred), os::kHardwareError);
  EXPECT_TRUE(faults.PowerCut());
  EXPECT_FALSE(os::FileExists("f"));
  EXPECT_EQ(memory.Content("f"), "");
}

// Only the real files may be worked on from several threads, and only while no crash test counts
// the changes; the test file systems never.
TEST(FileSystems, OnlyTheRealOneAllowsThreads) {
  EXPECT_TRUE(os::FilesAllowThreads());
  // An empty hook is enough: that one is set at all rules out threads.
  os::SetFileChangeHook([] {});
  EXPECT_FALSE(os::FilesAllowThreads());
  os::SetFileChangeHook(nullptr);
  os::MemoryFileSystem memory;
  os::FaultFileSystem faults(memory);
  for (os::FileSystem* files : {static_cast<os::FileSystem*>(&memory), static_cast<os::FileSystem*>(&faults)}) {
    // Ends with each pass, so the real file system is in use again after the loop.
    os::UseFileSystem use(*files);
    EXPECT_FALSE(os::FilesAllowThreads());
  }
  EXPECT_TRUE(os::FilesAllowThreads());
}

}  // namespace
