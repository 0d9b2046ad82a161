// The commands without the screen on 10^5 appointments (20 areas of 2 departments over 5 years,
// no two of an area overlapping, one in sixteen without a time):
//
//   import    korvadex import of a file of 10^5 events into an empty data directory: reading the
//             text with libical and storing every appointment through StoreAppointment with its
//             conflict check
//   export    korvadex export of the 10^5 stored appointments: reading PLAN.TER and writing the
//             iCalendar file
//   naechste  korvadex naechste --anzahl 3, as a shell prompt runs it every few seconds: reading
//             PLAN.TER and the rest of the data directory, the best of 20 runs
//
// SQLite has no iCalendar to compare with, so each prints a plain line
// "time <workload> <seconds> s (<microseconds> us per appointment)" and no ratio.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "bench/bench_support.h"
#include "planner/cli/planner_commands.h"
#include "planner/ical/ical_calendar.h"
#include "planner/reminders/reminder_schedule.h"
#include "tests/planner/calendar/test_calendar.h"

namespace {

constexpr int kAppointments = 100000;
constexpr int kAreas = 20;
constexpr int kDays = 5 * 365 + 1;
constexpr JulianDay kFirstDay = 2461042;  // 1 January 2026

// Appointments on a grid of free places: each (area, day, hour) at most once.
std::vector<Appointment> MakeAppointments() {
  std::mt19937 random(23);
  std::vector<Appointment> appointments;
  for (int i = 0; i < kAppointments; ++i) {
    const int place = static_cast<int>((static_cast<long long>(i) * 7919) % (kAreas * kDays * 10));
    Appointment appointment;
    AppointmentRecord& record = appointment.record;
    record.area_id = static_cast<std::int16_t>(place % kAreas + 1);
    record.department_id = static_cast<std::int16_t>(record.area_id % 2 + 1);
    record.date = kFirstDay + place / kAreas % kDays;
    record.start_time = i % 16 == 0 ? kNoTime : static_cast<std::int16_t>((8 + place / (kAreas * kDays)) * 60);
    record.duration = static_cast<std::int16_t>(5 * (1 + random() % 12));
    record.text = "Termin " + std::to_string(i) + " mit etwas Text";
    appointments.push_back(appointment);
  }
  return appointments;
}

void WriteOrganisation(const std::string& directory, DepartmentCollection* departments, AreaCollection* areas) {
  for (int number = 1; number <= 2; ++number) {
    auto department = std::make_unique<Department>();
    department->number = static_cast<std::int16_t>(number);
    department->name = "Abteilung " + std::to_string(number);
    departments->Insert(std::move(department));
  }
  for (int number = 1; number <= kAreas; ++number) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->name = "Bereich " + std::to_string(number);
    area->department_number = static_cast<std::int16_t>(number % 2 + 1);
    areas->Insert(std::move(area));
  }
  std::ofstream(directory + "PLAN.ABT", std::ios::binary) << EncodeDepartments(*departments);
  std::ofstream(directory + "PLAN.BER", std::ios::binary) << EncodeAreas(*areas);
  std::ofstream(directory + "G_KAL.GK3", std::ios::binary) << EncodeCalendarFile(GermanImage());
}

int Run(const std::vector<std::string>& words, const std::string& directory) {
  CommandEnvironment environment;
  environment.data_directory = directory;
  environment.today = kFirstDay;
  environment.now = LocalInstant(kFirstDay, 9 * 60);  // the morning of the first day
  std::ostringstream out, err;
  const int code = RunPlannerCommand(words, environment, out, err);
  if (code != 0) std::fprintf(stderr, "%s", err.str().c_str());
  return code;
}

void PrintTime(const char* workload, double seconds) {
  std::printf("time %s %.3f s (%.2f us per appointment)\n", workload, seconds, seconds * 1e6 / kAppointments);
}

}  // namespace

int main() {
  bench::WarnIfNotOptimised();
  const std::filesystem::path root = bench::WorkDirectory("korvadex_ical_bench");
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const std::string directory = root.string() + "/";
  DepartmentCollection departments;
  AreaCollection areas;
  WriteOrganisation(directory, &departments, &areas);
  const std::unique_ptr<HolidayCalendar> calendar = MakeCalendar();
  const std::string source = directory + "quelle.ics";
  std::ofstream(source, std::ios::binary) << WriteICalendar(MakeAppointments(), departments, areas, *calendar, 0);

  const std::vector<std::string> import = {"import", "--ical", source, "--bereich", "Bereich 1"};
  PrintTime("import", bench::Seconds([&] { bench::Require(Run(import, directory) == 0, "import"); }));
  const std::vector<std::string> export_words = {"export", "--ical", directory + "ziel.ics"};
  PrintTime("export", bench::Seconds([&] { bench::Require(Run(export_words, directory) == 0, "export"); }));
  const std::vector<std::string> next = {"naechste", "--anzahl", "3"};
  PrintTime("naechste", bench::BestOf(20, [&] { bench::Require(Run(next, directory) == 0, "naechste"); }));
  std::filesystem::remove_all(root);
  return 0;
}
