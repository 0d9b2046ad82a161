// A small program on the real terminal for terminal_test. It ends its loop, as the planner does,
// when a termination signal is noted, with 128 + the signal. "child" first runs `stty sane` as a
// child program, the process group stopped and continued meanwhile as Ctrl+Z in the child and fg
// do. Once its screen is up it writes kTerminalProgramReady.
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/tui/curses_backend.h"
#include "platform/tui/program.h"
#include "tests/platform/tui/terminal_program.h"

namespace {

class LoopProgram : public tui::Program {
 public:
  explicit LoopProgram(tui::Backend& backend) : Program(backend) { InitScreen(); }

 protected:
  void Idle() override {
    if (os::TerminationSignal() != 0) SetEndState(kCmQuit);
    Program::Idle();
  }
};

// The child's part: it takes the terminal's modes back to cooked with echo. The stop reaches this
// process as SIGTSTP while the child runs; its default action is dropped in this process group,
// which no shell controls, but a handler of curses would run.
void RunCookingChild(tui::Program& program) {
  program.Suspend();
  std::raise(SIGTSTP);
  os::RunProgram("/bin/sh", {"-c", "stty sane"});
  program.Resume();
}

}  // namespace

int main(int argc, char** argv) {
  os::CatchTerminationSignals();
  tui::CursesBackend backend;
  LoopProgram program(backend);
  if (argc > 1 && std::string(argv[1]) == "child") RunCookingChild(program);
  program.Redraw();
  std::fputs(kTerminalProgramReady, stdout);
  std::fflush(stdout);
  program.Run();
  return 128 + os::TerminationSignal();
}
