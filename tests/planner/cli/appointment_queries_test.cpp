// The reading commands on a small data directory: their exact output and exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "planner/settings/settings.h"
#include "tests/planner/cli/planner_fixture.h"

namespace {

// One command line and its expected result. The words are what follows the program name. A command
// that finds something ends with 0 and leaves standard error empty, which is why those rows omit
// err; one that finds nothing ends with 1, prints nothing on standard output and puts its message
// in err.
struct QueryCase {
  const char* id;
  std::vector<std::string> words;
  int code;
  const char* out;
  const char* err = "";
};

// clang-format off
const QueryCase kQueryCases[] = {
    {"today", {"termine"}, 0,
     "Mo.,  5. 1. 2026, 08:00 - 08:30  Küche / Herd  Frühstück\n"
     "Mo.,  5. 1. 2026, 09:00 - 10:00  Verwaltung / Raum 1  Besprechung Haushalt\n"
     "Mo.,  5. 1. 2026  Küche / Herd  Inventur\n"},
    {"day as typed", {"termine", "6.1."}, 0, "Di.,  6. 1. 2026, 10:00 - 11:30  Verwaltung / Raum 1  Termin 40017\n"},
    {"ISO day", {"termine", "2026-01-06"}, 0, "Di.,  6. 1. 2026, 10:00 - 11:30  Verwaltung / Raum 1  Termin 40017\n"},
    {"relative day", {"termine", "+1"}, 0, "Di.,  6. 1. 2026, 10:00 - 11:30  Verwaltung / Raum 1  Termin 40017\n"},
    {"empty day", {"termine", "7.1.2026"}, 1, "", "Keine Termine am 7.1.2026\n"},
    {"empty period by name", {"termine", "gestern", "--bereich", "Herd"}, 1, "", "Keine Termine am 4.1.2026\n"},
    {"named days", {"termine", "heute", "+6", "--bereich", "Beamer"}, 0,
     "Do.,  8. 1. 2026, 14:00 - 15:00  Verwaltung / Beamer  Beamer für Personal\n"},
    {"empty period", {"termine", "morgen", "7.1.", "--abteilung", "Küche"}, 1, "",
     "Keine Termine vom 6.1.2026 bis 7.1.2026\n"},
    {"period of one area", {"termine", "5.1.", "2026-01-11", "--bereich", "raum 1"}, 0,
     "Mo.,  5. 1. 2026, 09:00 - 10:00  Verwaltung / Raum 1  Besprechung Haushalt\n"
     "Di.,  6. 1. 2026, 10:00 - 11:30  Verwaltung / Raum 1  Termin 40017\n"
     "Do.,  8. 1. 2026, 14:00 - 15:00  Verwaltung / Raum 1  besprechung Personal\n"},
    {"department, options first", {"termine", "--abteilung", "Küche", "5.1.", "9.1."}, 0,
     "Mo.,  5. 1. 2026, 08:00 - 08:30  Küche / Herd  Frühstück\n"
     "Mo.,  5. 1. 2026  Küche / Herd  Inventur\n"},
    {"pattern ignoring case", {"suchen", "besprechung#"}, 0,
     "Mo.,  5. 1. 2026, 09:00 - 10:00  Verwaltung / Raum 1  Besprechung Haushalt\n"
     "Do.,  8. 1. 2026, 14:00 - 15:00  Verwaltung / Raum 1  besprechung Personal\n"},
    {"pattern with case", {"suchen", "--gross-klein", "besprechung"}, 0,
     "Do.,  8. 1. 2026, 14:00 - 15:00  Verwaltung / Raum 1  besprechung Personal\n"},
    {"pattern with ^ and #", {"suchen", "T#0^7"}, 0,
     "Di.,  6. 1. 2026, 10:00 - 11:30  Verwaltung / Raum 1  Termin 40017\n"},
    {"pattern with umlaut", {"suchen", "für"}, 0,
     "Do.,  8. 1. 2026, 14:00 - 15:00  Verwaltung / Beamer  Beamer für Personal\n"},
    {"pattern not found", {"suchen", "Urlaub"}, 1, "", "Keine Termine mit „Urlaub“\n"},
    {"free slots of a week", {"frei", "Raum 1", "5.1.2026", "60"}, 0,
     "Mo.  5. 1. 2026, 08:00\n"
     "Mo.  5. 1. 2026, 10:00 - 17:00\n"
     "Di.  6. 1. 2026, 08:00 - 09:00\n"
     "Di.  6. 1. 2026, 11:30 - 17:00\n"
     "Mi.  7. 1. 2026, 08:00 - 17:00\n"
     "Do.  8. 1. 2026, 08:00 - 13:00\n"
     "Do.  8. 1. 2026, 15:00 - 17:00\n"
     "Fr.  9. 1. 2026, 08:00 - 17:00\n"},
    {"no free slot that long", {"frei", "Raum 1", "2026-01-10", "660"}, 1, "",
     "Keine freie Zeit in der Woche ab 10.1.2026\n"},
};
// clang-format on

TEST(ReadingCommands, PrintTheirLinesAndSayWhetherTheyFoundAnything) {
  // All rows share one directory, so a row relies on the commands before it having changed
  // nothing. The week has to be stored before the first run.
  PlannerDirectory directory;
  directory.StoreWeek();
  // Two kinds of row need working out. In "T#0^7" the # stands for a run of characters and the ^
  // for a single one: "Termin 40017" matches with "ermin 40" for # and 1 for ^. The free slots are
  // possible starts, not free spans: with 60 minutes wanted and Raum 1 taken on Thursday from
  // 14:00 to 15:00, the last start before it is 13:00 and the next is 15:00. Asking for 660
  // minutes finds nothing, as the day from 8:00 to 18:00 has only 600.
  for (const QueryCase& c : kQueryCases) {
    const CommandResult result = directory.Run(c.words);
    // The error text is added to the failure message because a wrong code is usually explained
    // there.
    EXPECT_EQ(result.code, c.code) << c.id << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.id;
    EXPECT_EQ(result.err, c.err) << c.id;
  }
}

// The settings' working hours count; their printer driver, which cannot be loaded, says nothing.
TEST(ReadingCommands, FreeSlotsFollowTheWorkingHoursOfTheSettings) {
  PlannerDirectory directory;
  directory.StoreWeek();
  Settings settings;
  // Minutes after midnight: work runs from 9:00 to 12:00, so a 60-minute slot can start at 11:00
  // at the latest. Thursday's appointment at 14:00 lies outside these hours and shortens nothing.
  // The week starts on Wednesday the 7th, so it runs over the weekend, which gives no lines, to
  // Tuesday the 13th.
  settings.working_hours = {540, 720, 0, 0, 0, 0};
  settings.printer.driver_file = "FEHLT.DRV";
  // Run hands over no settings of its own, so the command can learn these hours only from this
  // file, which must be there before the run.
  directory.Dir().Write("PLAN.CFG", EncodeSettings(settings, kScreenColour));
  const CommandResult result = directory.Run({"frei", "Raum 1", "2026-01-07", "60"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "Mi.  7. 1. 2026, 09:00 - 11:00\n"
            "Do.  8. 1. 2026, 09:00 - 11:00\n"
            "Fr.  9. 1. 2026, 09:00 - 11:00\n"
            "Mo. 12. 1. 2026, 09:00 - 11:00\n"
            "Di. 13. 1. 2026, 09:00 - 11:00\n");
  // A complaint about the driver file would show up here, even if the slots were right.
  EXPECT_EQ(result.err, "");
}

// A command line that must be refused. Only the first line of the message is fixed here; whatever
// follows it may change without breaking these tests.
struct UsageCase {
  const char* id;
  std::vector<std::string> words;
  const char* first_line;  // of standard error
};

// clang-format off
const UsageCase kUsageCases[] = {
    {"bad date", {"termine", "32.13."}, "korvadex termine: ungültiges Datum „32.13.“"},
    {"bad ISO date", {"termine", "2026-02-30"}, "korvadex termine: ungültiges Datum „2026-02-30“"},
    {"outside the years", {"termine", "+999999"}, "korvadex termine: ungültiges Datum „+999999“"},
    {"period backwards", {"termine", "6.1.", "5.1."}, "korvadex termine: das Ende liegt vor dem Anfang"},
    {"export backwards", {"export", "--ical", "-", "--von", "6.1.", "--bis", "5.1."},
     "korvadex export: das Ende liegt vor dem Anfang"},
    {"too many words", {"termine", "5.1.", "6.1.", "7.1."}, "korvadex termine: zu viele Angaben"},
    {"unknown department", {"termine", "--abteilung", "Lager"}, "korvadex termine: unbekannte Abteilung „Lager“"},
    {"unknown option", {"termine", "--raum", "1"}, "korvadex termine: unbekannte Option „--raum“"},
    {"no pattern", {"suchen"}, "korvadex suchen: ein Muster erwartet"},
    {"unknown area", {"frei", "Keller", "5.1.", "60"}, "korvadex frei: unbekannter Bereich „Keller“"},
    {"bad duration", {"frei", "Raum 1", "5.1.", "62"},
     "korvadex frei: Dauer - ungültiger Wert! (5 - 1440 in 5-min.-Schritten)"},
    {"export without file", {"export"}, "korvadex export: --ical DATEI fehlt"},
    {"import without area", {"import", "--ical", "x.ics"}, "korvadex import: --bereich NAME fehlt"},
};
// clang-format on

TEST(ReadingCommands, AWrongLineEndsWithTwoAndSaysWhy) {
  PlannerDirectory directory;
  directory.StoreWeek();
  // The rows also fix which complaint wins: x.ics is not created by this test, yet the import row
  // expects the missing area to be reported. A duration of 62 lies within 5 to 1440 and fails only
  // because it is no multiple of 5.
  for (const UsageCase& c : kUsageCases) {
    const CommandResult result = directory.Run(c.words);
    // 2 is kept for a wrong command line, apart from 1 for nothing found and 3 for a data
    // directory that cannot be used.
    EXPECT_EQ(result.code, 2) << c.id;
    EXPECT_EQ(result.out, "") << c.id;
    // Without a line break find gives npos and the whole text is compared, so an empty error text
    // fails as well.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.first_line) << c.id;
  }
}

// A running planner keeps index pages in memory and marks the files as in use: the commands read
// the data file alone and leave every file as it was, the marker too.
TEST(ReadingCommands, ReadWhatAPlannerHasStoredWithoutTouchingAnyFile) {
  PlannerDirectory directory;
  directory.StoreWeek();
  // As in PlannerDirectory::Store, the page cache is set up before the files are opened.
  ASSERT_EQ(storage::InitPageCache(), 0);
  // This set stays open during all three commands and plays the running planner.
  auto running = OpenAppointmentFile(directory.Directory());
  ASSERT_NE(running, nullptr);
  Appointment added;
  // Wednesday, 12:00 to 12:30 in Raum 1. The stored week has nothing on that day, so the line
  // expected below can only come from this appointment.
  added.record = PlannerDirectory::Record(1, 1, kMonday + 2, 12 * 60, 30, "Mittagessen");
  ASSERT_TRUE(running->StoreAppointment(&added));
  // Joins the names and full contents of the data file, the three index files and the marker, so
  // that a change to any of them makes two snapshots differ.
  const auto snapshot = [&] {
    std::string files;
    for (const char* name : {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX", "PLAN.TER.open~"}) {
      files += name + std::string(":") + directory.Dir().Read(name) + "\n";
    }
    return files;
  };
  // Taken after the appointment is stored, since storing changes the files itself; from here on a
  // difference can only come from the commands.
  const std::string before = snapshot();
  EXPECT_EQ(directory.Run({"termine", "7.1."}).out,
            "Mi.,  7. 1. 2026, 12:00 - 12:30  Verwaltung / Raum 1  Mittagessen\n");
  EXPECT_EQ(directory.Run({"suchen", "Mittag#"}).code, 0);
  EXPECT_EQ(directory.Run({"export", "--ical", "-"}).code, 0);
  EXPECT_EQ(snapshot(), before);
  // Closed only after the comparison, because the commands must meet a set that is still open and
  // marked.
  EXPECT_TRUE(running->Close(false));
}

// A data directory that is not there, or a PLAN.TER that is a directory, is reported with 3 by
// every command; nothing is made, and an existing export file stays as it was.
TEST(ReadingCommands, AWrongDataDirectoryIsReportedAndNothingIsWritten) {
  // A bare directory instead of PlannerDirectory, whose constructor would write the department and
  // area files of a usable data directory.
  TempDir dir;
  // The calendar lies outside both data directories and is reached through calendar_directories,
  // so that a missing calendar is not what the commands report.
  dir.Write("G_KAL.GK3", EncodeCalendarFile(GermanImage()));
  const std::string kept = dir.Write("sicherung.ics", "alt");
  ASSERT_EQ(::mkdir(dir.File("mit_verzeichnis").c_str(), 0700), 0);
  // Mode 0700 gives the owner full access, so the access is refused because of what PLAN.TER is,
  // not because of its permissions.
  ASSERT_EQ(::mkdir(dir.File("mit_verzeichnis/PLAN.TER").c_str(), 0700), 0);
  struct Case {
    const char* directory;
    const char* error;
  };
  const Case cases[] = {
      {"fehlt/", "das Datenverzeichnis {} gibt es nicht"},
      {"mit_verzeichnis/", "{}PLAN.TER: Dateizugriff verweigert"},
  };
  for (const Case& c : cases) {
    CommandEnvironment environment;
    // Data directories are passed with a slash at the end, since file names are appended directly.
    environment.data_directory = dir.File(c.directory);
    environment.calendar_directories = {dir.path() + "/"};
    environment.today = kMonday;
    std::string error = c.error;
    // Puts the real path in place of the two characters {}: with the temporary directory D, the
    // second text becomes "D/mit_verzeichnis/PLAN.TER: Dateizugriff verweigert". Each error text
    // must contain {}, or replace throws.
    error.replace(error.find("{}"), 2, environment.data_directory);
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"termine"}, {"suchen", "x"}, {"frei", "Herd", "5.1.2026", "30"}, {"export", "--ical", kept}}) {
      // New streams for each run, so that one command's output cannot hide in another's.
      std::ostringstream out, err;
      EXPECT_EQ(RunPlannerCommand(words, environment, out, err), 3) << c.directory << " " << words[0];
      EXPECT_EQ(out.str(), "");
      EXPECT_EQ(err.str(), "korvadex " + words[0] + ": " + error + "\n");
    }
  }
  EXPECT_FALSE(os::FileExists(dir.File("fehlt")));
  // The export must find out that it has no data before it opens its target for writing; otherwise
  // the old backup would already be emptied.
  EXPECT_EQ(dir.Read("sicherung.ics"), "alt");
}

}  // namespace
