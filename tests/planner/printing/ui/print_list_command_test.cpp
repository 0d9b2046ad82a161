/*
 * Runs the print command from the setup dialog to the finished output, on a headless screen and in
 * a temporary directory. Keys are queued first, then the command opens the dialog, reads them and
 * prints to the port in the settings. The expected bytes come from calling the print functions
 * directly with the same setup, driver and options, so these tests cover the way to the output and
 * leave the page layout to others.
 */
#include "planner/printing/ui/print_list_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "planner/calendar/holiday_calendar.h"
#include "platform/os/file.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/planner/settings/test_store.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"

namespace {

class FakeNames : public ListNames {
 public:
  std::string DayText(std::int32_t day) const override { return "Mo., " + std::to_string(day); }
  std::string DepartmentName(int number) const override { return "Abteilung " + std::to_string(number); }
  std::string AreaName(int number) const override { return "Bereich " + std::to_string(number); }
  char AreaSymbol(int number) const override { return static_cast<char>('A' + number); }
};

class FakeList : public PrintableList {
 public:
  // Starts are minutes of the day: 480 is 8:00, and the six short entries run from 10:00 to 10:25.
  // The first text is longer than the 40 characters per line that the fixture sets, and -1 marks
  // the entry without a time.
  PrintedList ListToPrint() const override {
    PrintedList list;
    list.first_day = 2461391;
    list.appointments = {
        {2461391, 480, 30, "Besprechung mit einem Text, der länger ist als eine Zeile des Blattes", 1, 2},
        {2461391, -1, 0, "Ganztags", 1, 3}};
    for (int i = 0; i < 6; ++i) list.appointments.push_back({2461391, 600 + 5 * i, 5, "Kurz", 2, 1});
    return list;
  }
};

struct PrintFixture : TestStore {
  // Driver and options are shared by the whole program, so each fixture resets them; what an
  // earlier test left there would change the printed bytes.
  PrintFixture() {
    ThePrinterDriver() = PrinterDriver::BuiltIn();
    ThePrintOptions() = PrintOptions();
    settings.printer.lines_per_page = 20;  // small pages, so that the list runs over several
    settings.printer.top_margin = 1;
    settings.printer.bottom_margin = 1;
    settings.printer.chars_per_line = 40;
  }
  // Prints the list through the command to `port`, pressing "Drucken".
  void PrintTo(const std::string& port) {
    settings.printer.port = port;
    // The key has to wait in the queue before the command starts, because the call returns after
    // the dialog has closed.
    screen_.PressCode(tui::kKeyEnter);
    PrintListCommand(program, list, names, store, path());
  }
  // The bytes the print output makes of the list with the current setup.
  std::string Direct() {
    // Works on a copy, so the port that a test has set stays in the settings.
    PrinterSetup setup = settings.printer;
    setup.port = File("direct.prn");
    PrintOutput output(setup, ThePrinterDriver());
    PrintList(list.ListToPrint(), ThePrintOptions(), names, &output);
    // The file is read while `output` still exists, so all bytes have to be written when PrintList
    // returns.
    return Read("direct.prn");
  }

  // The program keeps to this screen, so screen_ must be declared, and thereby constructed, before
  // it.
  tui::HeadlessBackend screen_;
  tui::TestProgram program{screen_};
  FakeList list;
  FakeNames names;
};

TEST(PrintListCommand, PrintsToAFileAndThroughAPipeTheSameBytes) {
  PrintFixture f;
  const std::string expected = f.Direct();
  ASSERT_GT(expected.size(), 100u);
  EXPECT_EQ(expected.substr(0, 5), std::string("\x1B\x40\x1B\x43\x14", 5));  // init, page length 20
  EXPECT_GE(std::count(expected.begin(), expected.end(), '\x0C'), 3);        // page breaks and the end

  f.PrintTo(f.File("LISTE.PRN"));
  EXPECT_EQ(f.Read("LISTE.PRN"), expected);
  // The file is read right after the command returns, so the command must have closed the pipe and
  // waited for cat by then.
  f.PrintTo("|cat > " + f.File("piped.prn"));
  EXPECT_EQ(f.Read("piped.prn"), expected);
  EXPECT_EQ(f.Saved(), f.Expected());  // the setup confirmed before printing is saved
}

TEST(PrintListCommand, CancelledOrOkPrintsNothing) {
  PrintFixture f;
  f.settings.printer.port = f.File("LISTE.PRN");
  // Esc cancels, Alt+K is "Ok", which closes the dialog without printing. Neither may create the
  // file.
  for (const std::uint16_t key : {static_cast<std::uint16_t>(tui::kKeyEsc), tui::AltLetter('k')}) {
    f.screen_.PressCode(key);
    PrintListCommand(f.program, f.list, f.names, f.store, f.path());
  }
  EXPECT_FALSE(os::FileExists(f.File("LISTE.PRN")));
}

TEST(PrintListCommand, AnUnopenablePortAsksToRetryAndLosesNothing) {
  PrintFixture f;
  ScriptedPrompter prompter;
  prompter.Answer(kCmYes);  // retry once, then give up
  // The directory "missing" does not exist, so the file cannot be created on either attempt. The
  // confirmed port is kept and saved all the same.
  f.PrintTo(f.File("missing/LISTE.PRN"));
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_NE(prompter.ShownUtf8()[0].find("Datei " + f.File("missing/LISTE.PRN")), std::string::npos);
  EXPECT_EQ(f.settings.printer.port, f.File("missing/LISTE.PRN"));
  EXPECT_EQ(f.Saved(), f.Expected());
}

// A name typed for "Datei" lands in the directory the planner was started in, whatever the current
// directory is, and the setup shows and saves its full path.
TEST(PrintListCommand, ATypedFileNameLandsInTheStartDirectory) {
  PrintFixture f;
  ScriptedPrompter prompter;
  // Differs from the current directory, so that the last check, with its relative name, can show
  // that nothing was written there.
  const std::string start = f.path() + "/start";
  ASSERT_TRUE(std::filesystem::create_directory(start));
  f.settings.printer.port = "LPT1";
  f.screen_.PressCode(tui::AltLetter('a'));  // "Anschluß:"
  // Seven steps lead from LPT1 over LPT2, LPT3 and COM1 to COM4 to "Datei".
  for (int i = 0; i < 7; ++i) f.screen_.PressCode(tui::kKeyDown);
  f.screen_.PressCode(tui::kKeyEnter);  // "Datei"
  prompter.AnswerInput(kCmOk, "liste");
  // Keeps the picture from before "Drucken" is pressed, so the port shown in the dialog can still
  // be searched for after it has closed.
  f.screen_.Freeze();
  f.screen_.PressCode(tui::AltLetter('d'));  // "Drucken"
  PrintListCommand(f.program, f.list, f.names, f.store, start);
  EXPECT_EQ(f.settings.printer.port, start + "/LISTE.PRN");
  EXPECT_GE(f.screen_.Find("/start/LISTE.PRN").y, 0) << f.screen_.Dump();
  EXPECT_EQ(f.Saved(), f.Expected());
  EXPECT_EQ(f.Read("start/LISTE.PRN"), f.Direct());
  EXPECT_FALSE(os::FileExists("LISTE.PRN"));
}

TEST(PlannerListNames, DayTextIsTheWeekdaysFirstTwoLettersAndTheDate) {
  // 16 December 2026 is a Wednesday, hence "Mi.".
  const HolidayCalendar calendar(GermanImage(), "G_KAL.GK3");
  EXPECT_EQ(PlannerListNames(calendar).DayText(calendar.DateToJulian(16, 12, 2026)),
            "Mi., " + calendar.DateText(calendar.DateToJulian(16, 12, 2026)));
}

}  // namespace
