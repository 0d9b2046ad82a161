// Index files against SQLite on the same work, in the same run.
//
// Workloads, each for 10^4, 10^5 and 10^6 keys of 10 bytes, in random and in ascending order:
//   insert  insert every key (with its record number) into an empty index, then flush to disk
//   seek    SeekKey for every key, in the order they were inserted
//   scan    seek the first entry and step forward over the whole index
//   remove  remove every key, in the order they were inserted, then flush to disk
// Beside the seek, the memory's limit on this machine: a pointer chase through as many bytes as
// the index file has, one cache line a step in random order, gives the time of one page touch
// that misses the processor's caches; a seek touches one page per level of the tree.
// SQLite does the same on a file-backed table (key BLOB, record INTEGER) with an index on
// (key, record): one transaction per workload, synchronous=OFF, default cache. Every workload
// prints our time, SQLite's, and a line "ratio <workload> <ours/sqlite>".
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "planner/storage/index_file.h"
#include "planner/storage/status.h"
#include "platform/os/system.h"

namespace {

using Keys = std::vector<std::string>;

constexpr int kKeyLength = 10;

using bench::Seconds;

// Stops at a failed step, with the engine's status.
void Require(bool ok, const char* what) { bench::Require(ok, what, storage::StorageStatus()); }

Keys MakeKeys(int count, bool ascending) {
  Keys keys(count, std::string(kKeyLength, '\0'));
  std::mt19937_64 random(count);
  for (int i = 0; i < count; ++i) {
    if (ascending) {
      for (int b = 0; b < 4; ++b) keys[i][kKeyLength - 1 - b] = static_cast<char>(i >> (8 * b));
    } else {
      const std::uint64_t high = random(), low = random();
      for (int b = 0; b < 8; ++b) keys[i][b] = static_cast<char>(high >> (8 * b));
      for (int b = 0; b < 2; ++b) keys[i][8 + b] = static_cast<char>(low >> (8 * b));
    }
  }
  return keys;
}

struct Times {
  double insert = 0, seek = 0, scan = 0, remove = 0;
  double chase_step = 0;  // seconds per step of the pointer chase
  int depth = 0;          // levels of the tree
};

// Seconds per step of a chase through `bytes` of memory: every cache line points to the next in
// one random cycle through all of them (Sattolo's shuffle), so each step waits for the one before.
// The best of three chases, as other work on the machine shares its caches.
double PointerChaseStep(std::size_t bytes) {
  struct alignas(64) Line {
    std::size_t next;
  };
  std::vector<Line> lines(std::max<std::size_t>(bytes / sizeof(Line), 2));
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].next = i;
  std::mt19937_64 random(lines.size());
  for (std::size_t i = lines.size() - 1; i > 0; --i) {
    std::swap(lines[i].next, lines[std::uniform_int_distribution<std::size_t>(0, i - 1)(random)].next);
  }
  constexpr std::size_t kSteps = 4'000'000;
  std::size_t at = 0;
  const double seconds = bench::BestOf(3, [&] {
    for (std::size_t step = 0; step < kSteps; ++step) at = lines[at].next;
  });
  Require(at < lines.size(), "pointer chase");  // keeps the chase from being optimised away
  return seconds / kSteps;
}

Times RunOurs(const Keys& keys, const std::string& path) {
  Times times;
  storage::IndexFile index;
  times.insert = Seconds([&] {
    Require(index.Create(path, kKeyLength, true) == storage::kOk, "Create");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      Require(index.InsertKey(static_cast<std::int32_t>(i + 1), keys[i]) == storage::kOk, "InsertKey");
    }
    Require(index.Close() == storage::kOk, "Close");
  });
  Require(index.Open(path, kKeyLength, true) == storage::kOk, "Open");
  times.seek = Seconds([&] {
    std::int32_t record = 0;
    std::string key;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      key = keys[i];
      Require(index.SeekKey(&record, &key) == storage::kOk && record == static_cast<std::int32_t>(i + 1), "SeekKey");
    }
  });
  times.scan = Seconds([&] {
    std::int32_t record = 0;
    std::string key;  // empty: the first entry
    std::size_t count = 0;
    for (index.SeekKey(&record, &key); storage::NoError() && storage::ResultOk(); index.StepForward(&record, &key)) {
      ++count;
    }
    Require(count == keys.size(), "scan");
  });
  Require(index.CheckIntegrity(nullptr, &times.depth).empty(), "CheckIntegrity");
  const auto index_bytes = static_cast<std::size_t>(index.Pages().RecordSlots()) * index.Pages().RecordLength();
  times.remove = Seconds([&] {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::int32_t record = static_cast<std::int32_t>(i + 1);
      Require(index.RemoveKey(&record, keys[i]) == storage::kOk && storage::ResultOk(), "RemoveKey");
    }
    Require(index.Close() == storage::kOk, "Close");
  });
  times.chase_step = PointerChaseStep(index_bytes);  // last: it pushes the index out of the caches
  return times;
}

class Sqlite {
 public:
  explicit Sqlite(const std::string& path) {
    Require(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "sqlite3_open");
    Execute("PRAGMA synchronous=OFF");
    Execute("CREATE TABLE entries(key BLOB, record INTEGER)");
    Execute("CREATE INDEX entries_key ON entries(key, record)");
  }
  ~Sqlite() { sqlite3_close(db_); }

  void Execute(const char* sql) { Require(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

  // Runs `sql` once per key with the key and its record number bound; `rows` checks each result.
  void ForEachKey(const Keys& keys, const char* sql, bool expect_row) {
    sqlite3_stmt* statement = nullptr;
    Require(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      sqlite3_bind_blob(statement, 1, keys[i].data(), kKeyLength, SQLITE_STATIC);
      sqlite3_bind_int(statement, 2, static_cast<int>(i + 1));
      const int step = sqlite3_step(statement);
      Require(expect_row ? step == SQLITE_ROW && sqlite3_column_int(statement, 0) == static_cast<int>(i + 1)
                         : step == SQLITE_DONE,
              sql);
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
  }

  std::size_t Scan() {
    sqlite3_stmt* statement = nullptr;
    Require(sqlite3_prepare_v2(db_, "SELECT key, record FROM entries ORDER BY key, record", -1, &statement, nullptr) ==
                SQLITE_OK,
            "scan");
    std::size_t count = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (sqlite3_column_bytes(statement, 0) == kKeyLength && sqlite3_column_int(statement, 1) > 0) ++count;
    }
    sqlite3_finalize(statement);
    return count;
  }

 private:
  sqlite3* db_ = nullptr;
};

Times RunSqlite(const Keys& keys, const std::string& path) {
  Times times;
  Sqlite db(path);
  auto in_transaction = [&](const std::function<void()>& work) {
    return Seconds([&] {
      db.Execute("BEGIN");
      work();
      db.Execute("COMMIT");
    });
  };
  times.insert = in_transaction([&] { db.ForEachKey(keys, "INSERT INTO entries VALUES (?1, ?2)", false); });
  times.seek = in_transaction(
      [&] { db.ForEachKey(keys, "SELECT record FROM entries WHERE key >= ?1 ORDER BY key, record LIMIT 1", true); });
  times.scan = in_transaction([&] { Require(db.Scan() == keys.size(), "scan"); });
  times.remove =
      in_transaction([&] { db.ForEachKey(keys, "DELETE FROM entries WHERE key = ?1 AND record = ?2", false); });
  return times;
}

void Report(const std::string& workload, double ours, double sqlite, std::size_t count) {
  std::printf("%-24s ours %8.3f s (%6.0f ns/key)   sqlite %8.3f s (%6.0f ns/key)\n", workload.c_str(), ours,
              ours * 1e9 / count, sqlite, sqlite * 1e9 / count);
  bench::PrintRatio(workload, ours, sqlite);
}

}  // namespace

int main(int argc, char** argv) {
  os::KeepFreedMemory();  // as the planner does
  // An argument names the one key count to run, e.g. 100000; without one all run.
  const std::vector<int> counts =
      argc > 1 ? std::vector<int>{std::atoi(argv[1])} : std::vector<int>{10000, 100000, 1000000};
  bench::WarnIfNotOptimised();
  std::printf("storage engine against SQLite %s: page cache %d pages of %d bytes, SQLite default cache\n",
              sqlite3_libversion(), storage::kPageCacheSlots, storage::IndexRecordLength(kKeyLength));
  Require(storage::InitPageCache() == storage::kOk, "InitPageCache");
  const std::filesystem::path dir = bench::WorkDirectory("korvadex_bench_storage");
  std::filesystem::create_directories(dir);
  for (int count : counts) {
    for (bool ascending : {false, true}) {
      const Keys keys = MakeKeys(count, ascending);
      const std::string suffix = std::string(ascending ? "/ascending/" : "/random/") + std::to_string(count);
      std::filesystem::remove(dir / "bench.idx");
      std::filesystem::remove(dir / "bench.db");
      const Times ours = RunOurs(keys, (dir / "bench.idx").string());
      const Times sqlite = RunSqlite(keys, (dir / "bench.db").string());
      Report("insert" + suffix, ours.insert, sqlite.insert, keys.size());
      Report("seek" + suffix, ours.seek, sqlite.seek, keys.size());
      const double limit = ours.depth * ours.chase_step;
      std::printf("%-24s %d levels x %.0f ns (pointer chase) = %.0f ns a seek; ours %.0f ns, %.2f x the limit\n",
                  ("limit" + suffix).c_str(), ours.depth, ours.chase_step * 1e9, limit * 1e9,
                  ours.seek * 1e9 / keys.size(), ours.seek / keys.size() / limit);
      Report("scan" + suffix, ours.scan, sqlite.scan, keys.size());
      Report("remove" + suffix, ours.remove, sqlite.remove, keys.size());
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
