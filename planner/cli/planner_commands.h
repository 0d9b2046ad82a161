// The planner's commands without the screen:
//
//   korvadex termine [DATUM [BIS]] [--abteilung NAME] [--bereich NAME]
//   korvadex suchen MUSTER [--gross-klein]
//   korvadex frei BEREICH DATUM DAUER
//   korvadex export --ical DATEI [--von DATUM] [--bis DATUM] [--bereich NAME]
//   korvadex import --ical DATEI --bereich NAME [--von DATUM] [--bis DATUM]
//   korvadex neu BEREICH DATUM [ZEIT DAUER] TEXT
//   korvadex --server URL hochladen VERZEICHNIS
//   korvadex --server URL sichern VERZEICHNIS
//   korvadex naechste [--bereich NAME]… [--anzahl N]
//   korvadex erinnern [--bereich NAME]… [--vorlauf MINUTEN]
//
// The queries print one line per appointment or free period (UTF-8) and end with 0, or with 1
// and a short line on standard error ("Keine Termine am 16.12.2026") when nothing is found.
// export and the queries only read (on the files they work beside a running planner); import and
// neu store through the conflict check, on the files holding the data directory; neu ends with 1
// and the reason when the check refuses. With a server (CommandEnvironment::server) every
// command works on the server's appointments and organisation; hochladen copies a file set into
// an empty server database, sichern the server's state into a new file set. A server that
// cannot be reached ends with 3 ("Server …: nicht erreichbar!"). A wrong line ends with 2 and a
// message on standard error.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "planner/calendar/calendar_system.h"
#include "planner/settings/user_config.h"

struct CommandEnvironment {
  std::string data_directory;                     // with a trailing "/"
  std::vector<std::string> calendar_directories;  // searched for G_KAL.GK3 after the data directory
  std::optional<JulianDay> today;                 // the system's date when unset
  std::time_t now = 0;                            // the time stamp of an export, the now of naechste
  UserConfig user_config;                         // the watched areas and the lead time
  // Makes the data directory ready for writing and holds it against a planner until the command
  // has ended; returns "" or why not (UTF-8). Called by the commands that store into the files.
  std::function<std::string()> take_directory;
  // The server (a libpq connection string or postgresql:// URL); "" for the data directory's files.
  std::string server;
};

// Exit codes besides 0 and cli::kExitUsage (2).
inline constexpr int kExitNothingFound = 1;  // a query found nothing; import did not take everything
inline constexpr int kExitFailed = 3;        // the data or a file could not be read or written

// True when `word` names one of the commands above.
bool IsPlannerCommand(std::string_view word);

// Runs the command `words` (the command word and its arguments) and returns its exit code.
int RunPlannerCommand(const std::vector<std::string>& words, const CommandEnvironment& environment, std::ostream& out,
                      std::ostream& err);

// The lines about the commands for "korvadex --help".
extern const char kPlannerCommandsHelp[];
