// The terminal backend on a pseudo terminal: terminal_program gets its slave side as standard
// input and output, without it being its controlling terminal, so that closing the master side
// sends no SIGHUP and only reading shows the terminal gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/tui/terminal_program.h"

namespace {

class TerminalProgram {
 public:
  // Starts terminal_program with `mode` and returns once its screen is up.
  explicit TerminalProgram(const char* mode) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_name_ = ::ptsname(master_);
    const winsize size{25, 80, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int terminal = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
      for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, stream);
      ::close(master_);
      ::setenv("TERM", "xterm", 1);
      ::execl(TERMINAL_PROGRAM, TERMINAL_PROGRAM, mode, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ready_ = ReadUntilReady();
  }
  ~TerminalProgram() {
    if (master_ >= 0) ::close(master_);
  }

  bool ready() const { return ready_; }

  // The modes of the terminal as the program left them.
  termios Modes() const {
    termios modes{};
    const int terminal = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(terminal, &modes);
    ::close(terminal);
    return modes;
  }

  // Closes the master side, as a terminal window closed without SIGHUP, and returns the
  // program's exit code once it has ended (-1 when it did not end by itself).
  int CloseTerminal() {
    ::close(master_);
    master_ = -1;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  bool ReadUntilReady() {
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (output.find(kTerminalProgramReady) == std::string::npos &&
           (got = ::read(master_, buffer, sizeof buffer)) > 0) {
      output.append(buffer, static_cast<std::size_t>(got));
    }
    return output.find(kTerminalProgramReady) != std::string::npos;
  }

  int master_ = -1;
  std::string slave_name_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

TEST(CursesBackend, ATerminalThatIsGoneEndsTheProgramAsSighupDoes) {
  TerminalProgram program("wait");
  ASSERT_TRUE(program.ready());
  EXPECT_EQ(program.CloseTerminal(), 128 + SIGHUP);
}

TEST(CursesBackend, AfterAChildProgramTheTerminalIsRawAgain) {
  TerminalProgram program("child");
  ASSERT_TRUE(program.ready());
  const termios modes = program.Modes();
  EXPECT_EQ(modes.c_lflag & ICANON, 0u);
  EXPECT_EQ(modes.c_lflag & ECHO, 0u);
  EXPECT_EQ(program.CloseTerminal(), 128 + SIGHUP);
}

}  // namespace
