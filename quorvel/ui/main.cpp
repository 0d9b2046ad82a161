// quorvel: the help compiler and manual formatter. On a terminal it shows its menus; "quorvel ntf"
// formats KORVADEX.DOC and compiles KORVADEX.HLP without asking anything. It ends with 0, or 255
// after the first error.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "platform/os/process.h"
#include "platform/tui/curses_backend.h"
#include "quorvel/quorvel_run.h"
#include "quorvel/ui/quorvel_application.h"

namespace {

// Words are cut to this length before they are compared. It is longer than "ntf", so "ntfx" stays
// a different word and does not start the unattended run.
constexpr std::size_t kParameterLimit = 10;
constexpr char kProgram[] = "quorvel";
constexpr char kUsage[] = "Aufruf: quorvel [A… | ntf] | --help | --version";
constexpr cli::KnownOption kOptions[] = {{"help", 'h', false}, {"version", 'V', false}};
constexpr char kNoTerminal[] =
    "Quorvel V 1.0: ohne Terminal nur unbeaufsichtigt: \"quorvel ntf\" formatiert das Handbuch und erstellt die "
    "Hilfedatei.";

void WriteHelp() {
  std::cout << kUsage << "\n"
            << "Quorvel, der Hilfecompiler und Handbuchformatierer von Korvadex: macht aus der Hilfequelle\n"
               "KORVADEX.HSD und der Definitionsdatei KVHLP.DEF die Hilfedatei KORVADEX.HLP und das\n"
               "Handbuch KORVADEX.DOC. Die Quellen sucht es im aktuellen Verzeichnis, beim Programm, unter\n"
               "share/korvadex der Installation und entlang PATH; was es schreibt, landet im aktuellen\n"
               "Verzeichnis.\n"
               "\n"
               "  (ohne)         Quorvels Menüs im Terminal; die Hilfe in einem 50-Zeilen-Fenster\n"
               "  A…             dasselbe mit der Zeilenzahl des Terminals\n"
               "  ntf            ohne Rückfrage: Handbuch formatieren, dann Hilfedatei erstellen\n"
               "  -h, --help     diese Hilfe zeigen und beenden\n"
               "  -V, --version  die Version zeigen und beenden\n"
               "\n"
               "Ende mit 0, oder mit 255 nach dem ersten Fehler. Mehr: man quorvel\n"
            << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  // Options are read only up to the first word, so "quorvel ntf --help" leaves "--help" among the
  // words and runs the jobs.
  const cli::CommandLine line = cli::ParseCommandLine({argv + 1, argv + argc}, kOptions);
  if (!line.error.empty()) {
    cli::WriteUsageError(std::cerr, kProgram, line.error, kUsage);
    return cli::kExitUsage;
  }
  // Help is tested before the version, so it wins when both are given.
  if (line.Has("help")) {
    WriteHelp();
    return 0;
  }
  if (line.Has("version")) {
    cli::WriteVersion(std::cout, kProgram);
    return 0;
  }
  // Only the first word counts. Without one the parameter is empty, which later makes the
  // application ask for 50 lines. The comparison below is exact: "NTF" leads to the menus.
  const std::string parameter = line.words.empty() ? std::string() : line.words.front().substr(0, kParameterLimit);
  if (parameter == "ntf") {
    // Without a screen every message goes to standard error as one line (the standard prompter).
    return quorvel::RunUnattended(quorvel::FormatSettings{}, help::WindowRect{}, nullptr);
  }
  // This has to come after the "ntf" branch, which needs no terminal, and before the curses
  // backend is built.
  if (!os::StandardStreamsAreTerminal()) {
    std::fprintf(stderr, "%s\n", kNoTerminal);
    return quorvel::kExitError;
  }
  // The application works on this backend by reference, so the backend is declared first and
  // destroyed last.
  tui::CursesBackend terminal;
  QuorvelApplication application(terminal, parameter);
  application.Run();
  // Still 0 unless a job failed while Run was going.
  return application.exit_code();
}
