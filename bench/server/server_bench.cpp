// Several workplaces on one local server beside one planner on the files: stores and day queries
// with 1, 4 and 16 clients at once, each client a process with its own connection.
//
// Workloads:
//   store   each client stores kStores appointments through StoreAppointment (lock, conflict
//           check and commit) at random 5-minute slots of random days and 20 areas, so that
//           clients meet on areas; refused ones count as done (the check ran)
//   day     each client reads kDays single days through QueryByDate
// The files do the same work as the single planner they allow. Every line gives the operations
// a second over all clients and the round trip of one operation as a client sees it:
//   time <workload> <mode> clients=<n> <per second>/s <milliseconds> ms
// The server is the tests' private one (tests/support/test_server), durability off as there:
// the numbers measure the round trips and the locking, not the disk.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "planner/server/server_connection.h"
#include "planner/server/server_store.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"

namespace {

constexpr int kStores = 400;
constexpr int kDays = 400;
constexpr int kAreas = 20;
constexpr JulianDay kFirstDay = 2461042;  // 1 January 2026
constexpr int kSpanDays = 60;

// The appointments of client `client`, at random slots.
std::vector<Appointment> Bookings(int client) {
  std::mt19937 random(client);
  std::vector<Appointment> bookings;
  for (int i = 0; i < kStores; ++i) {
    Appointment appointment;
    AppointmentRecord& record = appointment.record;
    record.area_id = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, kAreas - 1)(random));
    record.date = kFirstDay + std::uniform_int_distribution<int>(0, kSpanDays - 1)(random);
    record.start_time = static_cast<std::int16_t>(5 * std::uniform_int_distribution<int>(96, 215)(random));
    record.duration = static_cast<std::int16_t>(5 * std::uniform_int_distribution<int>(1, 12)(random));
    record.text = "Termin " + std::to_string(client) + "-" + std::to_string(i);
    bookings.push_back(appointment);
  }
  return bookings;
}

// One client's work on `store`.
void Work(AppointmentStore& store, const std::string& workload, int client) {
  store.SetConflictDialog([](Appointment*, int) { return false; });
  if (workload == "store") {
    for (Appointment& appointment : Bookings(client)) store.StoreAppointment(&appointment);
    return;
  }
  std::mt19937 random(client);
  for (int i = 0; i < kDays; ++i) {
    AppointmentSet set;
    const JulianDay day = kFirstDay + std::uniform_int_distribution<int>(0, kSpanDays - 1)(random);
    bench::Require(store.QueryByDate(&set, day, day), "QueryByDate");
  }
}

void Report(const std::string& workload, const char* mode, int clients, int operations, double seconds) {
  std::printf("time %s %s clients=%d %.0f/s %.3f ms\n", workload.c_str(), mode, clients, clients * operations / seconds,
              1000.0 * seconds / operations);
  std::fflush(stdout);
}

// `clients` processes, each connected before the clock starts, doing `workload` at once.
double OnTheServer(const std::string& url, const std::string& workload, int clients) {
  int start[2], ready[2];
  bench::Require(pipe(start) == 0 && pipe(ready) == 0, "pipe");
  std::vector<pid_t> children;
  for (int client = 0; client < clients; ++client) {
    const pid_t child = fork();
    bench::Require(child >= 0, "fork");
    if (child == 0) {
      DepartmentCollection departments;
      AreaCollection areas;
      std::string problem;
      auto store = ServerStore::Open(url, departments, areas, &problem);
      if (store == nullptr) _exit(1);
      char go = 0;
      if (write(ready[1], &go, 1) != 1 || read(start[0], &go, 1) != 1) _exit(1);
      Work(*store, workload, client);
      _exit(0);
    }
    children.push_back(child);
  }
  char byte = 0;
  for (int client = 0; client < clients; ++client) bench::Require(read(ready[0], &byte, 1) == 1, "a client connecting");
  const double seconds = bench::Seconds([&] {
    for (int client = 0; client < clients; ++client) bench::Require(write(start[1], &byte, 1) == 1, "start");
    for (const pid_t child : children) {
      int status = 0;
      bench::Require(waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0, "a client");
    }
  });
  close(start[0]), close(start[1]), close(ready[0]), close(ready[1]);
  return seconds;
}

}  // namespace

int main() {
  bench::WarnIfNotOptimised();
  const std::filesystem::path work = bench::WorkDirectory("bench_server");
  std::filesystem::create_directories(work);
  const std::string state = (work / "server.state").string();
  const std::string script = KORVADEX_TEST_SERVER_SCRIPT;
  bench::Require(std::system((script + " start " + state + " >/dev/null").c_str()) == 0, "starting the server");
  std::ifstream state_file(state);
  std::string directory, maintenance;
  std::getline(state_file, directory);
  std::getline(state_file, maintenance);

  // The files: one planner, as they allow.
  storage::InitPageCache();
  for (const std::string workload : {"store", "day"}) {
    auto file = OpenAppointmentFile(work.string() + "/");
    bench::Require(file != nullptr, "OpenAppointmentFile");
    DepartmentCollection departments;
    AreaCollection areas;
    FileStore store(*file, departments, areas);
    Report(workload, "files", 1, workload == "store" ? kStores : kDays,
           bench::Seconds([&] { Work(store, workload, 0); }));
    bench::Require(file->Close(false), "Close");
  }

  ServerConnection admin(maintenance);
  bench::Require(admin.Connect().empty(), "connecting to the server");
  for (const int clients : {1, 4, 16}) {
    const std::string name = "bench_" + std::to_string(clients);
    bench::Require(admin.Run("CREATE DATABASE " + name).has_value(), "CREATE DATABASE");
    const std::string url = "host=" + directory + " user=korvadex dbname=" + name;
    for (const std::string workload : {"store", "day"}) {
      Report(workload, "server", clients, workload == "store" ? kStores : kDays, OnTheServer(url, workload, clients));
    }
  }
  std::system((script + " stop " + state).c_str());
  std::filesystem::remove_all(work);
  return 0;
}
