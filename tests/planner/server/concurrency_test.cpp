// Many processes book one day of two areas at the same moment: no two timed appointments of an
// area overlap afterwards, every store reported done is there, and none that was refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "planner/server/server_store.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/server/test_database.h"

namespace {

// 1600 attempts in all, on 2 areas with 288 five-minute slots each. At most 576 bookings fit
// without overlap, so at least 1024 have to be refused.
constexpr int kProcesses = 8;
constexpr int kStoresEach = 200;

// One booking process: stores at random 5-minute slots and writes "text 1" (stored) or
// "text 0" (refused) per store to `report`. Exits with 0, or 1 when it could not connect.
[[noreturn]] void Book(const std::string& url, int process, const std::string& report) {
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  auto store = ServerStore::Open(url, departments, areas, &problem);
  // _exit leaves the forked child at once, without the parent's exit handlers or the destructors
  // of objects copied by the fork, such as the test's database and report directory.
  if (store == nullptr) _exit(1);
  std::ofstream out(report);
  std::mt19937 random(process);
  for (int i = 0; i < kStoresEach; ++i) {
    const int area = std::uniform_int_distribution<int>(1, 2)(random);
    const int start = 5 * std::uniform_int_distribution<int>(0, 287)(random);
    const int duration = 5 * std::uniform_int_distribution<int>(1, 12)(random);
    // Starts reach 1435 and durations 60, so the duration is cut at midnight: a start at 1435
    // leaves 5 minutes.
    Appointment appointment = MakeAppointment(area, kMonday, start, std::min(duration, 1440 - start),
                                              "p" + std::to_string(process) + "-" + std::to_string(i));
    const bool stored = store->StoreAppointment(&appointment);
    out << appointment.record.text << " " << stored << "\n";
  }
  // No destructor runs on _exit, so the file is closed here to flush it; a failed write then shows
  // in the exit code.
  out.close();
  _exit(out ? 0 : 1);
}

TEST(ServerConcurrency, EightProcessesNeverBookAnAreaTwice) {
  TestDatabase database;
  TempDir reports;
  {
    // Opened and closed again before the forks, so the children find the schema in place and
    // inherit no open connection.
    DepartmentCollection departments;
    AreaCollection areas;
    std::string problem;
    ASSERT_NE(ServerStore::Open(database.Url(), departments, areas, &problem), nullptr) << problem;  // the schema
  }
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Book never returns, so a child does not carry on with this loop and fork more processes.
    if (child == 0) Book(database.Url(), process, reports.path() + "/" + std::to_string(process));
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> reported_stored, reported_refused;
  for (int process = 0; process < kProcesses; ++process) {
    std::ifstream in(reports.path() + "/" + std::to_string(process));
    std::string text;
    int stored = 0;
    while (in >> text >> stored) (stored != 0 ? reported_stored : reported_refused).insert(text);
  }
  // Each text is unique, so a missing report line makes the sum fall short of 1600.
  EXPECT_EQ(reported_stored.size() + reported_refused.size(), static_cast<std::size_t>(kProcesses * kStoresEach));
  EXPECT_FALSE(reported_refused.empty()) << "the day is too full for every store to succeed";

  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  auto store = ServerStore::Open(database.Url(), departments, areas, &problem);
  ASSERT_NE(store, nullptr) << problem;
  std::set<std::string> there;
  std::map<int, std::vector<AppointmentRecord>> by_area;
  ASSERT_TRUE(store->ForEachAppointment([&](const Appointment& appointment) {
    there.insert(appointment.record.text);
    by_area[appointment.record.area_id].push_back(appointment.record);
  }));
  // Equality checks both directions: no reported booking is lost, and no refused one was kept.
  EXPECT_EQ(there, reported_stored);
  for (auto& [area, records] : by_area) {
    // Once sorted by start, comparing neighbours is enough. All bookings share one day, so the
    // times alone decide; touching is allowed, as with 540 plus 30 before a start at 570.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.start_time < b.start_time; });
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_LE(records[i - 1].start_time + records[i - 1].duration, records[i].start_time)
          << "area " << area << ": " << records[i - 1].text << " and " << records[i].text;
    }
  }
}

}  // namespace
