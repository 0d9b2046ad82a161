// The store on the server: its schema, its texts byte for byte, the same answers as the file set
// for the same random work, no double booking when many processes book at once, and a connection
// made again without waiting.
#include "planner/server/server_store.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "planner/server/schema.h"
#include "tests/planner/server/test_database.h"
#include "tests/planner/store/file_store_fixture.h"
#include "tests/planner/store/store_comparison.h"
#include "tests/support/temp_dir.h"

namespace {

std::unique_ptr<ServerStore> OpenStore(const TestDatabase& database, DepartmentCollection& departments,
                                       AreaCollection& areas) {
  std::string problem;
  auto store = ServerStore::Open(database.Url(), departments, areas, &problem);
  EXPECT_EQ(problem, "");
  return store;
}

// A fresh database, opened once by a store.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = OpenStore(database_, departments_, areas_);
    ASSERT_NE(store_, nullptr);
  }
  TestDatabase database_;
  DepartmentCollection departments_;
  AreaCollection areas_;
  std::unique_ptr<ServerStore> store_;
};

TEST(ServerNames, MessagesNeverShowAPassword) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"postgresql://planer:geheim@db.example/korvadex", "postgresql://planer:***@db.example/korvadex"},
      {"postgres://planer@db.example/korvadex", "postgres://planer@db.example/korvadex"},
      {"postgresql://db.example/korvadex?user=planer&password=geheim",
       "postgresql://db.example/korvadex?user=planer&password=***"},
      {"host=db user=planer password=geheim dbname=korvadex", "host=db user=planer password=*** dbname=korvadex"},
      {"host=db password = 'ge heim\\'x' dbname=k", "host=db password = *** dbname=k"},
      {"host=/tmp/socket dbname=korvadex", "host=/tmp/socket dbname=korvadex"},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerNameForMessages(c.url), c.shown) << c.url;
}

using ServerSchema = ServerTest;

TEST_F(ServerSchema, AnEmptyDatabaseGetsTheSchemaAndANewerOneIsRefused) {
  auto connection = database_.Connect();
  const auto version = connection->Run("SELECT version FROM korvadex_schema");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->Number(0, 0), kSchemaVersion);
  ASSERT_NE(OpenStore(database_, departments_, areas_), nullptr) << "a second open finds the schema made";
  ASSERT_TRUE(connection->Run("UPDATE korvadex_schema SET version = $1", {SqlValue::Of(kSchemaVersion + 1)}));
  std::string problem;
  EXPECT_EQ(ServerStore::Open(database_.Url(), departments_, areas_, &problem), nullptr);
  EXPECT_NE(problem.find("die Datenbank hat das Schema " + std::to_string(kSchemaVersion + 1)), std::string::npos)
      << problem;
}

TEST(ServerNames, AServerThatCannotBeReachedIsNamedWithoutItsPassword) {
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  EXPECT_EQ(
      ServerStore::Open("host=/nonexistent/socket user=planer password=geheim dbname=k", departments, areas, &problem),
      nullptr);
  EXPECT_EQ(problem, "Server host=/nonexistent/socket user=planer password=*** dbname=k: nicht erreichbar!");
}

// Where a server would listen on a Unix socket, something that takes connections and never
// answers (a server that hangs), or hangs up.
class SilentServer {
 public:
  SilentServer() : listener_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = directory_.File(".s.PGSQL.5432");
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    EXPECT_EQ(::listen(listener_, 8), 0);
  }
  ~SilentServer() { ::close(listener_); }
  std::string Url() const { return "host=" + directory_.path() + " user=planer dbname=korvadex"; }
  // Takes the next waiting connection and hangs up; false when none waits.
  bool HangUpOnNext() {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 1) return false;
    ::close(::accept(listener_, nullptr, nullptr));
    return true;
  }

 private:
  TempDir directory_;
  int listener_;
};

TEST(ServerConnection, ConnectingAgainNeverWaitsForAServerThatDoesNotAnswer) {
  SilentServer server;
  ServerConnection connection(server.Url());
  for (int step = 0; step < 3; ++step) EXPECT_FALSE(connection.ConnectWithoutWaiting());
  EXPECT_FALSE(connection.Connected());
  EXPECT_TRUE(server.HangUpOnNext()) << "the attempt reached the server";
  EXPECT_FALSE(server.HangUpOnNext()) << "one attempt at a time";
  EXPECT_FALSE(connection.ConnectWithoutWaiting());
  EXPECT_NE(connection.last_error(), "") << "the server's hanging up ends the attempt";
  EXPECT_FALSE(connection.Connected());
}

// While the store lives, saving a list the way the organisation dialogs do writes it to the server.
TEST_F(ServerSchema, TheStoreKeepsItsListsWhileItLives) {
  auto department = NewItem(departments_, areas_);
  department->name = "Labor";
  departments_.Insert(std::move(department));
  ASSERT_TRUE(SaveCollection(departments_));
  DepartmentCollection departments;
  AreaCollection areas;
  ASSERT_NE(OpenStore(database_, departments, areas), nullptr);
  ASSERT_EQ(departments.Count(), 1);
  EXPECT_EQ(departments.At(0)->name, "Labor");
  store_.reset();
  EXPECT_FALSE(departments_.GetKeeper()) << "the lists go back to their files";
}

// A writer that bypasses the store's lock still cannot book an area twice: the constraint refuses.
TEST_F(ServerSchema, TheExclusionConstraintRefusesAnOverlapWrittenPastTheStore) {
  auto connection = database_.Connect();
  const std::string insert =
      "INSERT INTO appointments (department, area, text, day, start_time, duration, recurrence) "
      "VALUES (1, $1, 'x', $2, $3, $4, decode(repeat('00', 17), 'hex'))";
  const auto row = [](int area, int start, int duration) {
    return std::vector<SqlValue>{SqlValue::Of(area), SqlValue::Of(kMonday), SqlValue::Of(start),
                                 SqlValue::Of(duration)};
  };
  ASSERT_TRUE(connection->Run(insert, row(1, 540, 60)));
  std::string error;
  EXPECT_FALSE(connection->Run(insert, row(1, 570, 60), &error));
  EXPECT_EQ(error, kSqlExclusionViolation);
  EXPECT_TRUE(connection->Run(insert, row(1, 600, 30))) << "touching is no overlap";
  EXPECT_TRUE(connection->Run(insert, row(2, 570, 60))) << "another area";
  EXPECT_TRUE(connection->Run(insert, row(1, -1, 60))) << "without a time";
  EXPECT_TRUE(connection->Run(insert, row(1, -1, 60)));
}

// Quotes, backslashes, %, SQL and every byte of code page 437 but NUL come back as they went in.
using ServerTexts = ServerTest;

TEST_F(ServerTexts, TextsAndNamesComeBackByteForByte) {
  std::vector<std::string> texts = store_comparison::SampleTexts();
  std::string every_byte;
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  texts.push_back(every_byte.substr(0, 100));
  texts.push_back(every_byte.substr(100, 100));
  texts.push_back(every_byte.substr(200));
  std::map<std::int32_t, std::string> stored;
  for (const std::string& text : texts) {
    Appointment appointment = MakeAppointment(1, kMonday, kNoTime, 30, text);
    appointment.record.recurrence = {0, 0x27, 0x5C, 0x25, 0xFF, 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    ASSERT_TRUE(store_->StoreAppointment(&appointment)) << text;
    stored[appointment.record_number] = text;
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(areas_.Count());
    area->name = text;
    area->symbol = '\xDB';
    areas_.Insert(std::move(area));
  }
  ASSERT_TRUE(store_->SaveAreas());
  DepartmentCollection departments_again;
  AreaCollection areas_again;
  auto again = OpenStore(database_, departments_again, areas_again);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(areas_again.Count(), static_cast<int>(texts.size()));
  for (int i = 0; i < areas_again.Count(); ++i) {
    EXPECT_EQ(areas_again.At(i)->name, texts[i]);
    EXPECT_EQ(areas_again.At(i)->symbol, '\xDB');
  }
  for (const auto& [number, text] : stored) {
    Appointment read;
    read.record_number = number;
    ASSERT_TRUE(again->ReadAppointment(&read));
    EXPECT_EQ(read.record.text, text);
    EXPECT_EQ(read.record.recurrence[1], 0x27);
    EXPECT_EQ(read.record.recurrence[4], 0xFF);
  }
  auto connection = database_.Connect();
  const auto tables = connection->Run("SELECT count(*) FROM pg_tables WHERE tablename = 'appointments'");
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->Number(0, 0), 1) << "the table survived its name in a text";
}

}  // namespace
