// The random crash campaign (make crash): a child stores, changes and deletes appointments at
// random, now and then packs or closes and reopens the set, and is killed with SIGKILL after a
// random time; the set is then checked (crash_harness.h) and the next child goes on with it.
// Prints "N of M kills lost nothing" and what the others lost.
//
//   crash_campaign [kills [seed]]      (defaults: 100 kills, seed from the clock)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/planner/appointments/crash_harness.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kIds = 60;

// Starts a child working on `directory` at random until it is killed; returns its pid and the
// read end of its journal.
pid_t StartChild(const std::string& directory, unsigned seed, int* journal_read) {
  int journal[2];
  if (::pipe(journal) != 0) std::exit(2);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(journal[0]);
    std::mt19937 random(seed);
    crash::Runner runner(directory, journal[1]);
    for (;;) runner.Run(crash::Runner::RandomStep(random, kIds));
  }
  ::close(journal[1]);
  *journal_read = journal[0];
  return child;
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 100;
  const auto clock = std::chrono::system_clock::now().time_since_epoch().count();
  const unsigned seed = static_cast<unsigned>(argc > 2 ? std::atoll(argv[2]) : clock);
  std::mt19937 random(seed);
  crash::PrepareProcess();
  auto dir = std::make_unique<TempDir>();
  crash::Model model;
  int sound = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    int journal = -1;
    const pid_t child = StartChild(dir->path() + "/", random(), &journal);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
    ::kill(child, SIGKILL);
    model.Follow(journal);
    ::close(journal);
    ::waitpid(child, nullptr, 0);
    const std::string problem = model.Check(dir->path() + "/");
    if (problem.empty()) {
      ++sound;
      continue;
    }
    std::printf("kill %d: %s\n", kill, problem.c_str());
    dir = std::make_unique<TempDir>();  // the next child starts afresh
    model.Restart();
  }
  std::printf("crash campaign (seed %u, %d steps done, %d packs): %d of %d kills lost nothing\n", seed,
              model.StepsDone(), model.PacksDone(), sound, kills);
  return sound == kills ? 0 : 1;
}
