// What every benchmark of this folder shares: timing a piece of work, stopping at a failure,
// and the ratio line the reports are read by ("ratio <workload> <ours/sqlite>").
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace bench {

// Seconds `work` took on a steady clock.
inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shortest of `runs` runs of `work`, for work that leaves everything as it found it: a single
// run of a few milliseconds says more about the machine's other load than about the work.
inline double BestOf(int runs, const std::function<void()>& work) {
  double best = Seconds(work);
  for (int run = 1; run < runs; ++run) best = std::min(best, Seconds(work));
  return best;
}

// A working directory of this run under TMPDIR, so that runs side by side do not meet.
inline std::filesystem::path WorkDirectory(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

// Ends the benchmark with a message naming `what` when `ok` is false: a result measured on
// failed work means nothing.
inline void Require(bool ok, const char* what, int status = 0) {
  if (ok) return;
  std::fprintf(stderr, "%s: %s failed (status %d)\n", program_invocation_short_name, what, status);
  std::exit(1);
}

// Says so when the benchmark was built without optimisation or with assertions.
inline void WarnIfNotOptimised() {
#if !defined(__OPTIMIZE__) || !defined(NDEBUG)
  std::printf("WARNING: optimisation off or assertions on; the times below are not comparable\n");
#endif
}

inline void PrintRatio(const std::string& workload, double ours, double sqlite) {
  std::printf("ratio %s %.2f\n", workload.c_str(), ours / sqlite);
}

}  // namespace bench
