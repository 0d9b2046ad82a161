/*
 * Starts a child program with the terminal given over to it and turns the outcome into message
 * boxes. Both commands go through RunWithTerminal, which returns only after the screen is back, so
 * the boxes appear on the planner's own screen. The result's status tells whether the start
 * worked; the program's own exit code counts only for the documentation run.
 */
#include "planner/app/ui/child_programs.h"

#include <cstdio>

#include "common/prompter.h"
#include "planner/app/shell_environment.h"
#include "platform/os/system.h"

namespace {

constexpr char kQuorvelProgram[] = "quorvel";

// Runs a child program with the terminal handed over to it, and takes the screen back.
os::ChildResult RunWithTerminal(tui::Program& program, const std::string& path,
                                const std::vector<std::string>& arguments, const std::vector<std::string>* environment,
                                const std::string& before) {
  program.Suspend();
  // Written after Suspend, so the text lands on the terminal the child will use. The flush is
  // needed because stdout may hold it back until after the child has written.
  if (!before.empty()) {
    std::fputs(before.c_str(), stdout);
    std::fflush(stdout);
  }
  const os::ChildResult result = os::RunProgram(path, arguments, environment);
  program.Resume();
  return result;
}

}  // namespace

void ShellCommand(tui::Program& program) {
  const std::string shell = shell::ShellProgram(os::Environment("COMSPEC"), os::Environment("SHELL"));
  const std::vector<std::string> environment = shell::ShellEnvironment(os::EnvironmentStrings(), shell);
  const os::ChildResult result = RunWithTerminal(program, shell, {}, &environment, shell::ShellWarning());
  switch (result.status) {
    // The shell's own exit code is ignored: 0 here means only that it ran.
    case 0: return;
    case 2:
      MessageBox(
          "\x03"
          "COMMAND.COM nicht gefunden!",
          kMfError | kMfOkButton);
      return;
    case 8: CurrentPrompter().OutOfMemory(); return;
    default:
      MessageBox(
          "\x03"
          "Erstaunlicher Fehler!",
          kMfError | kMfOkButton);
  }
}

void DocumentationCommand(tui::Program& program, HelpViewer& viewer, help::HelpLibrary& library, bool small_font,
                          const std::function<void()>& reopen_help) {
  const std::string path = os::SearchFile(kQuorvelProgram, os::StandardSearchList());
  if (path.empty()) {
    MessageBox(
        "\x03"
        "Datei QUORVEL.EXE nicht gefunden!",
        kMfError | kMfOkButton);
    return;
  }
  std::vector<std::string> arguments;
  if (!small_font) arguments.push_back("A");
  if (HelpWindow* window = viewer.DesktopHelpWindow()) window->Close();
  library.Close();
  const os::ChildResult result = RunWithTerminal(program, path, arguments, nullptr, {});
  // Runs before the result is looked at, so the help file is opened again after a failed run too.
  reopen_help();
  if (result.status != 0) {
    CurrentPrompter().OutOfMemory();
  } else if (result.exit_code != 0) {
    MessageBox(
        "\x03"
        "Fehler bei der Formatierung!",
        kMfError | kMfOkButton);
  }
}
