// The workload of the crash test on files in memory, with the power cut at every change of a
// file in turn: the disk then keeps only what was synced (and, torn, any part of what was written
// since). The next start must find a consistent set that holds everything stored before the last
// sync point, a clean close or a pack (crash_harness.h).
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/fault_file_system.h"
#include "platform/os/memory_file_system.h"
#include "tests/planner/appointments/crash_harness.h"

namespace {

const std::string kDirectory = "set/";

// Runs the workload on `memory` with the power cut at change `cut` (0: never), follows the
// journal in `model` and returns the number of changes made.
int RunUntilPowerCut(os::MemoryFileSystem& memory, int cut, crash::Model* model) {
  os::FaultFileSystem faults(memory);
  os::UseFileSystem use(faults);
  if (cut > 0) faults.CutPowerAt(cut);
  int journal[2];
  if (::pipe(journal) != 0) return 0;
  {
    crash::Runner runner(kDirectory, journal[1], [&] { return !faults.PowerCut(); });
    for (const crash::Step& step : crash::Workload()) {
      if (faults.PowerCut()) break;
      runner.Run(step);
    }
  }  // what the planner does after the cut reaches no disk
  ::close(journal[1]);
  model->Follow(journal[0]);
  ::close(journal[0]);
  return faults.Changes();
}

TEST(AppointmentFilePowerLoss, EveryCutKeepsWhatTheLastSyncPointStored) {
  crash::PrepareProcess();
  os::MemoryFileSystem dry_run;
  crash::Model unused;
  const int total = RunUntilPowerCut(dry_run, 0, &unused);
  ASSERT_GT(total, 100);
  for (const bool torn : {false, true}) {
    for (int cut = 1; cut <= total; ++cut) {
      os::MemoryFileSystem memory;
      crash::Model model;
      RunUntilPowerCut(memory, cut, &model);
      memory.PowerLoss(torn, static_cast<std::uint32_t>(cut));
      os::UseFileSystem use(memory);
      EXPECT_EQ(model.CheckAfterPowerLoss(kDirectory, torn), "")
          << (torn ? "torn " : "") << "power cut at change " << cut << " of " << total;
    }
  }
}

}  // namespace
