/*
 * Checks how a calendar turns holiday rules into days, which days it counts as non-working, and
 * how its file is found, loaded and saved. The first tests build calendars in memory; the fixture
 * further down writes encoded bytes to a temporary directory and loads them through
 * CreateCalendar. A ScriptedPrompter collects the messages and supplies the answers. A modified
 * calendar asks about saving when it is destroyed, so the answer has to be ready before that. Some
 * tests change the working directory, PATH or the file size limit of the whole process and put
 * them back.
 */
#include "planner/calendar/holiday_calendar.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "platform/os/system.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/in_directory.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

using namespace text_literals;

namespace {

struct Date {
  int day, month, year;
  bool operator==(const Date&) const = default;
};

Date OfDayOfYear(const CalendarSystem& calendar, int day_of_year, int year) {
  Date date{0, 0, year};
  // Day 0 means that the rule names no day in that year. It is not converted, so the day and month
  // stay 0 and match the expected value.
  if (day_of_year != 0) calendar.DateOfDayOfYear(day_of_year, &date.day, &date.month, year);
  return date;
}

bool NonWorking(const CalendarSystem& calendar, int day, int month, int year) {
  return calendar.IsNonWorkingJulianDay(calendar.DateToJulian(day, month, year));
}

// 'D' holds a day number of a common year, 'W' the first given weekday on or after such a day, 'O'
// and 'A' a distance in days from Easter Sunday and the first Advent Sunday, and 'S' the leap day.
// Day 60 is therefore 1 March in leap years too, and 320 is 16 November.
TEST(HolidayDayOfYear, RulesOfEveryKind) {
  const auto calendar = MakeCalendar();
  struct Case {
    const char* what;
    Holiday holiday;
    int year;
    Date expected;  // day 0: not in that year
  };
  // The numbers after the active flag are the first year, the last year and the weekday, with
  // Monday as 0. A year limit of 0 is open and both limits are inclusive: 1990 to 0 still holds in
  // 2100, and 0 to 1999 includes 1999. A 'W' search that runs into the next year gives no day: the
  // first Monday from 30 December 1993 is 3 January 1994.
  const Case cases[] = {
      {"D 60, common year", MakeHoliday("", 'D', 60), 1991, {1, 3, 1991}},
      {"D 60, leap year", MakeHoliday("", 'D', 60), 1992, {1, 3, 1992}},
      {"D 59, leap year", MakeHoliday("", 'D', 59), 1992, {28, 2, 1992}},
      {"W first Sunday from 1.2.", MakeHoliday("", 'W', 32, true, 0, 0, 6), 1992, {2, 2, 1992}},
      {"W first Sunday from 1.2., leap", MakeHoliday("", 'W', 32, true, 0, 0, 6), 1998, {1, 2, 1998}},
      {"W first Wednesday from 16.11.", MakeHoliday("", 'W', 320, true, 0, 0, 2), 1994, {16, 11, 1994}},
      {"W Monday from 30.12. in next year", MakeHoliday("", 'W', 364, true, 0, 0, 0), 1993, {0, 0, 1993}},
      {"W past 31.12.2399", MakeHoliday("", 'W', 365, true, 0, 0, 0), 2399, {0, 0, 2399}},
      {"W weekday 7 from a file", MakeHoliday("", 'W', 32, true, 0, 0, 7), 1992, {0, 0, 1992}},
      {"W weekday 255 from a file", MakeHoliday("", 'W', 32, true, 0, 0, 255), 1992, {0, 0, 1992}},
      {"W date outside the year", MakeHoliday("", 'W', 400, true, 0, 0, 1), 1992, {0, 0, 1992}},
      {"O -2: Good Friday", MakeHoliday("", 'O', -2), 1992, {17, 4, 1992}},
      {"O +50: Whit Monday", MakeHoliday("", 'O', 50), 2024, {20, 5, 2024}},
      {"A -11", MakeHoliday("", 'A', -11), 1991, {20, 11, 1991}},
      {"S in a leap year", MakeHoliday("", 'S', 1), 2000, {29, 2, 2000}},
      {"S in a common year", MakeHoliday("", 'S', 1), 1900, {0, 0, 1900}},
      {"from 1990, no end", MakeHoliday("", 'D', 276, true, 1990, 0), 2100, {3, 10, 2100}},
      {"from 1990, before", MakeHoliday("", 'D', 276, true, 1990, 0), 1989, {0, 0, 1989}},
      {"up to 1999", MakeHoliday("", 'D', 1, true, 0, 1999), 1999, {1, 1, 1999}},
      {"after 1999", MakeHoliday("", 'D', 1, true, 0, 1999), 2000, {0, 0, 2000}},
      {"kind 0 of a new holiday", MakeHoliday(" ", 0, 0, false), 1992, {0, 0, 1992}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfDayOfYear(*calendar, calendar->HolidayDayOfYear(c.holiday.rule, c.year), c.year), c.expected) << c.what;
  }
}

// Each day has four slots that take holiday indexes in list order, with -1 for a free slot. The
// fifth holiday on day 10 finds no slot and is left out of the table.
TEST(HolidayCalendar, YearTableKeepsFourHolidaysPerDay) {
  std::vector<Holiday> holidays;
  for (const char* name : {"a", "b", "c", "d", "e"}) holidays.push_back(MakeHoliday(name, 'D', 10, false));
  // First Advent 1992 is day 334, so this rule reaches day 374 of a year with 366 days and must
  // not be entered.
  holidays.push_back(MakeHoliday("late", 'A', 40));  // past the end of the year
  const auto calendar = MakeCalendar(holidays);
  EXPECT_EQ(calendar->GetDayHolidays(10, 1992), (DayHolidays{0, 1, 2, 3}));
  EXPECT_EQ(calendar->GetDayHolidays(11, 1992), (DayHolidays{-1, -1, -1, -1}));
  // A day number past the end of the year reads as a day without holidays.
  EXPECT_EQ(calendar->GetDayHolidays(400, 1992), (DayHolidays{-1, -1, -1, -1}));
  EXPECT_FALSE(NonWorking(*calendar, 10, 1, 1992));  // inactive holidays, a Friday
}

TEST(HolidayCalendar, NonWorkingDaysOfBothKinds) {
  // 1.1.1995 is a Sunday, 2.1. a Monday, 3.1. a Tuesday.
  const std::vector<Holiday> sunday = {MakeHoliday("Neujahr", 'D', 1)};
  // Both kinds count weekends and active holidays. Kind 'E' also frees a following day when a
  // holiday falls on the weekend, which is why only it frees Monday 2 January 1995.
  const auto standard = MakeCalendar(sunday, 'G');
  const auto substitute = MakeCalendar(sunday, 'E');
  EXPECT_TRUE(NonWorking(*standard, 1, 1, 1995));
  EXPECT_FALSE(NonWorking(*standard, 2, 1, 1995));
  EXPECT_TRUE(NonWorking(*substitute, 2, 1, 1995));
  EXPECT_FALSE(NonWorking(*substitute, 3, 1, 1995));
  EXPECT_TRUE(NonWorking(*standard, 31, 12, 1994));  // Saturday
  EXPECT_FALSE(NonWorking(*standard, 30, 12, 1994));

  // Holidays on Saturday 31.12.1994 and Sunday 1.1.1995 still free only the Monday.
  const auto two = MakeCalendar({MakeHoliday("Silvester", 'D', 365), MakeHoliday("Neujahr", 'D', 1)}, 'E');
  EXPECT_TRUE(NonWorking(*two, 2, 1, 1995));
  EXPECT_FALSE(NonWorking(*two, 3, 1, 1995));

  // An inactive holiday on the weekend frees nothing; neither does a weekday holiday.
  const auto inactive = MakeCalendar({MakeHoliday("Neujahr", 'D', 1, false)}, 'E');
  EXPECT_FALSE(NonWorking(*inactive, 2, 1, 1995));
  const auto weekday = MakeCalendar({MakeHoliday("Neujahr", 'D', 1)}, 'E');
  EXPECT_TRUE(NonWorking(*weekday, 1, 1, 1996));  // Monday
  EXPECT_FALSE(NonWorking(*weekday, 2, 1, 1996));

  // A walk back that reaches the start of the range finds no working day and frees nothing:
  // Friday 1.1.1582 and Sunday 3.1.1582 are holidays, Monday 4.1. stays a working day.
  const auto at_start = MakeCalendar({MakeHoliday("a", 'D', 1), MakeHoliday("b", 'D', 3)}, 'E');
  EXPECT_FALSE(NonWorking(*at_start, 4, 1, 1582));
  // In 1583 the run Saturday 1.1. (holiday) to Monday 3.1. (holiday) frees Tuesday 4.1.
  EXPECT_TRUE(NonWorking(*at_start, 4, 1, 1583));
  EXPECT_FALSE(NonWorking(*at_start, 0, 1, 1582));  // outside the range
}

TEST(HolidayCalendar, WeekendDefinition) {
  // Declared before the calendar and so destroyed after it: the changed weekend makes the calendar
  // ask when it goes, and the prompter must still be there to answer.
  ScriptedPrompter prompter;  // answers the question at disposal with Esc
  const auto calendar = MakeCalendar();
  // Each row is a weekday, with Sunday as 6, and a switch. The inactive row must not cancel the
  // same weekday in the active one, and Saturday, now in neither row, becomes a working day.
  calendar->SetWeekend({6, false, 6, true});        // both rows Sunday, only the second active
  EXPECT_TRUE(NonWorking(*calendar, 5, 1, 1992));   // Sunday
  EXPECT_FALSE(NonWorking(*calendar, 4, 1, 1992));  // Saturday
  EXPECT_TRUE(calendar->IsModified());
}

// A distance of 0 names the feast alone, 1 takes the singular "Tag", and the sign chooses between
// before and after. A rule of kind 0 has an empty description.
TEST(HolidayCalendar, HolidayDescriptions) {
  const auto calendar = MakeCalendar({
      MakeHoliday("", 'A', 0),
      MakeHoliday("", 'A', -11),
      MakeHoliday("", 'A', 1),
      MakeHoliday("", 'O', 0),
      MakeHoliday("", 'O', -2),
      MakeHoliday("", 'O', 50),
      MakeHoliday("", 'D', 359),
      MakeHoliday("", 'D', 60),
      MakeHoliday("", 'W', 320, true, 0, 0, 2),
      MakeHoliday("", 'S', 0),
      MakeHoliday("", 'S', 1),
      MakeHoliday(" ", 0, 0, false),
  });
  calendar->SetCurrentDate(1, 6, 1992);  // a leap year: dates are taken in 1993
  // clang-format off
  const char* expected[] = {
      "1. Advent", "11 Tage vor dem 1. Advent", "1 Tag nach dem 1. Advent", "Ostersonntag",
      "2 Tage vor Ostersonntag", "50 Tage nach Ostersonntag", "am 25.12.", "am  1. 3.",
      "am 1. Mittwoch ab dem 16.11.", "In Schaltjahren am Schalttag", "In Schaltjahren am 1. Schalttag", "",
  };
  // clang-format on
  for (int i = 0; i < calendar->HolidayCount(); ++i) EXPECT_EQ(calendar->HolidayDescription(i), expected[i]) << i;
}

// The list covers the month of the current date, ordered by day and within a day by position in
// the calendar, so Neujahr is missing here.
TEST(HolidayCalendar, HolidaysOfMonthListsInactiveOnesToo) {
  const auto calendar =
      MakeCalendar({MakeHoliday("Heiligabend", 'D', 358, false), MakeHoliday("1. Weihnachtstag", 'D', 359),
                    MakeHoliday("Christtag", 'D', 359), MakeHoliday("Neujahr", 'D', 1)});
  calendar->SetCurrentDate(10, 12, 1992);
  const std::vector<std::string> expected = {"24.12.: Heiligabend", "25.12.: 1. Weihnachtstag", "25.12.: Christtag"};
  EXPECT_EQ(calendar->HolidaysOfMonth(), expected);
  // A Thursday: being listed does not make the day free while the holiday is inactive.
  EXPECT_FALSE(NonWorking(*calendar, 24, 12, 1992));
}

TEST(HolidayCalendar, EditingKeepsTheHeaderAndRebuildsTheYearTable) {
  ScriptedPrompter prompter;
  const auto calendar = MakeCalendar({MakeHoliday("a", 'D', 10), MakeHoliday("b", 'D', 20)});
  // Asking for 1992 before the edits fills the table for that year, so a table kept from before
  // the removal would show below.
  EXPECT_EQ(calendar->GetDayHolidays(20, 1992)[0], 1);
  calendar->RemoveHoliday(0);
  EXPECT_EQ(calendar->GetDayHolidays(20, 1992)[0], 0);  // renumbered at once
  EXPECT_EQ(calendar->GetDayHolidays(10, 1992)[0], -1);
  // Index 1 equals the current count, so this appends. The new entry has kind 0 and falls on no
  // day until its rule is set.
  calendar->InsertHoliday(1, MakeHoliday(" ", 0, 0, false));
  EXPECT_EQ(HeaderHolidayCount(calendar->Image().header), 2);
  calendar->SetHolidayRule(1, MakeHoliday("", 'D', 20).rule);
  EXPECT_EQ(calendar->GetDayHolidays(20, 1992), (DayHolidays{0, 1, -1, -1}));
  // The file keeps the length of a name in one byte, so longer names are cut to 255 characters.
  calendar->SetHolidayName(1, std::string(300, 'x'));
  EXPECT_EQ(calendar->HolidayName(1).size(), 255u);

  EXPECT_TRUE(prompter.shown().empty());
  // With two holidays, index 5 is out of bounds: a message appears and the list stays as it is.
  calendar->RemoveHoliday(5);
  EXPECT_EQ(prompter.LastUtf8(), "\x03Listenfehler!");
  EXPECT_EQ(calendar->HolidayCount(), 2);
}

// --- The calendar file ------------------------------------------------------------------------

class CalendarFileTest : public ::testing::Test {
 protected:
  // The contents of a calendar file with three holidays, including values that an editor would not
  // produce, so that a save which tidies them up shows in a byte comparison.
  std::string Bytes(char kind = 'G') const {
    CalendarFileImage image = GermanImage({MakeHoliday("Neujahr", 'D', 1), MakeHoliday("Karfreitag", 'O', -2),
                                           MakeHoliday("Buß- und Bettag"_cp, 'A', -11, true, 0, 1994)},
                                          kind);
    image.holidays[1].rule.reserved = 0xBEEF;  // kept as read
    image.holidays[2].rule.active = 2;         // any non-zero byte is active and stays as it was
    return EncodeCalendarFile(image);
  }

  // Loads `bytes` written as the file `name`; the messages shown land in prompter_.
  std::unique_ptr<HolidayCalendar> Load(const std::string& bytes, const std::string& name = "TEST.GK3") {
    dir_.Write(name, bytes);
    return CreateCalendar(dir_.File(name));
  }

  // Calendars loaded in the test bodies are locals and go before these members, so a save question
  // at their end still finds the directory and the prompter.
  TempDir dir_;
  ScriptedPrompter prompter_;
};

TEST_F(CalendarFileTest, LoadAndSaveKeepEveryByte) {
  const std::string bytes = Bytes();
  auto calendar = Load(bytes);
  ASSERT_TRUE(calendar && calendar->IsValid());
  EXPECT_EQ(calendar->Kind(), 'G');
  EXPECT_EQ(calendar->HolidayCount(), 3);
  EXPECT_EQ(calendar->HolidayName(2), "Buß- und Bettag"_cp.str());
  EXPECT_EQ(calendar->MonthName(3), "März"_cp.str());
  EXPECT_EQ(calendar->GetHolidayRule(1).reserved, 0xBEEF);
  EXPECT_TRUE(calendar->HolidayActive(2));
  EXPECT_TRUE(calendar->Save(/*ask=*/false));
  EXPECT_EQ(dir_.Read("TEST.GK3"), bytes);
  // The backup takes the file's name with the last character of the extension replaced, and holds
  // the content from before the save.
  EXPECT_EQ(dir_.Read("TEST.GK~"), bytes);
  EXPECT_TRUE(prompter_.shown().empty());

  auto substitute = Load(Bytes('E'), "E.GK3");
  ASSERT_TRUE(substitute && substitute->IsValid());
  // CreateCalendar picks the class by the kind in the file, and 'E' must give the one with
  // substitute days.
  EXPECT_NE(dynamic_cast<SubstituteHolidayCalendar*>(substitute.get()), nullptr);
}

TEST_F(CalendarFileTest, LoadingSearchesTheCalendarAndAddsTheExtension) {
  dir_.Write("REGION.GK3", Bytes());
  const std::string saved = os::CurrentDirectory();
  os::ChangeDirectory(dir_.path());
  // The bare name is completed to REGION.GK3 and found in the working directory. FileName() keeps
  // the full path, so it stays right after the directory is changed back.
  HolidayCalendar calendar("REGION");
  os::ChangeDirectory(saved);
  EXPECT_TRUE(calendar.IsValid());
  EXPECT_EQ(calendar.FileName(), dir_.File("REGION.GK3"));

  HolidayCalendar missing(dir_.File("NOWHERE"));  // the question is answered with Esc
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(prompter_.LastUtf8(), "Datei " + dir_.File("NOWHERE") + ": Datei nicht gefunden! - \r\x03Wiederholen?");
}

// Failure has two stages. If the header is cut short or has a wrong signature or kind,
// CreateCalendar returns null; if the trouble shows later, it returns a calendar whose IsValid()
// is false. Callers have to check both.
TEST_F(CalendarFileTest, BrokenFilesEndInAMessageAndAnInvalidCalendar) {
  const std::string good = Bytes();
  std::string wrong_signature = good;
  wrong_signature[10] ^= 1;
  std::string wrong_kind = good;
  wrong_kind[kKindOffset] = 'X';
  std::string many_holidays = good;
  many_holidays[kHolidayCountOffset] = '\xFF';
  // The low byte comes first: 0xFF + 0x7F * 256 = 32767, far more holidays than the file holds, so
  // reading runs into its end.
  many_holidays[kHolidayCountOffset + 1] = '\x7F';  // 32767
  std::string negative_count = good;
  // Setting the top bit of the high byte turns the count of 3 into 0x8003, which is -32765 as a
  // signed 16-bit number.
  negative_count[kHolidayCountOffset + 1] = '\x80';
  std::string long_name = good;
  // The first byte after the header is the length of the first weekday name.
  long_name[kCalendarHeaderSize] = '\xFF';  // "Montag" claims 255 characters
  std::string month_count = good;
  month_count[kMonthCountOffset] = 13;

  const std::string not_calendar = "Ungültige Kalenderdefinition (";
  const std::string read_error = ": Fehler beim Lesen! - ";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // part of the last message shown
    bool created;         // CreateCalendar returns a (then invalid) calendar
  };
  const Case cases[] = {
      {"empty", "", not_calendar, false},
      {"header cut short", good.substr(0, 74), not_calendar, false},
      {"wrong signature", wrong_signature, not_calendar, false},
      {"wrong kind", wrong_kind, not_calendar, false},
      {"names cut short", good.substr(0, 120), read_error, true},
      {"last rule cut short", good.substr(0, good.size() - 1), read_error, true},
      {"holiday count 32767", many_holidays, read_error, true},
      {"negative holiday count", negative_count, not_calendar, true},
      {"name longer than the file", long_name, read_error, true},
      {"13 months", month_count, not_calendar, true},
  };
  for (const Case& c : cases) {
    const std::size_t shown = prompter_.shown().size();
    const auto calendar = Load(c.bytes);
    EXPECT_EQ(calendar != nullptr, c.created) << c.what;
    if (calendar) {
      EXPECT_FALSE(calendar->IsValid()) << c.what;
    }
    // Each broken file must give exactly one message, even where loading fails after the header
    // was accepted.
    ASSERT_EQ(prompter_.shown().size(), shown + 1) << c.what;
    EXPECT_NE(prompter_.LastUtf8().find(c.message), std::string::npos) << c.what << ": " << prompter_.LastUtf8();
  }
  // The last row's message in full; the loop compares only parts.
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Ungültige Kalenderdefinition (" + dir_.File("TEST.GK3") + ")!");
}

TEST_F(CalendarFileTest, SaveQuestion) {
  auto calendar = Load(Bytes());
  ASSERT_TRUE(calendar->IsValid());
  calendar->SetMonthName(1, "Jänner"_cp);

  // Cancel makes Save return false and keeps the changes pending, so that the caller can stop what
  // it was doing.
  prompter_.Answer(kCmCancel);
  EXPECT_FALSE(calendar->Save(/*ask=*/true));
  EXPECT_TRUE(calendar->IsModified());
  EXPECT_EQ(prompter_.LastUtf8(), "Änderungen in Kalendarium " + dir_.File("TEST.GK3") + " speichern?");
  EXPECT_EQ(prompter_.shown().back().flags, kMfConfirmation | kMfYesNoCancel);

  // No counts as success: nothing is written, but the modified flag is cleared and the caller may
  // go on.
  prompter_.Answer(kCmNo);
  EXPECT_TRUE(calendar->Save(/*ask=*/true));
  EXPECT_FALSE(calendar->IsModified());
  EXPECT_EQ(dir_.Read("TEST.GK3"), Bytes());

  // Disposing of a modified calendar asks; yes writes it.
  calendar->SetMonthName(1, "Jänner"_cp);
  prompter_.Answer(kCmYes);
  // Runs the destructor, which asks the question. The answer has to be queued before this line.
  calendar.reset();
  const auto reloaded = CreateCalendar(dir_.File("TEST.GK3"));
  EXPECT_EQ(reloaded->MonthName(1), "Jänner"_cp.str());
}

TEST_F(CalendarFileTest, EverySaveRenewsTheBackup) {
  auto calendar = Load(Bytes());
  calendar->SetHolidayName(0, "first");
  ASSERT_TRUE(calendar->Save(false));
  const std::string first = dir_.Read("TEST.GK3");
  EXPECT_EQ(dir_.Read("TEST.GK~"), Bytes());
  calendar->SetHolidayName(0, "second");
  ASSERT_TRUE(calendar->Save(false));
  // The second save replaces the backup with the result of the first one, so the original content
  // is gone by then.
  EXPECT_EQ(dir_.Read("TEST.GK~"), first);
}

TEST_F(CalendarFileTest, AFailedSaveLeavesTheOldFileAndSaysSo) {
  auto calendar = Load(Bytes());
  // "Neujahr" has 7 characters, so the file grows by 193 bytes, well past the 50 spare bytes
  // allowed below.
  calendar->SetHolidayName(0, std::string(200, 'x'));
  // Room for the backup copy but not for the longer new content, even for root.
  rlimit saved_limit{};
  ::getrlimit(RLIMIT_FSIZE, &saved_limit);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that Save can report.
  const auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_limit;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again.
  limit.rlim_cur = Bytes().size() + 50;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const bool saved = calendar->Save(false);  // the file-error question is answered with Esc
  ::setrlimit(RLIMIT_FSIZE, &saved_limit);
  // Restored after the limit, so that the default action never applies while the limit is low.
  // Both are back before the checks, because the limit covers every file this process writes.
  std::signal(SIGXFSZ, saved_signal);

  EXPECT_FALSE(saved);
  EXPECT_TRUE(calendar->IsModified());
  EXPECT_EQ(dir_.Read("TEST.GK3"), Bytes());
  EXPECT_EQ(prompter_.LastUtf8(), "Datei " + dir_.File("TEST.GK3") + ": Fehler beim Schreiben! - \r\x03Wiederholen?");
  // The failed save left the calendar modified, so its destructor asks once more; No keeps it from
  // writing.
  prompter_.Answer(kCmNo);  // the question when the calendar is disposed of
}

TEST(FindCalendarFile, SearchesCurrentThenProgramDirectoryThenPath) {
  TempDir current;
  TempDir on_path;
  InDirectory in(current.path());
  // PATH belongs to the whole process and is put back at the end.
  const std::string saved_path = os::Environment("PATH").value_or("");
  ::setenv("PATH", on_path.path().c_str(), 1);

  // G_KAL is found as G_KAL.GK3 in the program directory.
  const std::string in_program_directory = os::ProgramDirectory() + "G_KAL.GK3";
  {
    // An empty file is enough, as the search goes by name and does not read the content.
    std::FILE* f = std::fopen(in_program_directory.c_str(), "w");
    std::fclose(f);
  }
  EXPECT_EQ(FindCalendarFile("G_KAL"), in_program_directory);
  // The same name now exists in both places, and the working directory has to win.
  current.Write("G_KAL.GK3", "");
  EXPECT_EQ(FindCalendarFile("G_KAL"), current.File("G_KAL.GK3"));
  ::unlink(in_program_directory.c_str());

  on_path.Write("NRW.GK3", "");
  // A decoy with another extension: "NRW" must still lead to the .GK3 file, while a name that
  // brings its own extension is taken as it stands.
  on_path.Write("NRW.OLD", "");
  EXPECT_EQ(FindCalendarFile("NRW"), on_path.File("NRW.GK3"));
  EXPECT_EQ(FindCalendarFile("NRW.OLD"), on_path.File("NRW.OLD"));
  // An empty string reports that no directory holds the file.
  EXPECT_EQ(FindCalendarFile("BAYERN"), "");
  ::setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
