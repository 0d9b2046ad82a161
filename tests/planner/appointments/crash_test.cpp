// A child works on an appointment file and is killed with SIGKILL right after its n-th change of
// a file (a write, a rename, a close, …), for every n the workload has; each time the set must
// come back with everything the child had been told was done (crash_harness.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "tests/planner/appointments/crash_harness.h"
#include "tests/support/temp_dir.h"

namespace {

std::int64_t changes = 0;  // file changes of this process so far
std::int64_t kill_at = 0;  // the change after which the process dies; 0 = never

void CountChange() {
  if (++changes == kill_at) ::kill(::getpid(), SIGKILL);
}

// Runs the workload on `directory` in a child that dies after its kill_at-th file change, and
// follows its journal in `model`. True when the child was killed (false: it finished).
bool RunChild(const std::string& directory, std::int64_t kill_after, crash::Model* model) {
  int journal[2];
  if (::pipe(journal) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(journal[0]);
    changes = 0;
    kill_at = kill_after;
    os::SetFileChangeHook(CountChange);
    crash::Runner runner(directory, journal[1]);
    for (const crash::Step& step : crash::Workload()) runner.Run(step);
    ::_exit(0);
  }
  ::close(journal[1]);
  model->Follow(journal[0]);
  ::close(journal[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(AppointmentFileCrash, AKillAfterAnyFileChangeLosesNothing) {
  crash::PrepareProcess();
  std::int64_t total = 0;
  {
    TempDir dir;
    const int journal = ::open("/dev/null", O_WRONLY);
    changes = 0;
    kill_at = 0;
    os::SetFileChangeHook(CountChange);
    crash::Runner runner(dir.path() + "/", journal);
    for (const crash::Step& step : crash::Workload()) runner.Run(step);
    os::SetFileChangeHook(nullptr);
    ::close(journal);
    total = changes;
  }
  ASSERT_GT(total, 100);
  for (std::int64_t n = 1; n <= total + 1; ++n) {
    TempDir dir;
    crash::Model model;
    EXPECT_EQ(RunChild(dir.path() + "/", n, &model), n <= total) << "kill after change " << n;
    EXPECT_EQ(model.Check(dir.path() + "/"), "") << "killed after file change " << n << " of " << total;
  }
}

}  // namespace
