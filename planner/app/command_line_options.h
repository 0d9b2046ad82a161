// The planner's command line: what a start asks for, its help and version texts and the short
// usage of a wrong line. No screen: all of it is answered on the standard streams.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

enum class StartRequest {
  kRunPlanner,  // open the planner on its screen
  kHelp,        // --help: the help text on standard output, exit 0
  kVersion,     // --version: the version on standard output, exit 0
  kUsageError,  // a wrong line: the short usage on standard error, exit 2
  kCommand,     // a command without the screen (planner/cli/planner_commands.h)
};

struct PlannerOptions {
  StartRequest request = StartRequest::kRunPlanner;
  std::optional<std::string> data_directory;  // --daten
  std::optional<std::string> server;          // --server: a connection string or postgresql:// URL
  std::vector<std::string> command;           // a command word and its arguments
  std::string error;                          // for kUsageError (UTF-8)
};

// The exit code of a start that cannot open the planner (no terminal, no data directory, the
// directory in use); a wrong line ends with cli::kExitUsage.
inline constexpr int kExitCannotStart = 1;

// Reads the arguments after the program's name.
PlannerOptions ParsePlannerOptions(const std::vector<std::string>& arguments);

void WritePlannerHelp(std::ostream& out);

// The usage line of the planner.
inline constexpr char kPlannerUsage[] =
    "Aufruf: korvadex [--daten VERZEICHNIS] [--server URL] [BEFEHL …] | --help | --version";
