#include "platform/os/process.h"

#include <unistd.h>

#include <csignal>

namespace os {

namespace {

volatile std::sig_atomic_t termination_signal = 0;

extern "C" void NoteTermination(int signal_number) { termination_signal = signal_number; }

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  // File work interrupted by the signal goes on; waiting for input ends within its time-out.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

int TerminationSignal() { return termination_signal; }

void StopForJobControl() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGTSTP, &stop, &previous);
  // The signal is delivered before kill returns: the group stops here and goes on at SIGCONT.
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &previous, nullptr);
}

bool StandardStreamsAreTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

}  // namespace os
