// The commands on a server give what they give on the files; neu stores through the conflict
// check in both; hochladen and sichern carry a file set to the server and back, field for field.
#include <gtest/gtest.h>

#include "common/command_line.h"
#include "planner/appointments/appointment_file.h"
#include "tests/planner/cli/planner_fixture.h"
#include "tests/planner/server/test_database.h"

namespace {

// The week of the query tests in the files, and the same uploaded to a fresh database.
class ServerCommands : public ::testing::Test {
 protected:
  // The members are complete before this runs, so the upload already goes to the database of this
  // test. ASSERT_EQ ends the test here if the upload fails; otherwise the later comparisons would
  // fail for a reason that has nothing to do with them.
  void SetUp() override {
    files_.StoreWeek();
    const CommandResult upload = server_.Run({"hochladen", files_.Directory()});
    ASSERT_EQ(upload.code, 0) << upload.err;
    EXPECT_EQ(upload.out, "2 Abteilungen, 3 Bereiche und 6 Termine hochgeladen.\n");
  }

  PlannerDirectory files_;
  PlannerDirectory server_;  // its own data directory: settings and calendar only
  TestDatabase database_;
  // Members are initialised in the order of their declaration, so this one has to stay below
  // server_ and database_: its lambda needs both. The bool only gives the lambda a place to run
  // before SetUp.
  bool used_ = [this] {
    server_.UseServer(database_.Url());
    return true;
  }();
};

TEST_F(ServerCommands, TheQueriesAnswerAsOnTheFiles) {
  // No expected text is given: the files' answer is the measure. Exit code, output and error text
  // are all compared, so a query that finds nothing or is refused on the files must end the same
  // way on the server.
  const std::vector<std::vector<std::string>> commands = {
      {"termine"},
      {"termine", "5.1.", "2026-01-11", "--bereich", "raum 1"},
      {"termine", "--abteilung", "Küche", "5.1.", "9.1."},
      {"termine", "7.1.2026"},
      {"suchen", "besprechung#"},
      {"suchen", "--gross-klein", "besprechung"},
      {"suchen", "T#0^7"},
      {"suchen", "Urlaub"},
      {"frei", "Raum 1", "5.1.2026", "60"},
      {"frei", "Raum 1", "2026-01-10", "660"},
      {"export", "--ical", "-", "--bereich", "Herd"},
      {"naechste"},
      {"naechste", "--anzahl", "3", "--bereich", "Raum 1"},
  };
  for (const auto& words : commands) {
    const CommandResult on_files = files_.Run(words);
    const CommandResult on_server = server_.Run(words);
    EXPECT_EQ(on_server.code, on_files.code) << words[0];
    EXPECT_EQ(on_server.out, on_files.out) << words[0];
    EXPECT_EQ(on_server.err, on_files.err) << words[0];
  }
}

TEST_F(ServerCommands, NeuStoresThroughTheConflictCheckInBothModes) {
  // The cases run in this order on the same data. Besprechung Haushalt starts at 09:00 in Raum 1
  // and still covers 09:30, so a start at 09:30 is taken. From 08:30 there are 30 minutes until
  // 09:00, hence the maximum offered when 60 are asked for. A null err leaves the error text
  // unchecked, and the exit code 2 has to suffice.
  const struct {
    std::vector<std::string> words;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {{"neu", "Raum 1", "5.1.2026", "10:00", "30", "Nachbesprechung"},
       0,
       "Mo.,  5. 1. 2026, 10:00 - 10:30  Verwaltung / Raum 1  Nachbesprechung\n",
       ""},
      {{"neu", "Raum 1", "5.1.2026", "09:30", "30", "Doppelt"}, 1, "", "korvadex neu: Gewünschter Termin ist belegt\n"},
      {{"neu", "Raum 1", "5.1.2026", "08:30", "60", "Zu lang"},
       1,
       "",
       "korvadex neu: Gewünschte Dauer nicht möglich (max. 30 min.)\n"},
      {{"neu", "Herd", "6.1.", "Putzen"}, 0, "Di.,  6. 1. 2026  Küche / Herd  Putzen\n", ""},
      {{"neu", "Raum 1", "5.1.2026", "10:00", "Text"}, 2, "", nullptr},
      {{"neu", "Keller", "5.1.2026", "Text"}, 2, "", nullptr},
  };
  // The files go first. When the server's turn comes, files_ already holds Nachbesprechung and
  // Putzen, so the two listings compared at the end of the round can only agree if the server
  // stored both as well.
  for (PlannerDirectory* mode : {&files_, &server_}) {
    for (const auto& c : cases) {
      const CommandResult result = mode->Run(c.words);
      EXPECT_EQ(result.code, c.code) << c.words.back() << result.err;
      EXPECT_EQ(result.out, c.out) << c.words.back();
      if (c.err != nullptr) {
        EXPECT_EQ(result.err, c.err) << c.words.back();
      }
    }
    EXPECT_EQ(mode->Run({"termine", "5.1.", "6.1."}).out, files_.Run({"termine", "5.1.", "6.1."}).out);
  }
}

TEST_F(ServerCommands, SichernWritesTheFileSetThatWasUploadedFieldForField) {
  TempDir saved;
  const CommandResult result = server_.Run({"sichern", saved.path()});
  ASSERT_EQ(result.code, 0) << result.err;
  std::vector<Appointment> before, after;
  // Directory() already ends in a slash, while path() of a TempDir needs one added.
  ASSERT_EQ(ReadLiveAppointments(files_.Directory() + "PLAN.TER", &before), os::kOk);
  ASSERT_EQ(ReadLiveAppointments(saved.path() + "/PLAN.TER", &after), os::kOk);
  // Has to stop the test on a difference, since the loop indexes both vectors by the size of the
  // first.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Comparing by position means that the record numbers and their order must survive the way
    // through the database, not only the contents.
    EXPECT_EQ(after[i].record_number, before[i].record_number);
    const AppointmentRecord& a = before[i].record;
    const AppointmentRecord& b = after[i].record;
    EXPECT_EQ(std::tie(a.department_id, a.area_id, a.text, a.date, a.start_time, a.duration, a.recurrence),
              std::tie(b.department_id, b.area_id, b.text, b.date, b.start_time, b.duration, b.recurrence));
  }
  // Departments and areas are held to a stricter measure than the appointments: their files must
  // be equal byte for byte.
  EXPECT_EQ(files_.Dir().Read("PLAN.ABT"), saved.Read("PLAN.ABT"));
  EXPECT_EQ(files_.Dir().Read("PLAN.BER"), saved.Read("PLAN.BER"));
  // Equal records do not show that the saved set holds together as a whole, so it is opened like
  // any other set and checked.
  auto file = OpenAppointmentFile(saved.path() + "/");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->CheckConsistency(), "");
  // Once more is refused: the directory has a file set now, and the database is not empty.
  EXPECT_EQ(server_.Run({"sichern", saved.path()}).code, kExitFailed);
  EXPECT_EQ(server_.Run({"hochladen", files_.Directory()}).code, kExitFailed);
}

// An upload is one transaction: one appointment the server refuses, and the database stays empty.
TEST(ServerCommandFaults, AFailedUploadLeavesTheDatabaseEmpty) {
  PlannerDirectory files, server;
  files.StoreWeek();
  TestDatabase database;
  server.UseServer(database.Url());
  // This first query is needed for its side effect: it creates the tables, and the ALTER TABLE
  // below would fail without them.
  ASSERT_EQ(server.Run({"termine"}).code, 1) << "the schema made, nothing in it";
  // Adding a CHECK constraint also tests the rows already present, which passes because the table
  // is still empty. Afterwards it refuses just one appointment of the week, so the upload fails on
  // a single row.
  ASSERT_TRUE(database.Connect()->Run(
      "ALTER TABLE appointments ADD CONSTRAINT refused_here CHECK (text <> 'Besprechung Haushalt'::bytea)"));
  const CommandResult upload = server.Run({"hochladen", files.Directory()});
  EXPECT_EQ(upload.code, kExitFailed) << upload.out;
  EXPECT_NE(upload.err.find("Besprechung Haushalt"), std::string::npos) << upload.err;
  // A separate connection sees only what was committed, not what the upload may have had pending.
  auto connection = database.Connect();
  // Departments and areas are counted too: if they were committed apart from the appointments,
  // their rows would remain after the failure.
  for (const char* table : {"departments", "areas", "appointments"}) {
    const auto rows = connection->Run(std::string("SELECT count(*) FROM ") + table);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->Number(0, 0), 0) << table;
  }
}

TEST(ServerCommandFaults, AServerThatCannotBeReachedEndsWithThreeAndNoPassword) {
  PlannerDirectory directory;
  // A host that begins with a slash is a directory for a Unix socket. This one does not exist, so
  // connecting fails without any network.
  directory.UseServer("host=/nonexistent user=planer password=geheim dbname=korvadex");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"termine"}, {"neu", "Herd", "6.1.", "Putzen"}, {"sichern", "/tmp"}}) {
    const CommandResult result = directory.Run(words);
    EXPECT_EQ(result.code, kExitFailed);
    // The whole text is compared, so the password must appear as *** while the other settings stay
    // readable, and the message must carry the name of the command that was run.
    EXPECT_EQ(result.err,
              "korvadex " + words[0] +
                  ": Server host=/nonexistent user=planer password=*** dbname=korvadex: nicht erreichbar!\n");
  }
  directory.UseServer("");
  EXPECT_EQ(directory.Run({"hochladen", "/tmp"}).code, cli::kExitUsage);
}

}  // namespace
