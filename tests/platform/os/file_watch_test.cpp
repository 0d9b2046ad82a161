/*
 * Checks that a wait on one file ends for the right reason: a change to that file, a readable
 * descriptor of the caller's, or a termination signal, but not a change to a neighbouring file.
 * Each test opens the watch before it writes, then judges by what Wait returns.
 */
#include "platform/os/file_watch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "platform/os/process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileWatch, WakesForItsFileAndTheCallersDescriptorNotForOtherFiles) {
  TempDir dir;
  os::FileWatch watch;
  ASSERT_EQ(watch.Open(dir.path() + "/", "PLAN.TER"), os::kOk);
  dir.Write("anderes", "x");
  // A timeout of 0 only polls, so nothing is lost waiting for a wake that must not come.
  EXPECT_EQ(watch.Wait(0), os::FileWatch::kTimedOut);
  dir.Write("PLAN.TER", "y");
  EXPECT_EQ(watch.Wait(60000), os::FileWatch::kChanged);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ASSERT_EQ(::write(pipe_ends[1], "!", 1), 1);
  EXPECT_EQ(watch.Wait(60000, pipe_ends[0]), os::FileWatch::kOtherReady);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

// In a child, since the termination signals are caught from then on.
TEST(FileWatch, ATerminationSignalEndsTheWaitWhileOtherFilesKeepChanging) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    os::CatchTerminationSignals();
    os::FileWatch watch;
    if (watch.Open(dir.path() + "/", "PLAN.TER") != os::kOk) ::_exit(2);
    dir.Write("erinnern.out", "written beside the watched file");
    std::raise(SIGTERM);  // blocked outside the wait: it waits for it
    ::_exit(watch.Wait(-1) == os::FileWatch::kSignalled ? 0 : 1);
  }
  // The child's exit code tells the failures apart: 2 for a watch that did not open, 1 for a wrong
  // wake.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
