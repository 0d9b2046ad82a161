/*
 * Turns the argument list into one start request through a chain of checks in which the first
 * match wins, and prints the long help text. The generic parser splits the line by the option
 * table; the chain then only looks at its error, options and words. With no match the request
 * keeps its default, kRunPlanner.
 */
#include "planner/app/command_line_options.h"

#include "common/command_line.h"
#include "planner/cli/planner_commands.h"

namespace {

// The 0 stands for no short letter; true marks the option that takes a value.
constexpr cli::KnownOption kPlannerOptions[] = {
    {"daten", 0, true},
    {"help", 'h', false},
    {"version", 'V', false},
};

}  // namespace

PlannerOptions ParsePlannerOptions(const std::vector<std::string>& arguments) {
  const cli::CommandLine line = cli::ParseCommandLine(arguments, kPlannerOptions);
  PlannerOptions options;
  // The order matters: a parse error beats everything, and "--version --help" gives the help.
  if (!line.error.empty()) {
    options.request = StartRequest::kUsageError;
    options.error = line.error;
  } else if (line.Has("help")) {
    options.request = StartRequest::kHelp;
  } else if (line.Has("version")) {
    options.request = StartRequest::kVersion;
  } else if (const auto directory = line.Value("daten"); directory && directory->empty()) {
    // An empty value must stop here, because ChooseDataDirectory treats it like a missing option
    // and would go on to the environment.
    options.request = StartRequest::kUsageError;
    options.error = "die Option „--daten“ braucht ein Verzeichnis";
  } else if (!line.words.empty() && IsPlannerCommand(line.words.front())) {
    options.request = StartRequest::kCommand;
  } else if (!line.words.empty()) {
    options.request = StartRequest::kUsageError;
    options.error = "unbekannter Befehl „" + line.words.front() + "“";
  }
  // Filled in for every request, so a command finds its own word first in `command`.
  options.data_directory = line.Value("daten");
  options.command = line.words;
  return options;
}

void WritePlannerHelp(std::ostream& out) {
  out << kPlannerUsage << "\n"
      << "Korvadex, der Termin- und Ressourcenplaner, im Terminal (mindestens 80 × 25 Zeichen).\n"
         "\n"
         "Optionen:\n"
         "  --daten VERZEICHNIS  die Daten in VERZEICHNIS halten\n"
         "  -h, --help           diese Hilfe zeigen und beenden\n"
         "  -V, --version        die Version zeigen und beenden\n"
         "\n"
      << kPlannerCommandsHelp
      << "\n"
         "Datenverzeichnis: VERZEICHNIS von --daten, sonst die Umgebungsvariable KORVADEX_DATA,\n"
         "sonst das Programmverzeichnis, wenn es beschreibbar und kein Systemverzeichnis ist,\n"
         "sonst $XDG_DATA_HOME/korvadex (Vorgabe ~/.local/share/korvadex), beim ersten Start\n"
         "angelegt. Mit einem Datenverzeichnis arbeitet immer nur ein Korvadex zugleich.\n"
         "\n"
         "Mehr in der Handbuchseite: man korvadex\n"
      << std::flush;
}
