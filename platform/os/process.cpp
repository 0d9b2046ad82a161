#include "platform/os/process.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "common/contract.h"

namespace os {

namespace {

volatile std::sig_atomic_t termination_signal = 0;

extern "C" void NoteTermination(int signal_number) { termination_signal = signal_number; }

// What the screen turns on, turned off again in the control sequences of xterm, which every
// terminal the planner runs on understands: mouse reporting of each kind, the keypad's
// application mode, the attributes, the hidden cursor, and last the alternate screen.
constexpr char kTerminalGivenBack[] =
    "\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l"
    "\033[?1l\033>\033[0m\033[?25h\033[?1049l";
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// The terminal modes of standard input before the screen took it; written before the handlers are
// installed, only read by them.
termios terminal_modes{};
bool have_terminal_modes = false;
// The handler's own stack, so that it also runs when the fault was a stack overflow.
alignas(16) char fatal_signal_stack[64 * 1024];

extern "C" void GiveBackTerminal(int signal_number) {
  // Async-signal-safe calls only. A short write loses the rest; the process ends all the same.
  const ssize_t written = ::write(STDOUT_FILENO, kTerminalGivenBack, sizeof kTerminalGivenBack - 1);
  static_cast<void>(written);
  if (have_terminal_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_modes);
  // A broken contract was written on the alternate screen, which is gone now.
  if (const char* contract = BrokenContractMessage()) {
    const ssize_t shown = ::write(STDERR_FILENO, contract, std::strlen(contract));
    static_cast<void>(shown);
  }
  // SA_RESETHAND has put the default action back and SA_NODEFER lets it act at once.
  ::raise(signal_number);
}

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

void NoteTerminalGone() { ::raise(SIGHUP); }

bool StandardInputGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void GiveBackTerminalOnFatalSignals() {
  have_terminal_modes = ::tcgetattr(STDIN_FILENO, &terminal_modes) == 0;
  stack_t stack{};
  stack.ss_sp = fatal_signal_stack;
  stack.ss_size = sizeof fatal_signal_stack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = GiveBackTerminal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (const int signal_number : kFatalSignals) ::sigaction(signal_number, &action, nullptr);
}

DefaultStop::DefaultStop() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &previous_);
}

DefaultStop::~DefaultStop() { ::sigaction(SIGTSTP, &previous_, nullptr); }

void StopForJobControl() {
  const DefaultStop stop;
  // The signal is delivered before kill returns: the group stops here and goes on at SIGCONT.
  ::kill(0, SIGTSTP);
}

SignalsBlockedForNewThreads::SignalsBlockedForNewThreads() {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

SignalsBlockedForNewThreads::~SignalsBlockedForNewThreads() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool StandardStreamsAreTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

}  // namespace os
