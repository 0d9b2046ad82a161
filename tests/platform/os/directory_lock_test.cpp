#include "platform/os/directory_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DirectoryLock, OneHolderAtATime) {
  TempDir dir;
  EXPECT_FALSE(os::DirectoryInUse(dir.path()));  // asks without creating the lock file
  EXPECT_FALSE(os::FileExists(dir.File("PLAN.LCK")));

  os::DirectoryLock first;
  ASSERT_EQ(first.Acquire(dir.path()), os::kOk);
  EXPECT_TRUE(first.Held());
  EXPECT_TRUE(os::DirectoryInUse(dir.path() + "/"));

  os::DirectoryLock second;  // another open of the lock file counts as another holder
  EXPECT_EQ(second.Acquire(dir.path()), os::kDirectoryInUse);
  EXPECT_FALSE(second.Held());

  first.Release();
  EXPECT_FALSE(os::DirectoryInUse(dir.path()));
  // The earlier refusal leaves the object usable, so the same lock can try again.
  EXPECT_EQ(second.Acquire(dir.path()), os::kOk);
}

// A clean-up that deletes PLAN.LCK under its holder lets nobody else in.
TEST(DirectoryLock, HoldsWhenTheLockFileIsDeleted) {
  TempDir dir;
  os::DirectoryLock first;
  ASSERT_EQ(first.Acquire(dir.path()), os::kOk);
  ASSERT_EQ(::unlink(dir.File("PLAN.LCK").c_str()), 0);
  EXPECT_TRUE(os::DirectoryInUse(dir.path()));

  os::DirectoryLock second;
  EXPECT_EQ(second.Acquire(dir.path()), os::kDirectoryInUse);
  EXPECT_FALSE(second.Held());

  first.Release();
  EXPECT_FALSE(os::DirectoryInUse(dir.path()));
  EXPECT_EQ(second.Acquire(dir.path()), os::kOk);
}

// Sharing holders (planners on a server) let each other in and keep out one that wants the
// directory alone, and the other way round; only a holder alone counts as "in use".
TEST(DirectoryLock, SharingHoldersKeepOutOnlyAHolderAlone) {
  using os::LockSharing;
  struct Case {
    LockSharing first, second;
    int second_status;
    bool in_use;
  };
  for (const Case& c : {Case{LockSharing::kShared, LockSharing::kShared, os::kOk, false},
                        Case{LockSharing::kShared, LockSharing::kAlone, os::kDirectoryInUse, false},
                        Case{LockSharing::kAlone, LockSharing::kShared, os::kDirectoryInUse, true}}) {
    TempDir dir;
    os::DirectoryLock first, second;
    ASSERT_EQ(first.Acquire(dir.path(), c.first), os::kOk);
    EXPECT_EQ(second.Acquire(dir.path(), c.second), c.second_status);
    EXPECT_EQ(second.Held(), c.second_status == os::kOk);
    EXPECT_EQ(os::DirectoryInUse(dir.path()), c.in_use);
  }
  // The last sharing holder gone, the directory is free for one alone.
  TempDir dir;
  os::DirectoryLock shared, alone;
  ASSERT_EQ(shared.Acquire(dir.path(), LockSharing::kShared), os::kOk);
  shared.Release();
  EXPECT_EQ(alone.Acquire(dir.path()), os::kOk);
}

TEST(DirectoryLock, AMissingDirectoryIsAFileError) {
  TempDir dir;
  os::DirectoryLock lock;
  EXPECT_EQ(lock.Acquire(dir.File("fehlt")), os::kPathNotFound);
  EXPECT_FALSE(lock.Held());
}

// The lock of a process killed with SIGKILL dies with it.
TEST(DirectoryLock, AKilledHolderNeverBlocks) {
  TempDir dir;
  // The pipe makes the parent wait until the child has tried to take the lock; otherwise the
  // parent could get it first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    os::DirectoryLock lock;
    const char status = lock.Acquire(dir.path()) == os::kOk ? 'y' : 'n';
    if (::write(ready[1], &status, 1) != 1) ::_exit(1);
    // The child stays alive holding the lock until the kill, so no destructor releases it.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char status = 0;
  ASSERT_EQ(::read(ready[0], &status, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(status, 'y');
  os::DirectoryLock lock;
  EXPECT_EQ(lock.Acquire(dir.path()), os::kDirectoryInUse);
  EXPECT_TRUE(os::DirectoryInUse(dir.path()));

  ::kill(child, SIGKILL);
  int wait_status = 0;
  // Waits for the child's real end, since kill returns before that.
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  EXPECT_FALSE(os::DirectoryInUse(dir.path()));
  EXPECT_EQ(lock.Acquire(dir.path()), os::kOk);
}

}  // namespace
