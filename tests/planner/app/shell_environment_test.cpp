/*
 * Checks which shell the planner starts and how its environment is altered so that the reminder
 * appears above the prompt: through PROMPT_COMMAND for bash, through PS1 for the other shells.
 */
#include "planner/app/shell_environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ShellEnvironment, TheShellIsComspecThenShellThenBinSh) {
  EXPECT_EQ(shell::ShellProgram("/bin/dash", "/bin/zsh"), "/bin/dash");
  EXPECT_EQ(shell::ShellProgram(std::nullopt, "/bin/zsh"), "/bin/zsh");
  // Empty values count as unset.
  EXPECT_EQ(shell::ShellProgram("", ""), "/bin/sh");
}

TEST(ShellEnvironment, TheReminderStandsAboveThePromptEachShellReads) {
  struct Case {
    const char* shell;
    std::vector<std::string> environment;
    std::string expected;  // the entry changed in place, or added
  };
  const std::string reminder = shell::kReminder;
  // An existing value is kept behind the reminder. Without one, PS1 falls back to "$ ". The last
  // row shows that bash is recognised without a path as well.
  const Case cases[] = {
      {"/bin/sh", {"HOME=/x", "PS1=% "}, "PS1=" + reminder + "\n% "},
      {"/usr/bin/zsh", {"HOME=/x"}, "PS1=" + reminder + "\n$ "},
      {"/bin/bash", {"PROMPT_COMMAND=history -a"}, "PROMPT_COMMAND=printf '%s\\n' '" + reminder + "';history -a"},
      {"bash", {}, "PROMPT_COMMAND=printf '%s\\n' '" + reminder + "';"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> result = shell::ShellEnvironment(c.environment, c.shell);
    EXPECT_NE(std::find(result.begin(), result.end(), c.expected), result.end()) << c.shell;
    // The result may have the same size or exactly one entry more; anything else fails the next
    // check.
    const bool replaced = result.size() == c.environment.size();
    EXPECT_EQ(result.size(), c.environment.size() + (replaced ? 0 : 1)) << c.shell;
    if (!c.environment.empty()) {
      // Five characters cover "HOME=" and tell whether the first entry kept its place, even if its
      // value changed.
      EXPECT_EQ(result.front().substr(0, 5), c.environment.front().substr(0, 5)) << c.shell;
    }
  }
}

}  // namespace
