// quorvel: the help compiler and manual formatter. On a terminal it shows its menus; "quorvel ntf"
// formats KORVADEX.DOC and compiles KORVADEX.HLP without asking anything. It ends with 0, or 255
// after the first error.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/tui/curses_backend.h"
#include "quorvel/quorvel_run.h"
#include "quorvel/ui/quorvel_application.h"

namespace {

constexpr std::size_t kParameterLimit = 10;
constexpr char kNoTerminal[] =
    "Quorvel V 1.0: ohne Terminal nur unbeaufsichtigt: \"quorvel ntf\" formatiert das Handbuch und erstellt die "
    "Hilfedatei.";

}  // namespace

int main(int argc, char** argv) {
  const std::string parameter = argc > 1 ? std::string(argv[1]).substr(0, kParameterLimit) : std::string();
  if (parameter == "ntf") {
    // Without a screen every message goes to standard error as one line (the standard prompter).
    return quorvel::RunUnattended(quorvel::FormatSettings{}, help::WindowRect{}, nullptr);
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s\n", kNoTerminal);
    return quorvel::kExitError;
  }
  tui::CursesBackend terminal;
  QuorvelApplication application(terminal, parameter);
  application.Run();
  return application.exit_code();
}
