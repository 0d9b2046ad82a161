// The shell and the start of quorvel from the planner, with small scripts as the children.
#include "planner/app/ui/child_programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "planner/app/shell_environment.h"
#include "planner/app/ui/planner_application.h"
#include "planner/commands/commands.h"
#include "platform/tui/headless_backend.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// TempDir stands first among the bases because bases are built in that order: the directory exists
// before PlannerApplication receives path(), and it is removed only after the planner has been
// destroyed.
class TestPlanner : public TempDir, public PlannerApplication {
 public:
  explicit TestPlanner(tui::HeadlessBackend& screen) : PlannerApplication(screen, path()) {}

  // Writes an executable script `name` into the planner's directory.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string file = Write(name, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), 0755);
    return file;
  }
  // Queues the command before the loop starts. No key is scripted here, so Run carries out the
  // command and returns by itself once no event is left.
  void Carry(std::uint16_t command) {
    PostCommand(command);
    Run();
  }
};

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
  // literals.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional means the variable was not set, which differs from set to an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ShellCommand, RunsTheShellWithTheReminderInItsPromptAndComesBack) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  // The script writes by a relative name, so finding prompt.txt below also shows that the child
  // ran in the planner's directory.
  const ScopedVariable comspec("COMSPEC", planner.Script("shell", "printf '%s' \"$PS1\" > prompt.txt\n"));
  const ScopedVariable ps1("PS1", "> ");
  planner.Carry(cm::kDosShell);
  EXPECT_EQ(planner.Read("prompt.txt"), std::string(shell::kReminder) + "\n> ");
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(ShellCommand, AMissingShellIsReportedAndThePlannerGoesOn) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  const ScopedVariable comspec("COMSPEC", planner.File("no-such-shell"));
  planner.Carry(cm::kDosShell);
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"\003COMMAND.COM nicht gefunden!"});
}

TEST(DocumentationCommand, RunsQuorvelWithATailOfAAndReopensTheHelpFile) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  // The script finds the help file closed (it may rewrite it) and leaves its arguments behind.
  planner.Script("quorvel", "printf '%s' \"$*\" > arguments.txt\n");
  planner.Carry(cm::kDocumentation);
  // "$*" joins all arguments with spaces, so a second argument would show here as extra text.
  EXPECT_EQ(planner.Read("arguments.txt"), "A");
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(DocumentationCommand, AnExitCodeOtherThanZeroIsAFormattingError) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  planner.Script("quorvel", "exit 255\n");
  planner.Carry(cm::kDocumentation);
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"\003Fehler bei der Formatierung!"});
}

}  // namespace
