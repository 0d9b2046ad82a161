/*
 * Runs the complete job, manual first and help file second, in a temporary directory and judges it
 * by exit code, messages and the files left behind. Two tests call RunUnattended in this process
 * and read its messages from prompter_. The last one starts the built program through a shell and
 * reads its standard error. All of them rely on the fixture having changed into the directory,
 * since the inputs and outputs have fixed names.
 */
#include "quorvel/quorvel_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/cp437.h"
#include "platform/os/system.h"
#include "quorvel/definition_file.h"
#include "tests/support/in_directory.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace quorvel {
namespace {

const char kSource[] = "{$I}Korvadex\n{$G DESKTOP}Korvadex plant {$S}Termine.\n";

// Runs a test inside a fresh directory that is also the only directory of PATH.
class QuorvelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be read before PATH is replaced. A PATH that was not set comes back as an empty one.
    previous_path_ = os::Environment("PATH").value_or("");
    ::setenv("PATH", dir_.path().c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", previous_path_.c_str(), 1); }
  // DESKTOP has to be among the definitions because kSource uses it behind {$G; an unknown name
  // there ends the run with an error, as the NIX case shows.
  void WriteInputs(const std::string& source = kSource) {
    dir_.Write("KORVADEX.HSD", source);
    dir_.Write("KVHLP.DEF", EncodeDefinitionFile({{"DESKTOP", 1401}}));
  }
  bool LeftoverFiles() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().string().ends_with("~")) return true;
    }
    return false;
  }

  // Declared before in_dir_, which takes its path at construction; as members are destroyed in
  // reverse order, the directory goes after in_dir_.
  TempDir dir_;
  InDirectory in_dir_{dir_.path()};
  ScriptedPrompter prompter_;

 private:
  std::string previous_path_;
};

TEST_F(QuorvelRun, FormatsTheManualThenCompilesTheHelpFile) {
  WriteInputs();
  EXPECT_EQ(RunUnattended({}, {}, nullptr), kExitOk);
  EXPECT_TRUE(prompter_.shown().empty());
  EXPECT_NE(dir_.Read("KORVADEX.DOC").find("Korvadex plant Termine."), std::string::npos);
  const std::string help_file = dir_.Read("KORVADEX.HLP");
  help::MemoryInput input(help_file);
  help::HelpFileReader reader(input);
  ASSERT_EQ(reader.Open(), help::ReadStatus::kOk);
  EXPECT_EQ(reader.header().page_count, 1);
  EXPECT_FALSE(LeftoverFiles());
}

TEST_F(QuorvelRun, EveryFailureEndsWith255AndKeepsTheOldFiles) {
  struct Case {
    const char* name;
    bool source;
    // Empty means that KVHLP.DEF is not written at all.
    std::string definitions;
    std::string source_text;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"no source", false, "", kSource, "\003Datei KORVADEX.HSD nicht gefunden!"},
      {"no definitions", true, "", kSource, "\003Fehler beim Lesen von KVHLP.DEF!"},
      {"other definitions", true, "not a definition file at all, but long enough......", kSource,
       "\003Datei KVHLP.DEF ungültig!"},
      {"error in both outputs", true, EncodeDefinitionFile({}), "Text {$Q}", "\003Ungültige Anweisung {$Q"},
      {"error in the help only", true, EncodeDefinitionFile({}), "{$G NIX}Text", "\003Ungültige Hilfebezeichnung ({$G NIX}"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The cases share one directory, so the inputs of the previous case must go. A missing file is
    // no error for remove.
    std::filesystem::remove(dir_.File("KORVADEX.HSD"));
    std::filesystem::remove(dir_.File("KVHLP.DEF"));
    if (c.source) dir_.Write("KORVADEX.HSD", c.source_text);
    if (!c.definitions.empty()) dir_.Write("KVHLP.DEF", c.definitions);
    dir_.Write("KORVADEX.DOC", "old manual");
    dir_.Write("KORVADEX.HLP", "old help");
    const std::size_t shown = prompter_.shown().size();
    EXPECT_EQ(RunUnattended({}, {}, nullptr), kExitError) << c.name;
    // Exactly one message per run. {$Q} is invalid in both outputs, but the expected text is the
    // manual's wording, which names the letter, so the run ends there and does not report the help
    // as well.
    ASSERT_EQ(prompter_.shown().size(), shown + 1) << c.name;
    EXPECT_EQ(prompter_.LastUtf8(), c.message) << c.name;
    EXPECT_EQ(prompter_.shown().back().flags, kMfError | kMfOkButton) << c.name;
    EXPECT_EQ(dir_.Read("KORVADEX.HLP"), "old help") << c.name;
    EXPECT_FALSE(LeftoverFiles()) << c.name;
  }
}

// The program itself, without a terminal: messages are single UTF-8 lines on standard error.
TEST_F(QuorvelRun, ProgramWithoutTerminal) {
  const std::string program = dir_.File("quorvel");
  std::filesystem::copy_file(QUORVEL_PROGRAM, program);
  const auto run = [&](const std::string& arguments, std::string* errors) {
    // Standard error is joined to the pipe before standard output is discarded; in the other order
    // both would end in /dev/null. The quotes keep a path with blanks whole.
    const std::string command = "'" + program + "' " + arguments + " </dev/null 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    errors->clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *errors += buffer;
    const int status = ::pclose(pipe);
    return WEXITSTATUS(status);
  };
  std::string errors;
  EXPECT_EQ(run("ntf", &errors), 255);
  // The leading \003 that the prompter receives for the same failure does not appear here.
  EXPECT_EQ(errors, "Datei KORVADEX.HSD nicht gefunden!\n");
  WriteInputs();
  EXPECT_EQ(run("ntf", &errors), 0);
  EXPECT_EQ(errors, "");
  EXPECT_FALSE(dir_.Read("KORVADEX.HLP").empty());
  EXPECT_EQ(run("", &errors), 255);  // its screen needs a terminal: one line, then the end
  EXPECT_NE(errors.find("quorvel ntf"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
