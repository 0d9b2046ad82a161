// The process and its terminal: the termination signals, noted for the event loop to act on;
// the terminal given back on a fatal signal; stopping for job control; keeping the signals from
// worker threads; whether the standard streams are a terminal.
#pragma once

#include <csignal>

namespace os {

// From now on SIGTERM, SIGHUP (the terminal was closed) and SIGINT only note their arrival; the
// program ends through its normal shut-down when its event loop (or a long command) sees
// TerminationSignal. Nothing else happens in the handler.
void CatchTerminationSignals();
// The termination signal that has arrived since CatchTerminationSignals, or 0.
int TerminationSignal();
// The terminal is gone (end of input, an I/O error reading it, a hang-up): the program ends as
// after SIGHUP. Raises it, so that the handler of CatchTerminationSignals notes it or, in a
// program that does not catch it, its default action ends the process.
void NoteTerminalGone();
// True when standard input reports a hang-up or an error instead of input or none yet.
bool StandardInputGone();

// From now on SIGSEGV, SIGABRT, SIGBUS and SIGFPE first give the terminal back, then end the
// process with that signal as before: the handler writes the control sequences that leave the
// alternate screen and turn mouse reporting and keypad mode off, and restores the terminal modes
// standard input had at this call; after a broken contract (common/contract.h) its message is
// written again to standard error. Nothing else happens there (no file is touched). Called once,
// before the screen takes the terminal.
void GiveBackTerminalOnFatalSignals();

// Stops the program's process group as Ctrl+Z does on a terminal in its normal mode, and returns
// once the group is continued (fg). The caller hands the terminal back before and takes it again
// afterwards.
void StopForJobControl();

// While it lives, SIGTSTP has its default action, whatever handler was set: a stop of the process
// group (Ctrl+Z in a child program that has the terminal) just stops this process too, and nothing
// of it runs when the group is continued.
class DefaultStop {
 public:
  DefaultStop();
  ~DefaultStop();
  DefaultStop(const DefaultStop&) = delete;
  DefaultStop& operator=(const DefaultStop&) = delete;

 private:
  struct sigaction previous_ {};
};

// While it lives, the calling thread blocks every signal but those of a fault (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGTRAP, SIGSYS), and a thread it starts meanwhile keeps that mask for its whole
// life: the signals of the process (termination, the terminal's stop and size) then reach the
// threads that do not block them, the main thread, as when it is the only one. Restores the
// calling thread's mask at the end.
class SignalsBlockedForNewThreads {
 public:
  SignalsBlockedForNewThreads();
  ~SignalsBlockedForNewThreads();
  SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
  SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;

 private:
  sigset_t previous_{};
};

// True when standard input and standard output are both a terminal.
bool StandardStreamsAreTerminal();

}  // namespace os
