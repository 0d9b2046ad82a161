// The appointment file against SQLite on the work users feel, in the same run.
//
// Appointments: 10^4, 10^5 and 10^6, spread over 20 areas (2 departments) and 5 years, stored in random
// order; no two of an area overlap, one in sixteen has no time.
//
// Workloads:
//   store        every appointment one by one through StoreAppointment (conflict check
//                included); SQLite: per appointment one transaction with the overlap test as a
//                query and the insert
//   rebuild      RebuildIndexes; SQLite: REINDEX
//   day          QueryByDate for 200 single days; SQLite: the same rows by the date index
//   month        QueryByDate for 20 months
//   area         QueryByArea for all appointments of each of 5 areas
//   search       CollectMatches for the pattern "t#0^7" (case ignored); SQLite: LIKE '%t%0_7%'
//   overview     the views' day overview: DayGrid::Fill of 20 areas and every cell read (as
//                drawn) for 200 single days; SQLite: the day's timed rows by the date index,
//                painted into the same rows
//   monthlist    the views' month list: PeriodOf and FillList over all areas for 20 months;
//                SQLite: the month's rows by the date index
//   weekstep     the views' week list stepped 52 times with NextPeriod and FillList; SQLite: the
//                week's rows
//   textsearch   the views' search list: FillSearchList for "^aum#1^" (case ignored), half of
//                all appointments; SQLite: LIKE '%aum%1_%' in the list's order
//   pack         PackAppointmentFile after deleting every third appointment; SQLite: VACUUM
//                with synchronous=FULL, as packing waits until the new file is on the disk.
//                Beside it, the floor of a pack that leaves a whole PLAN.TER at any moment: its
//                file work alone, without building anything (PackFloor), as a share of VACUUM
//                and against ours
// SQLite works on a file with one table and the three indexes of the appointment file,
// synchronous=OFF (but for the pack), default cache; rebuild and the queries are the best of five
// runs; query results are copied into memory on both sides. Every
// workload prints both times and a line "ratio <workload> <ours/sqlite>".
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/prompter.h"
#include "planner/appointments/text_search.h"
#include "planner/storage/index_file.h"
#include "planner/storage/status.h"
#include "planner/store/file_store.h"
#include "planner/views/appointment_lists.h"
#include "planner/views/day_grid.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

namespace {

constexpr int kAreas = 20;
constexpr int kDays = 5 * 365 + 1;
constexpr JulianDay kFirstDay = 2461042;  // 1 January 2026
constexpr int kDayQueries = 200;
constexpr int kMonthQueries = 20;
constexpr int kAreaQueries = 5;
constexpr int kWeekSteps = 52;
constexpr char kViewPattern[] = "^aum#1^";
constexpr char kViewLike[] = "%aum%1_%";

using bench::Seconds;

// The workloads that change nothing are timed as the best of five runs (their row counts add up
// over the runs, on both sides alike).
double BestOf(const std::function<void()>& work) { return bench::BestOf(5, work); }

// Stops at a failed step, with the engine's status.
void Require(bool ok, const char* what) { bench::Require(ok, what, storage::StorageStatus()); }

// Answers every question with yes (the packing question) and fails loudly on a file error.
class BenchPrompter : public Prompter {
 public:
  int MessageBox(std::string_view, int) override { return kCmYes; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
  int FileError(int status, std::string_view name) override {
    std::fprintf(stderr, "bench_appointments: file error %d on %.*s\n", status, static_cast<int>(name.size()),
                 name.data());
    std::exit(1);
  }
};

// Appointment i: area i % 20, a day of the five years, and an hour of the day that no other
// appointment of that area and day has.
std::vector<AppointmentRecord> MakeAppointments(int count) {
  std::vector<AppointmentRecord> records(count);
  for (int i = 0; i < count; ++i) {
    AppointmentRecord& r = records[i];
    r.area_id = static_cast<std::int16_t>(i % kAreas);
    r.department_id = static_cast<std::int16_t>(r.area_id % 2);
    r.date = kFirstDay + (i / kAreas) % kDays;
    const int hour = i / (kAreas * kDays);
    r.start_time = static_cast<std::int16_t>(i % 16 == 15 ? kNoTime : 420 + 60 * hour);
    r.duration = static_cast<std::int16_t>(30 + 5 * (i % 7));
    r.text = "Termin " + std::to_string(i) + " Raum " + std::to_string(r.area_id);
  }
  std::shuffle(records.begin(), records.end(), std::mt19937(count));
  return records;
}

struct Times {
  double store = 0, rebuild = 0, day = 0, month = 0, area = 0, search = 0, pack = 0, pack_floor = 0;
  double overview = 0, month_list = 0, week_step = 0, text_search = 0;
  std::size_t day_rows = 0, month_rows = 0, area_rows = 0, search_rows = 0;
  std::size_t painted = 0, list_rows = 0, week_rows = 0, text_rows = 0;
};

// The areas 0 to 19 of the appointments, each with its own symbol.
AreaCollection BenchAreas() {
  AreaCollection areas;
  for (int number = 0; number < kAreas; ++number) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->symbol = static_cast<char>('A' + number);
    areas.Insert(std::move(area));
  }
  return areas;
}

// A calendar with German names and Saturday and Sunday as weekend, for the list periods.
HolidayCalendar BenchCalendar() {
  CalendarFileImage image;
  image.header = MakeCalendarHeader('G', 0, Weekend{});
  image.weekday_names = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  image.month_names = {"Januar", "Februar", "Maerz",     "April",   "Mai",      "Juni",
                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  return HolidayCalendar(std::move(image), "G_KAL.GK3");
}

// Reads every cell of the day overview's rows, as drawing them does; the occupied ones.
std::size_t PaintedCells(const DayGrid& grid) {
  std::size_t painted = 0;
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int slot = 0; slot < kSlotsPerDay; ++slot) painted += grid.At(row, slot) != ' ';
  }
  return painted;
}

// The views' workloads on the file `appointments`, through the store the screens use.
void RunOurViews(AppointmentFile& appointments, Times* times) {
  AreaCollection areas = BenchAreas();
  DepartmentCollection departments;
  FileStore file(appointments, departments, areas);
  const HolidayCalendar calendar = BenchCalendar();
  times->overview = BestOf([&] {
    for (int i = 0; i < kDayQueries; ++i) {
      DayGrid grid(areas);
      Require(grid.Fill(file, kFirstDay + i * (kDays / kDayQueries)), "DayGrid::Fill");
      times->painted += PaintedCells(grid);
    }
  });
  times->month_list = BestOf([&] {
    for (int i = 0; i < kMonthQueries; ++i) {
      AppointmentSet set;
      const auto period = PeriodOf(calendar, kFirstDay + i * 91, kPeriodMonth);
      Require(period && FillList(file, &set, kGroupAll, 0, *period), "FillList");
      times->list_rows += set.Count();
    }
  });
  times->week_step = BestOf([&] {
    AppointmentSet set;
    set.period_kind = kPeriodWeek;
    const auto first = PeriodOf(calendar, kFirstDay, kPeriodWeek);
    Require(first && FillList(file, &set, kGroupAll, 0, *first), "FillList");
    for (int step = 0; step < kWeekSteps; ++step) {
      const auto period = NextPeriod(calendar, set, true);
      Require(period && FillList(file, &set, kGroupAll, 0, *period), "FillList");
      times->week_rows += set.Count();
    }
  });
  times->text_search = BestOf([&] {
    AppointmentSet set;
    Require(FillSearchList(file, kViewPattern, true, &set), "FillSearchList");
    times->text_rows = set.Count();
  });
}

// The sizes in bytes of the appointment file and its three indexes.
struct FileSizes {
  std::uintmax_t data = 0;
  std::array<std::uintmax_t, 3> indexes{};
};

FileSizes SizesOf(const std::string& directory) {
  FileSizes sizes;
  sizes.data = std::filesystem::file_size(directory + "PLAN.TER");
  const char* const names[] = {"PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"};
  for (int which = 0; which < 3; ++which) sizes.indexes[which] = std::filesystem::file_size(directory + names[which]);
  return sizes;
}

constexpr int kFloorRun = 1024 * kAppointmentRecordLength;  // bytes of a run, as packing copies

// Calls `visit` with the offset and the length of each run of the first `size` bytes.
void ForEachRun(std::uintmax_t size, const std::function<void(std::int64_t at, int count)>& visit) {
  for (std::uintmax_t at = 0; at < size; at += kFloorRun) {
    visit(static_cast<std::int64_t>(at), static_cast<int>(std::min<std::uintmax_t>(kFloorRun, size - at)));
  }
}

// Writes `size` bytes to the new or emptied file at `path`, in runs; synced when asked.
void WriteFileOfSize(const std::string& path, std::uintmax_t size, bool sync) {
  const std::vector<std::uint8_t> run(kFloorRun, ' ');
  os::BlockFile file;
  Require(file.Create(path, 1) == os::kOk, "floor: create");
  ForEachRun(size, [&](std::int64_t at, int count) {
    Require(file.WriteBlocksAt(at, count, run.data()) == os::kOk, "floor: write");
  });
  Require((!sync || file.Sync() == os::kOk) && file.Close() == os::kOk, "floor: close");
}

// Seconds of the file work alone of a pack from files of the sizes `before` to `after` that
// leaves a whole data file at any moment, one step after the other: the old data file read
// through and the copy written beside it in the pack's runs, the three old indexes emptied (which
// frees their blocks) and written anew, the copy synced and renamed over the old data file (which
// frees its blocks), and the directory synced. The old files are made and synced first, untimed,
// as files long on the disk.
double PackFloor(const std::string& directory, const FileSizes& before, const FileSizes& after) {
  const std::string old_path = directory + "FLOOR.TER", new_path = directory + "FLOOR.NEW";
  const auto index_path = [&](int which) { return directory + "FLOOR" + std::to_string(which) + ".IDX"; };
  WriteFileOfSize(old_path, before.data, true);
  for (int which = 0; which < 3; ++which) WriteFileOfSize(index_path(which), before.indexes[which], true);
  std::vector<std::uint8_t> run(kFloorRun);
  const double seconds = Seconds([&] {
    {
      os::BlockFile old_file, copy;
      Require(old_file.Open(old_path, 1, true) == os::kOk && copy.Create(new_path, 1) == os::kOk, "floor: open");
      ForEachRun(before.data, [&](std::int64_t at, int count) {
        Require(old_file.ReadBlocksAt(at, count, run.data()) == os::kOk, "floor: read");
        const auto kept = std::min<std::int64_t>(count, static_cast<std::int64_t>(after.data) - at);
        if (kept > 0) {
          Require(copy.WriteBlocksAt(at, static_cast<int>(kept), run.data()) == os::kOk, "floor: write");
        }
      });
      Require(copy.Close() == os::kOk, "floor: close");
    }
    for (int which = 0; which < 3; ++which) WriteFileOfSize(index_path(which), after.indexes[which], false);
    Require(os::SyncFile(new_path) == os::kOk && os::ReplaceFile(new_path, old_path) == os::kOk &&
                os::SyncDirectory(directory) == os::kOk,
            "floor: replace");
  });
  for (const std::string& path : {old_path, index_path(0), index_path(1), index_path(2)}) {
    Require(os::EraseFile(path) == os::kOk, "floor: erase");
  }
  return seconds;
}

Times RunOurs(const std::vector<AppointmentRecord>& records, const std::string& directory) {
  Times times;
  auto file = OpenAppointmentFile(directory);
  Require(file != nullptr, "OpenAppointmentFile");
  file->SetConflictDialog([](Appointment*, int) { return false; });
  times.store = Seconds([&] {
    for (const AppointmentRecord& record : records) {
      Appointment appointment;
      appointment.record = record;
      Require(file->StoreAppointment(&appointment), "StoreAppointment");
    }
  });
  times.rebuild = BestOf([&] { Require(file->RebuildIndexes(), "RebuildIndexes"); });
  times.day = BestOf([&] {
    for (int i = 0; i < kDayQueries; ++i) {
      AppointmentSet set;
      Require(file->QueryByDate(&set, kFirstDay + i * (kDays / kDayQueries), kFirstDay + i * (kDays / kDayQueries)),
              "QueryByDate");
      times.day_rows += set.Count();
    }
  });
  times.month = BestOf([&] {
    for (int i = 0; i < kMonthQueries; ++i) {
      AppointmentSet set;
      Require(file->QueryByDate(&set, kFirstDay + i * 91, kFirstDay + i * 91 + 30), "QueryByDate");
      times.month_rows += set.Count();
    }
  });
  times.area = BestOf([&] {
    for (int area = 0; area < kAreaQueries; ++area) {
      AppointmentSet set;
      Require(file->QueryByArea(&set, area, 0, 2147483647), "QueryByArea");
      times.area_rows += set.Count();
    }
  });
  times.search = BestOf([&] {
    AppointmentSet set;
    Require(CollectMatches(*file, CompilePattern("t#0^7", true), true, &set), "CollectMatches");
    times.search_rows = set.Count();
  });
  RunOurViews(*file, &times);
  for (std::int32_t number = 1; number <= static_cast<std::int32_t>(records.size()); number += 3) {
    Appointment gone;
    gone.record_number = number;
    gone.delete_on_store = true;
    Require(file->StoreAppointment(&gone), "delete");
  }
  const FileSizes before = SizesOf(directory);
  times.pack = Seconds([&] { PackAppointmentFile(*file, [] {}); });
  Require(file->Data().FreeCount() == 0, "pack");
  times.pack_floor = PackFloor(directory, before, SizesOf(directory));
  Require(file->Close(false), "Close");
  return times;
}

class Sqlite {
 public:
  explicit Sqlite(const std::string& path) {
    Require(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "sqlite3_open");
    Execute("PRAGMA synchronous=OFF");
    Execute(
        "CREATE TABLE appointments(id INTEGER PRIMARY KEY, department INTEGER, area INTEGER, text TEXT, "
        "date INTEGER, start INTEGER, duration INTEGER, recurrence BLOB)");
    Execute("CREATE INDEX by_date ON appointments(date, start, department, area)");
    Execute("CREATE INDEX by_department ON appointments(department, date, start, area)");
    Execute("CREATE INDEX by_area ON appointments(area, date, start, department)");
  }
  ~Sqlite() {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  void Execute(const char* sql) { Require(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Require(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
    statements_.push_back(statement);
    return statement;
  }
  // Steps `statement` to its end, copying every row (the columns of an appointment) into memory.
  static std::size_t CopyRows(sqlite3_stmt* statement) {
    std::vector<Appointment> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      Appointment a;
      a.record_number = sqlite3_column_int(statement, 0);
      a.record.department_id = static_cast<std::int16_t>(sqlite3_column_int(statement, 1));
      a.record.area_id = static_cast<std::int16_t>(sqlite3_column_int(statement, 2));
      a.record.text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
      a.record.date = sqlite3_column_int(statement, 4);
      a.record.start_time = static_cast<std::int16_t>(sqlite3_column_int(statement, 5));
      a.record.duration = static_cast<std::int16_t>(sqlite3_column_int(statement, 6));
      rows.push_back(std::move(a));
    }
    sqlite3_reset(statement);
    return rows.size();
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

#define COLUMNS "id, department, area, text, date, start, duration "

// The views' workloads in SQLite: the same rows, by the date index (`by_date`).
void RunSqliteViews(Sqlite& db, sqlite3_stmt* by_date, Times* times) {
  sqlite3_stmt* day = db.Prepare("SELECT area, start, duration FROM appointments WHERE date = ?1 AND start <> -1");
  times->overview = BestOf([&] {
    for (int i = 0; i < kDayQueries; ++i) {
      std::vector<std::array<char, kSlotsPerDay>> rows(kAreas);
      for (auto& row : rows) row.fill(' ');
      sqlite3_bind_int(day, 1, kFirstDay + i * (kDays / kDayQueries));
      while (sqlite3_step(day) == SQLITE_ROW) {
        const int area = sqlite3_column_int(day, 0);
        // As the day overview does: slots within the day only (at 10^6 starts lie beyond it).
        const int start = sqlite3_column_int(day, 1) / kSlotMinutes;
        const int first = std::clamp(start, 0, kSlotsPerDay);
        const int end = std::clamp(start + sqlite3_column_int(day, 2) / kSlotMinutes, first, kSlotsPerDay);
        std::fill(rows[area].begin() + first, rows[area].begin() + end, static_cast<char>('A' + area));
      }
      sqlite3_reset(day);
      for (const auto& row : rows)
        times->painted += std::count_if(row.begin(), row.end(), [](char c) { return c != ' '; });
    }
  });
  const HolidayCalendar calendar = BenchCalendar();
  times->month_list = BestOf([&] {
    for (int i = 0; i < kMonthQueries; ++i) {
      const auto period = PeriodOf(calendar, kFirstDay + i * 91, kPeriodMonth);
      sqlite3_bind_int(by_date, 1, period->first);
      sqlite3_bind_int(by_date, 2, period->last);
      times->list_rows += Sqlite::CopyRows(by_date);
    }
  });
  times->week_step = BestOf([&] {
    const JulianDay monday = PeriodOf(calendar, kFirstDay, kPeriodWeek)->first;
    for (int step = 1; step <= kWeekSteps; ++step) {
      sqlite3_bind_int(by_date, 1, monday + 7 * step);
      sqlite3_bind_int(by_date, 2, monday + 7 * step + 6);
      times->week_rows += Sqlite::CopyRows(by_date);
    }
  });
  // The search list is sorted like every list.
  sqlite3_stmt* search =
      db.Prepare("SELECT " COLUMNS "FROM appointments WHERE text LIKE ?1 ORDER BY date, start = -1, start, text");
  sqlite3_bind_text(search, 1, kViewLike, -1, SQLITE_STATIC);
  times->text_search = BestOf([&] { times->text_rows = Sqlite::CopyRows(search); });
}

Times RunSqlite(const std::vector<AppointmentRecord>& records, const std::string& path) {
  Times times;
  Sqlite db(path);
  sqlite3_stmt* overlap = db.Prepare(
      "SELECT 1 FROM appointments WHERE area = ?1 AND date = ?2 AND start <> -1 AND start < ?3 + ?4 "
      "AND start + duration > ?3 LIMIT 1");
  sqlite3_stmt* insert = db.Prepare(
      "INSERT INTO appointments(department, area, text, date, start, duration, recurrence) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, zeroblob(17))");
  times.store = Seconds([&] {
    for (const AppointmentRecord& r : records) {
      db.Execute("BEGIN");
      if (r.start_time != kNoTime) {
        sqlite3_bind_int(overlap, 1, r.area_id);
        sqlite3_bind_int(overlap, 2, r.date);
        sqlite3_bind_int(overlap, 3, r.start_time);
        sqlite3_bind_int(overlap, 4, r.duration);
        Require(sqlite3_step(overlap) == SQLITE_DONE, "overlap");
        sqlite3_reset(overlap);
      }
      sqlite3_bind_int(insert, 1, r.department_id);
      sqlite3_bind_int(insert, 2, r.area_id);
      sqlite3_bind_text(insert, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 4, r.date);
      sqlite3_bind_int(insert, 5, r.start_time);
      sqlite3_bind_int(insert, 6, r.duration);
      Require(sqlite3_step(insert) == SQLITE_DONE, "insert");
      sqlite3_reset(insert);
      db.Execute("COMMIT");
    }
  });
  times.rebuild = BestOf([&] { db.Execute("REINDEX appointments"); });
  // Unsigned start order (no time last), as in the index keys.
  sqlite3_stmt* by_date = db.Prepare("SELECT " COLUMNS
                                     "FROM appointments WHERE date BETWEEN ?1 AND ?2 ORDER BY date, start = -1, "
                                     "start, department, area");
  times.day = BestOf([&] {
    for (int i = 0; i < kDayQueries; ++i) {
      sqlite3_bind_int(by_date, 1, kFirstDay + i * (kDays / kDayQueries));
      sqlite3_bind_int(by_date, 2, kFirstDay + i * (kDays / kDayQueries));
      times.day_rows += Sqlite::CopyRows(by_date);
    }
  });
  times.month = BestOf([&] {
    for (int i = 0; i < kMonthQueries; ++i) {
      sqlite3_bind_int(by_date, 1, kFirstDay + i * 91);
      sqlite3_bind_int(by_date, 2, kFirstDay + i * 91 + 30);
      times.month_rows += Sqlite::CopyRows(by_date);
    }
  });
  sqlite3_stmt* by_area =
      db.Prepare("SELECT " COLUMNS "FROM appointments WHERE area = ?1 ORDER BY area, date, start = -1, start");
  times.area = BestOf([&] {
    for (int area = 0; area < kAreaQueries; ++area) {
      sqlite3_bind_int(by_area, 1, area);
      times.area_rows += Sqlite::CopyRows(by_area);
    }
  });
  sqlite3_stmt* search = db.Prepare("SELECT " COLUMNS "FROM appointments WHERE text LIKE '%t%0_7%'");
  times.search = BestOf([&] { times.search_rows = Sqlite::CopyRows(search); });
  RunSqliteViews(db, by_date, &times);
  db.Execute("DELETE FROM appointments WHERE id % 3 = 1");
  db.Execute("PRAGMA synchronous=FULL");
  times.pack = Seconds([&] { db.Execute("VACUUM"); });
  return times;
}

void Report(const std::string& workload, double ours, double sqlite) {
  std::printf("%-16s ours %9.4f s   sqlite %9.4f s\n", workload.c_str(), ours, sqlite);
  bench::PrintRatio(workload, ours, sqlite);
}

}  // namespace

int main(int argc, char** argv) {
  os::KeepFreedMemory();  // as the planner does
  // An argument names the one count to run, e.g. 10000; without one all run.
  const std::vector<int> counts =
      argc > 1 ? std::vector<int>{std::atoi(argv[1])} : std::vector<int>{10000, 100000, 1000000};
  bench::WarnIfNotOptimised();
  std::printf("appointment file against SQLite %s\n", sqlite3_libversion());
  BenchPrompter prompter;
  ScopedPrompter scoped(&prompter);
  Require(storage::InitPageCache() == storage::kOk, "InitPageCache");
  const std::filesystem::path dir = bench::WorkDirectory("korvadex_bench_appointments");
  for (int count : counts) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<AppointmentRecord> records = MakeAppointments(count);
    const Times ours = RunOurs(records, dir.string() + "/");
    const Times sqlite = RunSqlite(records, (dir / "bench.db").string());
    Require(ours.day_rows == sqlite.day_rows && ours.month_rows == sqlite.month_rows &&
                ours.area_rows == sqlite.area_rows && ours.search_rows == sqlite.search_rows &&
                ours.painted == sqlite.painted && ours.list_rows == sqlite.list_rows &&
                ours.week_rows == sqlite.week_rows && ours.text_rows == sqlite.text_rows,
            "the same rows on both sides");
    const std::string suffix =
        std::string("/").append(std::to_string(count));  // "/" + temp: a false -Wrestrict of g++ 12
    Report("store" + suffix, ours.store, sqlite.store);
    Report("rebuild" + suffix, ours.rebuild, sqlite.rebuild);
    Report("day" + suffix, ours.day, sqlite.day);
    Report("month" + suffix, ours.month, sqlite.month);
    Report("area" + suffix, ours.area, sqlite.area);
    Report("search" + suffix, ours.search, sqlite.search);
    Report("overview" + suffix, ours.overview, sqlite.overview);
    Report("monthlist" + suffix, ours.month_list, sqlite.month_list);
    Report("weekstep" + suffix, ours.week_step, sqlite.week_step);
    Report("textsearch" + suffix, ours.text_search, sqlite.text_search);
    Report("pack" + suffix, ours.pack, sqlite.pack);
    std::printf("%-16s the file work alone %.4f s = %.2f of VACUUM; ours %.2f x it\n", ("floor" + suffix).c_str(),
                ours.pack_floor, ours.pack_floor / sqlite.pack, ours.pack / ours.pack_floor);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
