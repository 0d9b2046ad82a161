#include "planner/cli/reminder_commands.h"

#include <gtest/gtest.h>

#include "common/command_line.h"
#include "tests/planner/cli/planner_fixture.h"
#include "tests/support/time_zone.h"

namespace {

using namespace text_literals;

// Now is 1 January 2026, 01:00 in Berlin; the week of appointments follows from Monday 5 January.
class NextAppointments : public ::testing::Test {
 protected:
  void SetUp() override { directory_.StoreWeek(); }

  TimeZone berlin_{"Europe/Berlin"};
  PlannerDirectory directory_;
};

TEST_F(NextAppointments, PrintTheNextStartsOfTheAreasAsked) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::vector<std::string> config_areas;
    const char* out;
  };
  // clang-format off
  const Case kCases[] = {
      {"the next of every area", {"naechste"}, {}, "5.1. 08:00 Herd Frühstück\n"},
      {"several of one area",
       {"naechste", "--anzahl", "3", "--bereich", "Raum 1"},
       {},
       "5.1. 09:00 Raum 1 Besprechung Haushalt\n6.1. 10:00 Raum 1 Termin 40017\n8.1. 14:00 Raum 1 besprechung Personal\n"},
      {"two areas named", {"naechste", "--bereich", "Beamer", "--anzahl=2", "--bereich", "Herd"}, {},
       "5.1. 08:00 Herd Frühstück\n8.1. 14:00 Beamer Beamer für Personal\n"},
      {"the areas of the configuration", {"naechste"}, {"Beamer", "nicht da"}, "8.1. 14:00 Beamer Beamer für Personal\n"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    directory_.user_config.watched_areas = c.config_areas;
    const CommandResult result = directory_.Run(c.words);
    EXPECT_EQ(result.code, 0) << c.what << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.what;
  }
}

TEST_F(NextAppointments, SayWhenThereAreNoneAndRefuseAWrongCount) {
  PlannerDirectory empty;
  const CommandResult none = empty.Run({"naechste"});
  EXPECT_EQ(none.code, kExitNothingFound);
  EXPECT_EQ(none.err, "Keine weiteren Termine\n");
  for (const char* count : {"0", "x", "1001"}) {
    const CommandResult wrong = directory_.Run({"naechste", "--anzahl", count});
    EXPECT_EQ(wrong.code, cli::kExitUsage) << count;
    EXPECT_NE(wrong.err.find("--anzahl: eine Zahl von 1 bis 1000 erwartet"), std::string::npos) << wrong.err;
  }
  EXPECT_EQ(directory_.Run({"naechste", "--bereich", "Keller"}).code, cli::kExitUsage);
}

}  // namespace
