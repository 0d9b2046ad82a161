/*
 * Runs argument lists through the option parser and compares the request, error text and data
 * directory it returns, then checks that the help text mentions what a user has to know. The
 * parser reports a bad argument in its result, so one table covers accepted and refused lines
 * alike.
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

TEST(PlannerOptions, Requests) {
  // A usage error outranks a help request: "--help --farbe" gives kUsageError. What follows a
  // command word is not judged here, so "termine --bereich Raum" passes although --bereich is no
  // planner option.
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
  };
  for (const Case& c : kCases) {
    const PlannerOptions options = ParsePlannerOptions(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(options.request, c.request) << shown;
    EXPECT_EQ(options.error, c.error) << shown;
    // No directory and an empty one are different results: "--daten" leaves the optional unset,
    // "--daten=" sets it to an empty string.
    if (c.data_directory == nullptr) {
      EXPECT_FALSE(options.data_directory.has_value()) << shown;
    } else {
      EXPECT_EQ(options.data_directory, c.data_directory) << shown;
    }
  }
}

TEST(PlannerOptions, HelpNamesEveryOptionAndTheDataDirectoryRule) {
  std::ostringstream help;
  WritePlannerHelp(help);
  // rfind with start position 0 can match only at the very beginning, so the help has to open with
  // the usage text.
  EXPECT_EQ(help.str().rfind(kPlannerUsage, 0), 0u);
  for (const char* part : {"--daten VERZEICHNIS", "--help", "--version", "KORVADEX_DATA", "XDG_DATA_HOME", "termine",
                           "suchen", "frei", "export --ical", "import --ical"}) {
    EXPECT_NE(help.str().find(part), std::string::npos) << part;
  }
}

}  // namespace
