/*
 * Runs one planner command without the screen: it chooses the data directory, loads the user's
 * configuration, settles the server and hands all this to RunPlannerCommand. The directory is
 * neither prepared nor locked up front; that happens when the command calls take_directory.
 */
#include "planner/app/command_start.h"

#include <cstdlib>
#include <iostream>

#include "planner/app/data_directory.h"
#include "planner/cli/planner_commands.h"
#include "planner/settings/user_config.h"
#include "platform/os/system.h"

std::string ChosenServer(const PlannerOptions& options, const std::optional<std::string>& configured) {
  if (options.server) return *options.server;
  // A variable that is set but empty still counts: it returns "" and so overrides a configured
  // server.
  if (const char* server = std::getenv("KORVADEX_SERVER")) return server;
  return configured.value_or("");
}

int RunCommandStart(const PlannerOptions& options) {
  const DataDirectoryChoice choice = ChooseDataDirectory(GatherDataDirectoryFacts(options.data_directory));
  if (choice.source == DataDirectorySource::kNone) {
    std::cerr << "korvadex: kein Datenverzeichnis (weder --daten, KORVADEX_DATA noch HOME)" << std::endl;
    return kExitFailed;
  }
  // Held until the command ends, once a command that writes has taken it.
  os::DirectoryLock lock;
  CommandEnvironment environment;
  environment.data_directory = choice.path;
  environment.calendar_directories = {os::ProgramDirectory(), os::SuppliedDirectory()};
  environment.now = std::time(nullptr);
  const std::string config_path = UserConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // Messages about the configuration are only printed; the command runs all the same.
  for (const std::string& message : LoadUserConfig(config_path, &environment.user_config)) {
    std::cerr << "korvadex: " << message << std::endl;
  }
  environment.server = ChosenServer(options, environment.user_config.server);
  // Captures lock and choice by reference, so it may be called only while this function runs. The
  // lock is taken alone, even with a server.
  environment.take_directory = [&] {
    std::string problem = PrepareDataDirectory(choice);
    if (problem.empty()) problem = LockDataDirectory(choice.path, &lock);
    return problem;
  };
  return RunPlannerCommand(options.command, environment, std::cout, std::cerr);
}
