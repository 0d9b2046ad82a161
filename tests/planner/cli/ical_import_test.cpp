// export and import on data directories: the round trip, conflicts, a malformed file, the lock.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "planner/appointments/import_journal.h"
#include "planner/cli/ical_import.h"
#include "planner/cli/planner_data.h"
#include "planner/store/file_store.h"
#include "platform/os/directory_lock.h"
#include "platform/os/file.h"
#include "tests/planner/cli/planner_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// The stored appointments of a directory as "date start duration department area text", sorted.
std::vector<std::string> StoredAppointments(const PlannerDirectory& directory) {
  std::vector<Appointment> appointments;
  // Reads the data file directly, without opening the set and its indexes, so the result shows
  // what is really in PLAN.TER.
  EXPECT_EQ(ReadLiveAppointments(directory.Directory() + "PLAN.TER", &appointments), os::kOk);
  std::vector<std::string> lines;
  for (const Appointment& appointment : appointments) {
    const AppointmentRecord& r = appointment.record;
    lines.push_back(std::to_string(r.date) + " " + std::to_string(r.start_time) + " " + std::to_string(r.duration) +
                    " " + std::to_string(r.department_id) + " " + std::to_string(r.area_id) + " " + r.text);
  }
  // The order is that of text, not of numbers: a start of 1080 comes before 420. That is enough
  // for comparing two lists sorted the same way.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Only the opening lines; each test adds its events and the closing END:VCALENDAR.
constexpr char kHeader[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";

TEST(ICalendarCommands, ExportThenImportIntoAnEmptyFileGivesTheSameAppointments) {
  PlannerDirectory source;
  source.StoreWeek();
  const std::string path = source.Dir().File("woche.ics");
  const CommandResult exported = source.Run({"export", "--ical", path});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(exported.out + exported.err, "");

  // It has the same departments and areas as the source but no PLAN.TER yet, so the numbers in the
  // compared lines mean the same in both.
  PlannerDirectory target;
  // Beamer is named, yet the comparison below expects each appointment back in its own area: the
  // area carried in the exported file wins over the option.
  const CommandResult imported = target.Run({"import", "--ical", path, "--bereich", "Beamer"});
  EXPECT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.out, "6 Termine aus 6 Ereignissen übernommen.\n");
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(StoredAppointments(target), StoredAppointments(source));
}

TEST(ICalendarCommands, ExportTakesThePeriodAndTheArea) {
  PlannerDirectory directory;
  directory.StoreWeek();
  const CommandResult result =
      directory.Run({"export", "--ical", "-", "--von", "6.1.2026", "--bis", "2026-01-08", "--bereich", "Raum 1"});
  EXPECT_EQ(result.code, 0);
  // Both ends of the period count: the 6th and the 8th are found. "Haushalt" is left out because
  // it is on the 5th, and "Beamer für" because of its area, although it has the same day and time
  // as the second hit.
  EXPECT_NE(result.out.find("SUMMARY:Termin 40017"), std::string::npos);
  EXPECT_NE(result.out.find("SUMMARY:besprechung Personal"), std::string::npos);
  EXPECT_EQ(result.out.find("Haushalt"), std::string::npos);
  EXPECT_EQ(result.out.find("Beamer für"), std::string::npos);
}

TEST(ICalendarCommands, ImportStoresEachEventWholeOrNotAtAll) {
  PlannerDirectory directory;
  directory.StoreWeek();  // Raum 1: Monday 9:00-10:00, Tuesday 10:00-11:30
  // Event a meets Monday's 9:00 appointment. Event b is free. Event c takes 11:30 on three days,
  // and on Tuesday starts exactly when the stored appointment ends, which is no conflict. Event d
  // has only 30 minutes before Tuesday's 10:00 appointment. Event e blocks itself: its first
  // appointment lasts from 12:00 to 13:30, its second starts at 13:00.
  const std::string ics = std::string(kHeader) +
                          "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T093000\r\nDTEND:20260105T100000\r\n"
                          "SUMMARY:Kollision\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260105T103000\r\nDTEND:20260105T110000\r\n"
                          "SUMMARY:Frei\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20260105T113000\r\nDTEND:20260105T120000\r\n"
                          "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Serie\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20260106T093000\r\nDTEND:20260106T103000\r\n"
                          "SUMMARY:Zu lang\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260105T120000\r\nDURATION:PT90M\r\n"
                          "RRULE:FREQ=HOURLY;COUNT=2\r\nSUMMARY:Sich selbst im Weg\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n";
  const std::string path = directory.Dir().Write("neu.ics", ics);
  const std::vector<std::string> before = StoredAppointments(directory);
  const CommandResult result = directory.Run({"import", "--ical", path, "--bereich", "Raum 1", "--von", "5.1.2026"});
  // One refused event is enough for 1, even though others were stored.
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "4 Termine aus 2 Ereignissen übernommen, 3 Ereignisse abgewiesen.\n");
  EXPECT_EQ(result.err,
            "korvadex import: „Kollision“: 5. 1. 2026 09:30: Gewünschter Termin ist belegt\n"
            "korvadex import: „Zu lang“: 6. 1. 2026 09:30: Gewünschte Dauer nicht möglich (max. 30 min.)\n"
            "korvadex import: „Sich selbst im Weg“: 5. 1. 2026 13:00: Gewünschter Termin ist belegt\n");
  std::vector<std::string> expected = before;
  // 630 is 10:30 and 690 is 11:30; then come the duration, department and area. One appointment of
  // b and three of c make the four reported. There is no line with 720: the first appointment of
  // e, which was free by itself, must not stay behind.
  for (const char* added : {"2461046 630 30 1 1 Frei", "2461046 690 30 1 1 Serie", "2461047 690 30 1 1 Serie",
                            "2461048 690 30 1 1 Serie"}) {
    expected.push_back(added);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(StoredAppointments(directory), expected);
}

// Without --von and --bis a series is expanded for a year from today (Monday 5 January 2026).
TEST(ICalendarCommands, ASeriesWithoutEndFillsAYearFromToday) {
  PlannerDirectory directory;
  const std::string path =
      directory.Dir().Write("serie.ics", std::string(kHeader) +
                                             "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20251201T070000\r\n"
                                             "DTEND:20251201T071000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Medizin\r\n"
                                             "END:VEVENT\r\nEND:VCALENDAR\r\n");
  // The series began on 1 December 2025 and has neither COUNT nor UNTIL, so only the period limits
  // it. The days before today are dropped, and 2461046 to 2461410 is 365 days with both ends
  // counted.
  const CommandResult result = directory.Run({"import", "--ical", path, "--bereich", "Herd"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, "365 Termine aus 1 Ereignissen übernommen.\n");
  const std::vector<std::string> stored = StoredAppointments(directory);
  ASSERT_EQ(stored.size(), 365u);
  EXPECT_EQ(stored.front(), "2461046 420 10 2 2 Medizin");
  EXPECT_EQ(stored.back(), "2461410 420 10 2 2 Medizin");  // 4 January 2027
}

TEST(ICalendarCommands, AMalformedFileStoresNothing) {
  // No week is stored here, so PLAN.TER does not exist and its absence afterwards shows that the
  // import did not even create it.
  PlannerDirectory directory;
  const std::string path =
      directory.Dir().Write("kaputt.ics", std::string(kHeader) +
                                              "BEGIN:VEVENT\r\nDTSTART:morgen früh\r\nSUMMARY:x\r\nEND:VEVENT\r\n"
                                              "END:VCALENDAR\r\n");
  const CommandResult result = directory.Run({"import", "--ical", path, "--bereich", "Herd"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  // rfind with position 0 finds the text only at the very start, so this tests the beginning of
  // the message and leaves the detail after it open.
  EXPECT_EQ(result.err.rfind("korvadex import: " + path + ": fehlerhafte iCalendar-Daten: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("nichts übernommen"), std::string::npos);
  EXPECT_FALSE(os::FileExists(directory.Directory() + "PLAN.TER"));

  // Only a file is read: what is missing, a directory, a device or a file of /proc is refused
  // unread, never read until the memory ends.
  for (const std::string& unreadable : {directory.Dir().File("fehlt.ics"), directory.Dir().path(),
                                        std::string("/dev/zero"), std::string("/proc/self/status")}) {
    const CommandResult refused = directory.Run({"import", "--ical", unreadable, "--bereich", "Herd"});
    // What cannot be read ends with 3, unlike the malformed file above, which was read and ends
    // with 1.
    EXPECT_EQ(refused.code, 3) << unreadable;
    EXPECT_EQ(refused.err,
              "korvadex import: " + unreadable + ": kann nicht gelesen werden (eine Datei bis 128 MB erwartet)\n");
  }
}

TEST(ICalendarCommands, ImportIsRefusedWhileAPlannerHoldsTheDirectory) {
  PlannerDirectory directory;
  const std::string path = directory.Dir().Write(
      "neu.ics", std::string(kHeader) +
                     "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T093000\r\nDTEND:20260105T100000\r\n"
                     "SUMMARY:Termin\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  os::DirectoryLock planner;
  ASSERT_EQ(planner.Acquire(directory.Directory()), os::kOk);
  // Declared outside the function below, so that the lock is still held after that function
  // returns and the import goes on.
  os::DirectoryLock mine;
  // An empty text means the directory was taken; any other text is the reason, which the command
  // prints after its name.
  const auto take = [&]() -> std::string {
    return mine.Acquire(directory.Directory()) == os::kOk ? "" : "das Datenverzeichnis ist belegt";
  };
  const CommandResult refused = directory.Run({"import", "--ical", path, "--bereich", "Herd"}, take);
  EXPECT_EQ(refused.code, 3);
  EXPECT_EQ(refused.err, "korvadex import: das Datenverzeichnis ist belegt\n");
  // The refusal has to come before anything is created in the directory.
  EXPECT_FALSE(os::FileExists(directory.Directory() + "PLAN.TER"));

  // The same command line now succeeds, so the lock alone was the reason for the refusal.
  planner.Release();
  const CommandResult taken = directory.Run({"import", "--ical", path, "--bereich", "Herd"}, take);
  EXPECT_EQ(taken.code, 0) << taken.err;
  EXPECT_EQ(StoredAppointments(directory), std::vector<std::string>{"2461046 570 30 2 2 Termin"});
}

// A single event, then a series of `days` days (Herd, from Monday 5 January 2026).
std::string SingleAndSeries(int days = 8) {
  return std::string(kHeader) +
         "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T080000\r\nDTEND:20260105T083000\r\nSUMMARY:Einzeln\r\n"
         "END:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20260105T090000\r\nDTEND:20260105T091000\r\n"
         "RRULE:FREQ=DAILY;COUNT=" +
         std::to_string(days) + "\r\nSUMMARY:Serie\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// How many appointments of each text `appointments` hold, as "Einzeln Serie" counts.
std::pair<int, int> Counts(const std::vector<Appointment>& appointments) {
  std::pair<int, int> counts;
  for (const Appointment& appointment : appointments) {
    // Any text other than "Einzeln" counts as the series, so this suits only directories filled
    // from SingleAndSeries.
    ++(appointment.record.text == "Einzeln" ? counts.first : counts.second);
  }
  return counts;
}

std::int64_t file_changes = 0;  // file changes of this process so far
std::int64_t kill_at = 0;       // the change after which the process dies; 0 = never

void CountChange() {
  // The count is raised before it is compared, so it is at least 1 and a kill_at of 0 does not
  // match. SIGKILL cannot be caught: no destructor and no clean-up runs, as in a real crash.
  if (++file_changes == kill_at) ::kill(::getpid(), SIGKILL);
}

// An import killed after any of its file changes leaves every event whole or absent: the
// commands that read without the indexes leave out what the journal names, and the next opener
// of the set removes it.
TEST(ICalendarCommands, AKilledImportLeavesEveryEventWholeOrAbsent) {
  std::int64_t total = 0;
  {
    PlannerDirectory directory;
    const std::string path = directory.Dir().Write("neu.ics", SingleAndSeries());
    // Set back only after the directory and its input file are written, so that the total covers
    // the import alone.
    file_changes = 0;
    os::SetFileChangeHook(CountChange);
    const CommandResult result = directory.Run({"import", "--ical", path, "--bereich", "Herd", "--von", "5.1.2026"});
    os::SetFileChangeHook(nullptr);
    ASSERT_EQ(result.code, 0) << result.err;
    total = file_changes;
  }
  // With a hook that counted nothing the loop below would pass without a single kill.
  ASSERT_GT(total, 8);
  for (std::int64_t n = 1; n <= total; ++n) {
    SCOPED_TRACE("killed after file change " + std::to_string(n) + " of " + std::to_string(total));
    PlannerDirectory directory;
    const std::string path = directory.Dir().Write("neu.ics", SingleAndSeries());
    // The import runs in a child process, so that the kill ends only that one. The counter and
    // kill_at are set in the child's copy and stay unchanged here, while the files on disk are
    // shared.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // If the import gets to its end, the child leaves through _exit, so that it neither goes on
    // with this loop nor runs destructors for what the parent still uses.
    if (child == 0) {
      file_changes = 0;
      kill_at = n;
      os::SetFileChangeHook(CountChange);
      directory.Run({"import", "--ical", path, "--bereich", "Herd", "--von", "5.1.2026"});
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended normally made fewer than n changes. The import must therefore make the
    // same number of changes each time.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<Appointment> read;
    // A kill may come so early that there is no readable PLAN.TER yet; then there is nothing to
    // check before the next opening.
    if (ReadLiveAppointments(directory.Directory() + "PLAN.TER", &read) == os::kOk) {
      DropInterruptedImport(directory.Directory(), &read);
      const auto [single, series] = Counts(read);
      EXPECT_TRUE(series == 0 || series == 8) << series;
    }
    ASSERT_EQ(storage::InitPageCache(), 0);
    // Opening the set is what repairs it. The second reading therefore does without
    // DropInterruptedImport: the records of a broken event must really be gone from the file.
    auto file = OpenAppointmentFile(directory.Directory());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Close(false));
    ASSERT_EQ(ReadLiveAppointments(directory.Directory() + "PLAN.TER", &read), os::kOk);
    const auto [single, series] = Counts(read);
    // The two events are independent, so the single one may be there or not, whatever became of
    // the series.
    EXPECT_LE(single, 1);
    EXPECT_TRUE(series == 0 || series == 8) << series;
    EXPECT_FALSE(os::FileExists(directory.Directory() + "PLAN.TER.import~"));
  }
}

// Asked to stop (SIGINT, SIGTERM), the import rolls the event at hand back and tries no other.
TEST(ICalendarCommands, AnInterruptedImportRollsTheEventBackAndStops) {
  PlannerDirectory directory;
  PlannerData data;
  ASSERT_EQ(ReadUserData(directory.Directory(), {}, &data), "");
  int asked = 0;
  const std::vector<ICalEvent> events = ReadICalendar(SingleAndSeries(), kMonday, kMonday + 100, *data.calendar).events;
  ASSERT_EQ(storage::InitPageCache(), 0);
  auto file = OpenAppointmentFile(directory.Directory());
  ASSERT_NE(file, nullptr);
  LoadOrganisation(directory.Directory(), &data.departments, &data.areas);
  FileStore store(*file, data.departments, data.areas);
  // The fifth question is answered with yes. By then the single event is stored, but the series of
  // eight is not complete, so one event counts as taken.
  const ImportReport report = StoreEvents(store, directory.Directory(), events, data, 2, [&] { return ++asked > 4; });
  EXPECT_EQ(report.outcome, ImportOutcome::kInterrupted);
  EXPECT_EQ(report.taken, 1);
  // Closed before the data file is read directly, so that the reading sees the finished state.
  ASSERT_TRUE(file->Close(false));
  std::vector<Appointment> read;
  ASSERT_EQ(ReadLiveAppointments(directory.Directory() + "PLAN.TER", &read), os::kOk);
  EXPECT_EQ(Counts(read), std::make_pair(1, 0));
}

// On a full disk the import stops at the first failed write: that event is rolled back, no
// later one is tried, and nobody is asked to repeat anything.
TEST(ICalendarCommands, AFailedWriteStopsTheImport) {
  PlannerDirectory directory;
  directory.Store({});  // the four files, empty
  const std::string path = directory.Dir().Write("neu.ics", SingleAndSeries(40));
  // No file may grow beyond the largest of the set: PLAN.TER has room for a few records only.
  std::size_t largest = 0;
  for (const char* name : {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}) {
    largest = std::max(largest, directory.Dir().Read(name).size());
  }
  // Whole records that still fit into PLAN.TER below the limit. With room for 7, the single event
  // would take one and the series of 40 would fail at its seventh record at the latest.
  const std::size_t room = (largest - directory.Dir().Read("PLAN.TER").size()) / kAppointmentRecordLength;
  ASSERT_GE(room, 2u);  // the single event and a part of the series
  ASSERT_LT(room, 40u);
  CommandResult result;
  {
    // The limit applies only within this block, so that the checks afterwards run without it.
    FileSizeLimit limit(static_cast<rlim_t>(largest));
    result = directory.Run({"import", "--ical", path, "--bereich", "Herd", "--von", "5.1.2026"});
  }
  EXPECT_EQ(result.code, 3) << result.err;
  // The text for asking whether to try again must not appear, since nobody is there to answer.
  EXPECT_EQ(result.err.find("Wiederholen"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("ein Fehler beim Schreiben; die folgenden Ereignisse wurden nicht übernommen"),
            std::string::npos)
      << result.err;
  std::vector<Appointment> read;
  ASSERT_EQ(ReadLiveAppointments(directory.Directory() + "PLAN.TER", &read), os::kOk);
  EXPECT_EQ(Counts(read).second, 0);  // the series, rolled back whole
}

}  // namespace
