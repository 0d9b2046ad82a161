// quorvel: the help compiler and manual formatter. "quorvel ntf" formats KORVADEX.DOC and
// compiles KORVADEX.HLP without asking anything and ends with 0, or 255 after the first error.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "quorvel/quorvel_run.h"

namespace {

constexpr std::size_t kParameterLimit = 10;
constexpr char kNoScreenYet[] =
    "Quorvel V 1.0: Die Bildschirmoberfläche folgt noch; \"quorvel ntf\" formatiert das Handbuch "
    "und erstellt die Hilfedatei.";

}  // namespace

int main(int argc, char** argv) {
  const std::string parameter = argc > 1 ? std::string(argv[1]).substr(0, kParameterLimit) : std::string();
  if (parameter == "ntf") {
    // Without a screen every message goes to standard error as one line (the standard prompter).
    return quorvel::RunUnattended(quorvel::FormatSettings{}, help::WindowRect{}, nullptr);
  }
  const bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  std::fprintf(terminal ? stdout : stderr, "%s\n", kNoScreenYet);
  return quorvel::kExitOk;
}
