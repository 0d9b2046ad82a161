// The planner program.
#include <cstdlib>
#include <iostream>

#include "common/command_line.h"
#include "planner/app/banner.h"
#include "planner/app/command_line_options.h"
#include "planner/app/command_start.h"
#include "planner/app/data_directory.h"
#include "planner/app/ui/planner_application.h"
#include "planner/server/server_store.h"
#include "planner/settings/user_config.h"
#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/tui/curses_backend.h"

namespace {

constexpr char kProgram[] = "korvadex";
constexpr char kNoTerminal[] =
    "korvadex: ohne Terminal kein Planer: Standardeingabe und -ausgabe müssen ein Terminal sein.";

// Runs the planner on the terminal in the ready data directory; its exit code.
int RunPlanner(const std::string& data_directory, std::unique_ptr<AppointmentStore> shared_store,
               UserConfigFile user_config) {
  tui::CursesBackend terminal;
  // After the terminal started: curses would otherwise put its own handlers in their place.
  os::CatchTerminationSignals();
  {
    PlannerApplication application(terminal, data_directory, std::move(shared_store), std::move(user_config));
    // Without its appointment file or its default calendar the planner cannot work; what failed
    // has said why.
    if (application.Ready() && application.LoadDefaultCalendar()) application.Run();
  }
  // Ended by a signal: the exit code says which, as the shell's own would.
  const int signal_number = os::TerminationSignal();
  return signal_number != 0 ? 128 + signal_number : 0;
}

}  // namespace

int main(int argc, char** argv) {
  os::KeepFreedMemory();
  const PlannerOptions options = ParsePlannerOptions({argv + 1, argv + argc});
  switch (options.request) {
    case StartRequest::kHelp: WritePlannerHelp(std::cout); return 0;
    case StartRequest::kVersion: cli::WriteVersion(std::cout, kProgram); return 0;
    case StartRequest::kUsageError:
      cli::WriteUsageError(std::cerr, kProgram, options.error, kPlannerUsage);
      return cli::kExitUsage;
    case StartRequest::kCommand: return RunCommandStart(options);
    case StartRequest::kRunPlanner: break;
  }

  if (!os::StandardStreamsAreTerminal()) {
    std::cerr << kNoTerminal << std::endl;
    return kExitCannotStart;
  }
  WriteBanner(std::cout);
  if (!CheckSystemVersion(os::SystemMajorVersion(), std::cout)) return 0;

  const DataDirectoryChoice choice = ChooseDataDirectory(GatherDataDirectoryFacts(options.data_directory));
  // With a server, the appointments and the organisation are there; without it, no planner.
  UserConfigFile user_config = ReadUserConfigFile(UserConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  // Only its server counts here; the planner reports what is wrong in it once its screen runs.
  const std::string server = ChosenServer(options, user_config.config.server);
  // Held until the program ends: no file in the directory is touched before it is ours. Planners
  // on a server share it: what they write here (settings, calendars) is written whole.
  os::DirectoryLock lock;
  std::string problem = PrepareDataDirectory(choice);
  if (problem.empty()) {
    const os::LockSharing sharing = server.empty() ? os::LockSharing::kAlone : os::LockSharing::kShared;
    problem = LockDataDirectory(choice.path, &lock, sharing);
  }
  if (!problem.empty()) {
    std::cerr << kProgram << ": " << problem << std::endl;
    return kExitCannotStart;
  }
  // The default calendar is edited and saved where the planner works.
  ProvideSuppliedFiles(choice.path, {"G_KAL.GK3"}, {os::ProgramDirectory(), os::SuppliedDirectory()});
  std::unique_ptr<AppointmentStore> shared_store;
  if (!server.empty()) {
    shared_store = ServerStore::Open(server, TheDepartments(), TheAreas(), &problem);
    if (shared_store == nullptr) {
      std::cerr << kProgram << ": " << problem << std::endl;
      return kExitCannotStart;
    }
  }
  return RunPlanner(choice.path, std::move(shared_store), std::move(user_config));
}
