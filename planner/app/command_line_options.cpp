/*
 * Turns the program's arguments into one StartRequest with its data, and prints the help text.
 * ParsePlannerOptions parses the whole line first; when its first word is a planner command,
 * TakeProgramOptionsOfCommand picks the program's own options out of the command's arguments and
 * adds them to the same line. A chain of tests then settles the request, the first that holds
 * winning.
 */
#include "planner/app/command_line_options.h"

#include "common/command_line.h"
#include "planner/cli/planner_commands.h"

namespace {

// Each entry gives the long name, the short letter (0 for none) and whether a value follows. The
// parser and ProgramOption share the table, so an option added here is also taken out of a
// command's arguments.
constexpr cli::KnownOption kPlannerOptions[] = {
    {"daten", 0, true},
    {"server", 0, true},
    {"help", 'h', false},
    {"version", 'V', false},
};

// The option above that `argument` is ("--daten", "--daten=…", "-h", …), or nullptr.
const cli::KnownOption* ProgramOption(const std::string& argument) {
  for (const cli::KnownOption& option : kPlannerOptions) {
    const std::string long_form = "--" + std::string(option.name);
    // The name must match whole or end at "=", so "--datenbank" is not taken for "--daten".
    if (argument == long_form || argument.starts_with(long_form + "=")) return &option;
    if (option.short_name != 0 && argument == std::string{'-', option.short_name}) return &option;
  }
  return nullptr;
}

// The program's own options may also stand among a command's arguments (up to a "--"): they are
// taken out of line->words, with their values, and read as if they stood before the command.
void TakeProgramOptionsOfCommand(cli::CommandLine* line) {
  // A reference into the line, which is why the remaining words are collected in rest and moved
  // back only at the end. The list must not be empty; the caller has checked its first word.
  const std::vector<std::string>& words = line->words;
  std::vector<std::string> own;
  std::vector<std::string> rest = {words.front()};
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--") {
      rest.insert(rest.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
      break;
    }
    const cli::KnownOption* option = ProgramOption(words[i]);
    if (option == nullptr) {
      rest.push_back(words[i]);
      continue;
    }
    own.push_back(words[i]);
    // A value in the next word travels with its option: "termine --daten /tmp/x heute" leaves
    // "termine heute" in rest and puts "--daten /tmp/x" into own. With "--daten=/tmp/x" the next
    // word is examined on its own.
    if (option->takes_value && words[i].find('=') == std::string::npos && i + 1 < words.size()) {
      own.push_back(words[++i]);
    }
  }
  const cli::CommandLine own_line = cli::ParseCommandLine(own, kPlannerOptions);
  // Overwriting loses nothing, since the caller comes here only while the error is empty.
  line->error = own_line.error;
  line->options.insert(line->options.end(), own_line.options.begin(), own_line.options.end());
  line->words = std::move(rest);
}

}  // namespace

PlannerOptions ParsePlannerOptions(const std::vector<std::string>& arguments) {
  cli::CommandLine line = cli::ParseCommandLine(arguments, kPlannerOptions);
  if (line.error.empty() && !line.words.empty() && IsPlannerCommand(line.words.front())) {
    TakeProgramOptionsOfCommand(&line);
  }
  PlannerOptions options;
  // A parse error outranks even help, and help outranks version. Without words, and with none of
  // these cases, the request keeps its default, kRunPlanner.
  if (!line.error.empty()) {
    options.request = StartRequest::kUsageError;
    options.error = line.error;
  } else if (line.Has("help")) {
    options.request = StartRequest::kHelp;
  } else if (line.Has("version")) {
    options.request = StartRequest::kVersion;
  } else if (const auto directory = line.Value("daten"); directory && directory->empty()) {
    options.request = StartRequest::kUsageError;
    options.error = "die Option „--daten“ braucht ein Verzeichnis";
  } else if (const auto server = line.Value("server"); server && server->empty()) {
    options.request = StartRequest::kUsageError;
    options.error = "die Option „--server“ braucht eine Verbindung (URL)";
  } else if (!line.words.empty() && IsPlannerCommand(line.words.front())) {
    options.request = StartRequest::kCommand;
  } else if (!line.words.empty()) {
    options.request = StartRequest::kUsageError;
    options.error = "unbekannter Befehl „" + line.words.front() + "“";
  }
  options.data_directory = line.Value("daten");
  options.server = line.Value("server");
  options.command = line.words;
  return options;
}

// The option lines are written out by hand, so a change to kPlannerOptions needs one here too.
void WritePlannerHelp(std::ostream& out) {
  out << kPlannerUsage << "\n"
      << "Korvadex, der Termin- und Ressourcenplaner, im Terminal (mindestens 80 × 25 Zeichen).\n"
         "\n"
         "Optionen:\n"
         "  --daten VERZEICHNIS  die Daten in VERZEICHNIS halten\n"
         "  --server URL         Termine, Abteilungen und Bereiche auf dem PostgreSQL-Server URL\n"
         "                       (Verbindungszeichenkette oder postgresql://…; sonst KORVADEX_SERVER;\n"
         "                       Kennwörter aus ~/.pgpass oder PGPASSWORD, nie in der URL zeigen)\n"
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
