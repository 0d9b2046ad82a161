#include "planner/cli/reminder_commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include "common/command_line.h"
#include "tests/planner/cli/planner_fixture.h"
#include "tests/support/temp_dir.h"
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

// erinnern on a server whose connection breaks while it takes an announcement: it says so once,
// reads nothing while the connection is gone, and once the next step has connected again it says
// so and reads again. In a child, since the termination signal that ends it is caught from then on.
TEST(FollowReminders, SaysWhenTheServerWentAndCameBackAndReadsAgainOnlyOnceItIsBack) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0 || ::write(pipe_ends[1], "!", 1) != 1) ::_exit(2);  // an announcement waits
    bool connected = true;
    int reads = 0, reads_while_lost = 0;
    const ReminderReader read = [&](JulianDay, JulianDay, std::vector<Appointment>*, const AreaCollection**) {
      if (!connected) ++reads_while_lost;
      // The second reading is the one after the connection came back: enough.
      if (++reads == 2) std::raise(SIGTERM);
      return true;
    };
    const ChangeAnnouncements announcements{[&] { return connected ? pipe_ends[0] : -1; },
                                            [&] {
                                              if (!connected) return connected = true;  // the step that connects
                                              char byte = 0;
                                              // The announcement taken, the connection is found gone.
                                              if (::read(pipe_ends[0], &byte, 1) == 1) connected = false;
                                              return false;
                                            },
                                            "Server S"};
    std::ostringstream out, err;
    const int code = FollowReminders(read, dir.path(), &announcements, {}, 10, out, err);
    dir.Write("err", err.str());
    ::_exit(code == 0 && reads == 2 && reads_while_lost == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("err"),
            "korvadex erinnern: Server S: nicht erreichbar! Bis er wieder antwortet, gelten die zuletzt gelesenen "
            "Termine\n"
            "korvadex erinnern: Server S: wieder verbunden\n");
}

}  // namespace
