// The three indexes of a rebuild and of a pack built side by side, on worker threads, make the
// files that one thread makes; a worker that fails leaves its index to the calling thread.
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/pass_through_file_system.h"
#include "platform/os/system.h"
#include "tests/planner/appointments/appointment_fixture.h"

namespace {

// The system's files, watched: which files threads other than the test's wrote, and writes that
// fail on purpose. Safe for threads when told so, so that the indexes are built side by side on
// it, or not.
class WatchedFiles final : public os::PassThroughFileSystem {
 public:
  explicit WatchedFiles(bool thread_safe) : PassThroughFileSystem(os::Files()), thread_safe_(thread_safe) {}

  // The writes of other threads than the test's to the file `name` fail with a hardware error,
  // but for those at its start: a close that writes the pages of an index in runs of neighbours
  // writes the first run and fails, leaving the header of a tree whose pages are not all there.
  void FailWorkerWrites(const std::string& name) { failing_ = name; }
  bool Failed() const { return failed_; }
  // The names of the files that threads other than the test's wrote.
  std::set<std::string> WrittenByOtherThreads() const { return written_by_others_; }

  int Open(const std::string& path, os::OpenMode mode, int* handle) override {
    const int status = PassThroughFileSystem::Open(path, mode, handle);
    const std::lock_guard hold(lock_);
    if (status == os::kOk) names_[*handle] = std::filesystem::path(path).filename();
    return status;
  }
  int WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size, std::size_t* done) override {
    {
      const std::lock_guard hold(lock_);
      const std::string& name = names_[handle];
      const bool other_thread = std::this_thread::get_id() != test_thread_;
      if (other_thread) written_by_others_.insert(name);
      if (other_thread && name == failing_ && offset > 0) {
        failed_ = true;
        *done = 0;
        return os::kHardwareError;
      }
    }
    return PassThroughFileSystem::WriteAt(handle, offset, buffer, size, done);
  }
  int Close(int handle) override {
    {
      const std::lock_guard hold(lock_);
      names_.erase(handle);
    }
    return PassThroughFileSystem::Close(handle);
  }
  bool ThreadSafe() const override { return thread_safe_; }

 private:
  const bool thread_safe_;
  const std::thread::id test_thread_ = std::this_thread::get_id();
  std::mutex lock_;
  std::unordered_map<int, std::string> names_;  // of the open files, by handle
  std::string failing_;
  bool failed_ = false;
  std::set<std::string> written_by_others_;
};

const char* const kSetFiles[] = {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"};

class SideBySideTest : public AppointmentFileTest {
 protected:
  // 9000 appointments, every third of them deleted again (indexes of about 100 pages), in a set
  // closed cleanly.
  void SetUp() override {
    AppointmentFileTest::SetUp();
    for (int i = 0; i < 9000; ++i) {
      ASSERT_EQ(Store(MakeAppointment(1 + i * 7 % 13, kMonday + i * 7919 % 400, kNoTime, 5, "T", 1 + i % 3)), i + 1);
    }
    for (std::int32_t record = 1; record <= 9000; record += 3) Delete(record);
    ASSERT_TRUE(file_->Close(false));
    file_.reset();
  }

  // Rebuilds or packs a copy of the set on `files`, on the smallest page cache (so that workers
  // write pages back and read them again too); the copy's files and the texts the user saw.
  std::vector<std::string> RunOnCopy(bool pack, WatchedFiles& files, std::vector<std::string>* shown) {
    TempDir copy;
    for (const char* name : kSetFiles) {
      std::filesystem::copy_file(dir_.File(name), copy.File(name));
      os::SetFileTime(copy.File(name), timespec{1700000000, 0});  // closed cleanly: the indexes are trusted
    }
    const std::size_t shown_before = prompter_.shown().size();
    {
      const os::UseFileSystem use(files);
      EXPECT_EQ(storage::InitPageCache(storage::kMinPageCacheSlots), 0);
      const auto file = OpenAppointmentFile(copy.path() + "/");
      EXPECT_NE(file, nullptr);
      if (file == nullptr) return {};
      if (pack) {
        prompter_.Answer(kCmYes);  // the backup has been made
        PackAppointmentFile(*file, {});
      } else {
        EXPECT_TRUE(file->RebuildIndexes());
      }
      EXPECT_EQ(file->CheckConsistency(), "");
      EXPECT_TRUE(file->Close(false));
    }
    const std::vector<std::string> all_shown = prompter_.ShownUtf8();
    shown->assign(all_shown.begin() + static_cast<std::ptrdiff_t>(shown_before), all_shown.end());
    std::vector<std::string> bytes;
    for (const char* name : kSetFiles) bytes.push_back(copy.Read(name));
    return bytes;
  }
};

TEST_F(SideBySideTest, MakesTheFilesOfOneThreadAlsoWhenAWorkerFails) {
  if (os::UsableCores() < 2) GTEST_SKIP() << "one core: the indexes are built one after the other";
  struct Case {
    const char* name;
    bool pack;
    const char* failing;  // the index whose worker fails, or ""
  };
  const Case cases[] = {
      {"rebuild", false, ""},
      {"pack", true, ""},
      {"rebuild, the department index's worker fails", false, "PLANABT.IDX"},
      {"pack, the area index's worker fails", true, "PLANBER.IDX"},
  };
  for (const Case& c : cases) {
    WatchedFiles one_thread(false);
    std::vector<std::string> shown_alone;
    const std::vector<std::string> alone = RunOnCopy(c.pack, one_thread, &shown_alone);
    EXPECT_TRUE(one_thread.WrittenByOtherThreads().empty()) << c.name;

    WatchedFiles shared(true);
    shared.FailWorkerWrites(c.failing);
    std::vector<std::string> shown_side_by_side;
    const std::vector<std::string> side_by_side = RunOnCopy(c.pack, shared, &shown_side_by_side);
    EXPECT_EQ(shared.WrittenByOtherThreads(), (std::set<std::string>{"PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}))
        << c.name;
    EXPECT_EQ(shared.Failed(), *c.failing != '\0') << c.name;
    // The worker's failure asked nobody: the calling thread built its index again.
    EXPECT_EQ(shown_side_by_side, shown_alone) << c.name;
    ASSERT_EQ(alone.size(), 4u) << c.name;
    ASSERT_EQ(side_by_side.size(), 4u) << c.name;
    EXPECT_GT(alone[2].size(), 80u * 1525) << c.name;  // more than the first run a close writes
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(side_by_side[i] == alone[i]) << c.name << ": " << kSetFiles[i];
  }
}

}  // namespace
