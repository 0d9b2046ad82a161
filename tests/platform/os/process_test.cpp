#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/contract.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers catch a null pointer or a division by zero themselves and end the process their
// own way: the signal is raised instead.
constexpr bool kRealFaults = false;
#else
constexpr bool kRealFaults = true;
#endif

// Ends the calling process with `signal_number`, by a real fault where there is one.
void DieOf(int signal_number) {
  if (!kRealFaults) {
    std::raise(signal_number);
  } else if (signal_number == SIGSEGV) {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  } else if (signal_number == SIGFPE) {
    volatile int zero = 0;
    volatile int quotient = 1 / zero;
    static_cast<void>(quotient);
  } else if (signal_number == SIGABRT) {
    std::abort();
  }
  std::raise(signal_number);
}

struct Death {
  int signal = 0;          // the signal that ended the child, 0 when it did not die of one
  std::string output;      // what it wrote to standard output
  bool echo_back = false;  // its terminal echoes and reads lines again afterwards
};

// A child on a pseudo terminal (its standard input) in cooked mode takes the handlers, goes raw as
// the screen does, and runs `die`; standard output and standard error go to one pipe.
Death ChildDying(void (*die)(int), int argument) {
  Death death;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return death;
  const std::string terminal_name = ::ptsname(master);
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return death;
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    const int terminal = ::open(terminal_name.c_str(), O_RDWR | O_NOCTTY);
    ::dup2(terminal, STDIN_FILENO);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDERR_FILENO);
    termios modes{};
    ::tcgetattr(STDIN_FILENO, &modes);
    modes.c_lflag |= ECHO | ICANON;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    os::GiveBackTerminalOnFatalSignals();
    ::cfmakeraw(&modes);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    die(argument);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  char buffer[512];
  ssize_t got = 0;
  while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) death.output.append(buffer, static_cast<size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFSIGNALED(status)) death.signal = WTERMSIG(status);
  const int terminal = ::open(terminal_name.c_str(), O_RDWR | O_NOCTTY);
  termios after{};
  if (terminal >= 0 && ::tcgetattr(terminal, &after) == 0) {
    death.echo_back = (after.c_lflag & ECHO) != 0 && (after.c_lflag & ICANON) != 0;
  }
  ::close(terminal);
  ::close(master);
  return death;
}

TEST(FatalSignal, GivesTheTerminalBackThenEndsWithTheSignal) {
  for (const int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    SCOPED_TRACE(signal_number);
    const Death death = ChildDying(DieOf, signal_number);
    EXPECT_EQ(death.signal, signal_number);
    for (const char* mode_off : {"\033[?1049l", "\033[?1002l", "\033[?1000l", "\033[?1006l", "\033[?1l", "\033>"}) {
      EXPECT_NE(death.output.find(mode_off), std::string::npos) << mode_off + 1;
    }
    // The normal screen comes back last, so that the rest is not lost with the alternate one.
    EXPECT_TRUE(death.output.ends_with("\033[?1049l"));
    EXPECT_TRUE(death.echo_back);
  }
}

void BreakAContract(int value) { KORVADEX_ASSERT(value == 3); }

TEST(FatalSignal, ABrokenContractIsShownAgainOnTheNormalScreen) {
  const Death death = ChildDying(BreakAContract, 2);
  EXPECT_EQ(death.signal, SIGABRT);
  const std::size_t normal_screen = death.output.rfind("\033[?1049l");
  ASSERT_NE(normal_screen, std::string::npos) << death.output;
  EXPECT_TRUE(death.output.substr(normal_screen).ends_with(": value == 3\n")) << death.output;
  EXPECT_TRUE(death.echo_back);
}

// A thread started under SignalsBlockedForNewThreads blocks the signals of the process, not those
// of a fault; the starting thread has its own mask back afterwards.
TEST(Signals, AreBlockedForThreadsStartedMeanwhile) {
  sigset_t before, in_thread, after;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &before);
  {
    const os::SignalsBlockedForNewThreads blocked;
    std::thread([&] { ::pthread_sigmask(SIG_BLOCK, nullptr, &in_thread); }).join();
  }
  ::pthread_sigmask(SIG_BLOCK, nullptr, &after);
  for (const int process_signal : {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGWINCH, SIGCHLD}) {
    EXPECT_EQ(sigismember(&in_thread, process_signal), 1) << process_signal;
  }
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE}) EXPECT_EQ(sigismember(&in_thread, fault), 0) << fault;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    EXPECT_EQ(sigismember(&after, signal_number), sigismember(&before, signal_number)) << signal_number;
  }
}

}  // namespace
