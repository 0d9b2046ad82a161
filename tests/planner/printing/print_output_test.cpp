/*
 * Checks the exact bytes a printed appointment list sends to the printer. The port in the setup is
 * a file in a temporary directory, so whatever the output class writes can be read back and
 * compared. The first tests drive that class directly, opening it, writing and closing it, for
 * margins, page length and failures. The later ones pass a list through PrintList with made-up
 * names and build the expected stream piece by piece from control codes, line ends and margins.
 */
#include "planner/printing/print_output.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "common/text.h"
#include "planner/printing/print_list.h"
#include "tests/support/temp_dir.h"

namespace {

// Octal, because "E" and "F" are hexadecimal digits and would be read as part of a hexadecimal
// escape.
constexpr const char* kBoldOn = "\033E";
constexpr const char* kBoldOff = "\033F";
const std::string kBigOn = std::string("\x1BW\x01") + "\x1Bw\x01";
// The length is given because the third byte is zero; without it the string would end before that
// byte.
const std::string kBigOff = std::string("\x1BW\x00", 3) + std::string("\x1Bw\x00", 3);
constexpr const char* kFormFeed = "\x0C";

class FakeNames : public ListNames {
 public:
  std::string DayText(std::int32_t day) const override { return "Mo., " + std::to_string(day) + ".12. 2026"; }
  std::string DepartmentName(int number) const override {
    // Knows the departments 1 and 2 only; at() throws for another number, so a wrong lookup fails
    // the test.
    return std::map<int, std::string>{{1, "Verwaltung"}, {2, "Labor"}}.at(number);
  }
  std::string AreaName(int number) const override { return "Raum " + std::to_string(number); }
  // 1 gives "A", 2 "B" and 3 "C".
  char AreaSymbol(int number) const override { return static_cast<char>('A' + number - 1); }
};

// 40 characters, 20 lines, margins left 2, top 1, bottom 1: 38 characters and 18 lines of text.
PrinterSetup SmallPage(const std::string& port) {
  PrinterSetup setup;
  setup.chars_per_line = 40;
  setup.lines_per_page = 20;
  setup.left_margin = 2;
  setup.top_margin = 1;
  setup.bottom_margin = 1;
  setup.port = port;
  return setup;
}

// Init code, page length 20, one top margin line and the margin.
const std::string kSmallPageStart = std::string("\x1B@\033C\x14") + "\r\n" + "  ";

// The setup's port must be LISTE.PRN in this directory. The file is read while the output object
// still exists, so PrintList itself has to finish the output.
std::string Print(const PrintedList& list, const PrintOptions& options, const PrinterSetup& setup, const TempDir& dir) {
  PrintOutput output(setup, PrinterDriver::BuiltIn());
  PrintList(list, options, FakeNames(), &output);
  return dir.Read("LISTE.PRN");
}

PrintedAppointment Appointment(std::int32_t date, int start, int duration, const std::string& text) {
  return {date, start, duration, text, 1, 1};
}

}  // namespace

// 0x50 is the page length of 80. Two line ends form the top margin, five blanks the left one, and
// closing sends the form feed for a page that is not full.
TEST(PrintOutput, DefaultsSendPageLengthEightyAndFrameTheOutput) {
  TempDir dir;
  PrinterSetup setup;
  setup.port = dir.File("LISTE.PRN");
  PrintOutput output(setup, PrinterDriver::BuiltIn());
  output.OpenOutput();
  output.WriteText("x");
  output.CloseOutput();
  EXPECT_EQ(dir.Read("LISTE.PRN"), std::string("\x1B@\033C\x50") + "\r\n\r\n" + "     x" + kFormFeed);
}

TEST(PrintOutput, DefaultPageHoldsSeventySixTextLines) {
  TempDir dir;
  PrinterSetup setup;
  setup.port = dir.File("LISTE.PRN");
  PrintOutput output(setup, PrinterDriver::BuiltIn());
  output.OpenOutput();
  for (int i = 0; i < 200; ++i) {
    output.WriteText("Zeile");
    output.EndLine();
  }
  output.CloseOutput();
  const std::string printed = dir.Read("LISTE.PRN");
  // Starts with one page and opens another at each form feed. 200 lines give 76 + 76 + 48, and the
  // closing form feed leaves the final 0.
  std::vector<int> lines_per_page = {0};
  for (std::size_t i = 0; i < printed.size(); ++i) {
    if (printed[i] == '\x0C') lines_per_page.push_back(0);
    if (printed.compare(i, 5, "Zeile") == 0) ++lines_per_page.back();
  }
  EXPECT_EQ(lines_per_page, (std::vector<int>{76, 76, 48, 0}));
}

TEST(PrintOutput, OnlyTheMagicLineDriverSendsNoPageLengthGroup) {
  TempDir dir;
  PrinterDriver empty;
  PrinterSetup setup = SmallPage(dir.File("LISTE.PRN"));
  PrintOutput output(setup, empty);
  output.OpenOutput();
  output.EndPage();
  output.CloseOutput();
  // Without driver codes only the margins remain: one top line and two blanks for the first page,
  // and the same again after EndPage. Closing adds nothing.
  EXPECT_EQ(dir.Read("LISTE.PRN"), "\r\n  \r\n  ");
}

TEST(PrintOutput, AnUnopenablePortStopsOutputSilently) {
  TempDir dir;
  PrintOutput output(SmallPage(dir.File("no/dir/LISTE.PRN")), PrinterDriver::BuiltIn());
  output.OpenOutput();
  // Writing and closing after the failed open must be harmless; OutputOk is the one place where
  // the failure shows.
  output.WriteText("x");
  output.CloseOutput();
  EXPECT_FALSE(output.OutputOk());
}

// No column and no line is left for text. The point is that breaking lines and pages still comes
// to an end, so what was printed is not compared.
TEST(PrintOutput, AGeometryWithoutRoomStillEnds) {
  TempDir dir;
  PrinterSetup setup = SmallPage(dir.File("LISTE.PRN"));
  setup.left_margin = 60;  // wider than the line
  setup.top_margin = 30;   // more than the page
  PrintOutput output(setup, PrinterDriver::BuiltIn());
  output.OpenOutput();
  output.WriteText("abc");
  output.Indent(100);
  output.WriteText("de");
  output.CloseOutput();
  EXPECT_TRUE(output.OutputOk());
}

TEST(PrintList, SingleDayWithAnAllDayAppointmentAndDepartmentsAndAreaNames) {
  TempDir dir;
  PrintedList list;
  list.first_day = 16;
  // 510 minutes after midnight is 08:30, and 60 more give 09:30.
  list.appointments = {Appointment(16, kNoTime, 0, "Betriebsausflug"), Appointment(16, 510, 60, "Besprechung")};
  // Each entry closes in three steps: its last line end with the margin, a bare line end for the
  // empty line, and a carriage return that sets the margin again.
  const std::string expected =
      kSmallPageStart + kBoldOn + kBigOn + "Mo., 16.12. 2026" + kBigOff + "\r\n  " + kBoldOff + "\r\n" + "\r  " +
      // all day: no prefix, no indentation
      "Verwaltung\r\n  " + "Raum 1\r\n  " + "Betriebsausflug\r\n  " + "\r\n" + "\r  " +
      // timed: the continuation lines stand 10 right of the margin, the margin comes back after
      "08:30 - 09:30 Verwaltung\r\n            " + "Raum 1\r\n            " + "Besprechung\r\n  " + "\r\n" + "\r  " +
      kFormFeed;
  EXPECT_EQ(Print(list, PrintOptions(), SmallPage(dir.File("LISTE.PRN")), dir), expected);
}

TEST(PrintList, LongTextIsCutIntoPiecesOfTheRemainingWidth) {
  TempDir dir;
  PrintedList list;
  list.scope = ListScope::kArea;
  list.number = 1;
  list.first_day = 7;
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";  // 60
  list.appointments = {Appointment(7, 600, 30, text)};
  PrintOptions options;
  // With the department left out, the text follows the time directly on the first line.
  options.print_department = false;
  // Of 38 columns, "10:00 - 10:30 " takes 14 and leaves 24. The continuation lines are indented by
  // 10 and hold 28. The 60 characters are thus cut at 24 and 52, with 8 left over. The area stands
  // in the heading and is not repeated in the entry.
  const std::string expected = kSmallPageStart + kBoldOn + kBigOn + "Mo., 7.12. 2026" + kBigOff + "\r\n  " +
                               "Raum 1\r\n  " + kBoldOff + "\r\n" + "\r  " + "10:00 - 10:30 " + text.substr(0, 24) +
                               "\r\n            " + text.substr(24, 28) + "\r\n            " + text.substr(52) +
                               "\r\n  " + "\r\n" + "\r  " + kFormFeed;
  EXPECT_EQ(Print(list, options, SmallPage(dir.File("LISTE.PRN")), dir), expected);
}

TEST(PrintList, DepartmentListOverSeveralDaysWithAreaSymbols) {
  TempDir dir;
  PrintedList list;
  list.scope = ListScope::kDepartment;
  list.number = 2;
  list.single_day = false;
  list.appointments = {Appointment(5, 480, 15, "Probe"), Appointment(6, kNoTime, 0, "Inventur")};
  list.appointments[1].area = 3;
  PrintOptions options;
  options.area_mode = AreaPrintMode::kSymbols;
  // A list over several days has no day in its heading, so each entry starts with its own date.
  const std::string expected = kSmallPageStart + kBoldOn + "Labor\r\n  " + kBoldOff + "\r\n" + "\r  " +
                               // the department is not repeated in its own list
                               "Mo., 5.12. 2026, 08:00 - 08:15 A\r\n            " + "Probe\r\n  " + "\r\n" + "\r  " +
                               // without a time the date still stands apart from what follows
                               "Mo., 6.12. 2026 C\r\n            " + "Inventur\r\n  " + "\r\n" + "\r  " + kFormFeed;
  EXPECT_EQ(Print(list, options, SmallPage(dir.File("LISTE.PRN")), dir), expected);
}

TEST(PrintList, AllAreasSingleDayAsSymbolsBesideTheDepartment) {
  TempDir dir;
  PrintedList list;
  list.first_day = 9;
  list.appointments = {Appointment(9, kNoTime, 0, "Wartung")};
  // Area 2 prints as "B". As a symbol it shares the line with the department, where a name would
  // get a line of its own.
  list.appointments[0].area = 2;
  PrintOptions options;
  options.area_mode = AreaPrintMode::kSymbols;
  const std::string expected = kSmallPageStart + kBoldOn + kBigOn + "Mo., 9.12. 2026" + kBigOff + "\r\n  " + kBoldOff +
                               "\r\n" + "\r  " + "Verwaltung B\r\n  " + "Wartung\r\n  " + "\r\n" + "\r  " + kFormFeed;
  EXPECT_EQ(Print(list, options, SmallPage(dir.File("LISTE.PRN")), dir), expected);
}

TEST(PrintList, ManyAppointmentsRunOverPagesWithFormFeeds) {
  TempDir dir;
  PrintedList list;
  list.single_day = false;  // several days, all areas: no heading
  for (int i = 1; i <= 7; ++i) list.appointments.push_back(Appointment(i, kNoTime, 0, "T" + std::to_string(i)));
  PrintOptions options;
  options.print_department = false;
  options.area_mode = AreaPrintMode::kNone;
  PrinterSetup setup = SmallPage(dir.File("LISTE.PRN"));
  setup.lines_per_page = 16;  // 14 text lines a page
  std::string expected = std::string("\x1B@\033C\x10") + "\r\n  ";
  // The line being filled, counted from 1 on each page; there is no heading that would use some
  // up.
  int line = 1;
  for (int i = 1; i <= 7; ++i) {
    // Each appointment: its line, then an empty line; a full page ends with a form feed.
    expected += "Mo., " + std::to_string(i) + ".12. 2026 T" + std::to_string(i);
    // The test's own model of a line end. With text it moves to the next line and counts it;
    // without, it only returns to the margin, since the empty line has already been sent and
    // counted.
    const auto end_line = [&](bool text) {
      if (line >= 14) {
        expected += std::string(kFormFeed) + "\r\n  ";
        line = 1;
      } else {
        expected += text ? "\r\n  " : "\r  ";
        line += text ? 1 : 0;
      }
    };
    end_line(true);
    expected += "\r\n";
    ++line;
    end_line(false);
  }
  // Closing sends its own form feed, here for the page that the seventh entry has just opened.
  expected += kFormFeed;
  EXPECT_EQ(Print(list, options, setup, dir), expected);
}
