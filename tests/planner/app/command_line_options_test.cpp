/*
 * Checks how ParsePlannerOptions sorts a command line into a request, the program's options and
 * the command with its arguments. The tables give the arguments and what must come out; a wrong
 * line yields kUsageError together with its message. The program's options count on both sides of
 * the command word and are taken out of the command, while other options stay in it for the
 * command itself.
 */
#include "planner/app/command_line_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Case {
  std::vector<std::string> arguments;
  StartRequest request;
  const char* data_directory;  // nullptr: not given
  const char* error;
};

// An error wins over a help request: "--help --farbe" is a usage error. With several --daten the
// last counts, even across the command word. An option the program does not know is refused before
// the command word but passed on after it, as "--bereich" is.
TEST(PlannerOptions, Requests) {
  const Case kCases[] = {
      {{}, StartRequest::kRunPlanner, nullptr, ""},
      {{"--daten", "/plan"}, StartRequest::kRunPlanner, "/plan", ""},
      {{"--daten=plan"}, StartRequest::kRunPlanner, "plan", ""},
      {{"--help"}, StartRequest::kHelp, nullptr, ""},
      {{"-h", "--daten", "x"}, StartRequest::kHelp, "x", ""},
      {{"--version"}, StartRequest::kVersion, nullptr, ""},
      {{"-V"}, StartRequest::kVersion, nullptr, ""},
      {{"--farbe"}, StartRequest::kUsageError, nullptr, "unbekannte Option „--farbe“"},
      {{"--help", "--farbe"}, StartRequest::kUsageError, nullptr, "unbekannte Option „--farbe“"},
      {{"--daten"}, StartRequest::kUsageError, nullptr, "die Option „--daten“ braucht einen Wert"},
      {{"--daten="}, StartRequest::kUsageError, "", "die Option „--daten“ braucht ein Verzeichnis"},
      {{"PLAN.TER"}, StartRequest::kUsageError, nullptr, "unbekannter Befehl „PLAN.TER“"},
      {{"termine", "--bereich", "Raum"}, StartRequest::kCommand, nullptr, ""},
      {{"--daten", "/plan", "import", "--ical", "x.ics"}, StartRequest::kCommand, "/plan", ""},
      {{"--daten=", "export"}, StartRequest::kUsageError, "", "die Option „--daten“ braucht ein Verzeichnis"},
      // The program's own options also after the command word.
      {{"termine", "16.12.2026", "--daten", "/plan"}, StartRequest::kCommand, "/plan", ""},
      {{"suchen", "--daten=/plan", "Raum"}, StartRequest::kCommand, "/plan", ""},
      {{"--daten", "/a", "termine", "--daten", "/b"}, StartRequest::kCommand, "/b", ""},
      {{"termine", "--help"}, StartRequest::kHelp, nullptr, ""},
      {{"export", "--ical", "x.ics", "-V"}, StartRequest::kVersion, nullptr, ""},
      {{"termine", "--daten"}, StartRequest::kUsageError, nullptr, "die Option „--daten“ braucht einen Wert"},
      {{"termine", "--daten="}, StartRequest::kUsageError, "", "die Option „--daten“ braucht ein Verzeichnis"},
      {{"suchen", "--", "--daten"}, StartRequest::kCommand, nullptr, ""},
      {{"PLAN.TER", "--daten", "/plan"}, StartRequest::kUsageError, nullptr, "unbekannter Befehl „PLAN.TER“"},
  };
  for (const Case& c : kCases) {
    const PlannerOptions options = ParsePlannerOptions(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(options.request, c.request) << shown;
    EXPECT_EQ(options.error, c.error) << shown;
    // The null case must be split off, since a std::string cannot be compared with a null pointer.
    // An empty text is different: "--daten=" is refused, yet data_directory holds "".
    if (c.data_directory == nullptr) {
      EXPECT_FALSE(options.data_directory.has_value()) << shown;
    } else {
      EXPECT_EQ(options.data_directory, c.data_directory) << shown;
    }
  }
}

// A program option goes together with the value after it. The "--" stays in the command, so the
// words behind it can still be told from options.
TEST(PlannerOptions, TheCommandKeepsItsOwnArgumentsWithoutTheProgramsOptions) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> command;
  } kCases[] = {
      {{"termine", "16.12.2026", "--daten", "/plan", "--bereich", "Raum"},
       {"termine", "16.12.2026", "--bereich", "Raum"}},
      {{"suchen", "--daten=/plan", "-3"}, {"suchen", "-3"}},
      {{"suchen", "--", "--daten", "x"}, {"suchen", "--", "--daten", "x"}},
      {{"neu", "Raum 1", "heute", "--server", "dbname=k", "Text"}, {"neu", "Raum 1", "heute", "Text"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParsePlannerOptions(c.arguments).command, c.command) << ::testing::PrintToString(c.arguments);
  }
}

TEST(PlannerOptions, TheServerIsTakenBeforeOrAfterTheCommandAndNeverEmpty) {
  EXPECT_EQ(ParsePlannerOptions({"--server", "postgresql://db/k", "termine"}).server, "postgresql://db/k");
  // Just the first = separates name and value, so "host=db" arrives whole.
  EXPECT_EQ(ParsePlannerOptions({"sichern", "/tmp/x", "--server=host=db"}).server, "host=db");
  EXPECT_FALSE(ParsePlannerOptions({"termine"}).server.has_value());
  const PlannerOptions empty = ParsePlannerOptions({"--server=", "termine"});
  EXPECT_EQ(empty.request, StartRequest::kUsageError);
  EXPECT_EQ(empty.error, "die Option „--server“ braucht eine Verbindung (URL)");
}

TEST(PlannerOptions, HelpNamesEveryOptionAndTheDataDirectoryRule) {
  std::ostringstream help;
  WritePlannerHelp(help);
  // rfind from position 0 can match at the start alone, so this checks that the help begins with
  // the usage text.
  EXPECT_EQ(help.str().rfind(kPlannerUsage, 0), 0u);
  for (const char* part :
       {"--daten VERZEICHNIS", "--help", "--version", "KORVADEX_DATA", "XDG_DATA_HOME", "termine", "suchen", "frei",
        "export --ical", "import --ical", "--server URL", "KORVADEX_SERVER", "neu BEREICH", "hochladen", "sichern"}) {
    EXPECT_NE(help.str().find(part), std::string::npos) << part;
  }
}

}  // namespace
