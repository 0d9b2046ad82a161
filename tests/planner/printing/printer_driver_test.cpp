/*
 * Checks how printer driver files are read, from a single line of decimal byte values up to a
 * whole file loaded over the built-in driver. The line cases call the parser directly. The loading
 * cases write a file into a temporary directory and start from the built-in driver, so that
 * replaced, emptied and untouched codes can be told apart. Where a message matters, a
 * ScriptedPrompter is set up before the load, and its record is read afterwards.
 */
#include "planner/printing/printer_driver.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

using namespace std::string_view_literals;

namespace {

// The words after "Druckertreiber" do not count for recognition: other cases here load files whose
// first line ends there.
constexpr const char* kMagicLine = "Korvadex Druckertreiber Nadeldrucker\r\n";

// Takes ints so that values above 127, such as 0xE7, can stand in the braces without a narrowing
// error. Zero bytes are kept, as push_back does not treat them as an end.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

}  // namespace

TEST(PrinterCodeLine, ReadsNumbersUntilTheFirstNonNumber) {
  struct Case {
    const char* line;
    std::string code;
    bool accepted;
  };
  // Of each number the low byte remains: 300 - 256 = 44, 999 - 3 * 256 = 231 = 0xE7, and 256 gives
  // 0. A line that does not begin with a number is accepted as an empty code. Ten numbers are the
  // limit; text after the tenth is a comment, while an eleventh number makes the call fail with
  // the first ten still delivered.
  const Case cases[] = {
      {"27 64", Bytes({27, 64}), true},
      {"27 87 1 doppelte Breite", Bytes({27, 87, 1}), true},
      {"27  64", Bytes({27}), true},  // the second space ends the code
      {"0270 064", Bytes({27, 64}), true},
      {"300", Bytes({44}), true},
      {"999 256", Bytes({0xE7, 0}), true},
      {"27,64", Bytes({27}), true},
      {" 27", "", true},
      {"ESC 64", "", true},
      {"", "", true},
      {"1 2 3 4 5 6 7 8 9 10", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), true},
      {"1 2 3 4 5 6 7 8 9 10 Kommentar", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), true},
      {"1 2 3 4 5 6 7 8 9 10 11", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), false},
  };
  for (const Case& c : cases) {
    // The old content shows that the parser replaces the output, even when the line holds no
    // number.
    std::string code = "old";
    EXPECT_EQ(ParsePrinterCodeLine(c.line, &code), c.accepted) << c.line;
    EXPECT_EQ(code, c.code) << c.line;
  }
}

TEST(LoadPrinterDriver, ReadsElevenCodeLinesInPlace) {
  TempDir dir;
  // The empty second line keeps its place as an empty code, so the codes after it do not move up.
  // The line after the eleventh code is not read as a code.
  const std::string path =
      dir.Write("LASER.KVP", std::string(kMagicLine) +
                                 "27 69\r\n\r\n1 2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8 9\r\n10\r\n12\r\nignored 13\r\n");
  PrinterDriver driver = PrinterDriver::BuiltIn();
  ScriptedPrompter prompter;
  EXPECT_TRUE(LoadPrinterDriver(path, &driver));
  EXPECT_TRUE(prompter.shown().empty());
  const std::string expected[] = {Bytes({27, 69}), "",         Bytes({1, 2}), Bytes({3}),  Bytes({4}), Bytes({5}),
                                  Bytes({6}),      Bytes({7}), Bytes({8, 9}), Bytes({10}), Bytes({12})};
  for (int i = 0; i < kPrinterCodeCount; ++i) EXPECT_EQ(driver.codes[i], expected[i]) << i;
}

TEST(LoadPrinterDriver, OnlyTheMagicLineEmptiesEveryCode) {
  TempDir dir;
  // The first content has no line end, so the end of the file must also complete the first line.
  for (const std::string& content : {std::string("Korvadex Druckertreiber"), std::string(kMagicLine)}) {
    PrinterDriver driver = PrinterDriver::BuiltIn();
    EXPECT_TRUE(LoadPrinterDriver(dir.Write("LEER.KVP", content), &driver));
    for (const std::string& code : driver.codes) EXPECT_EQ(code, "");
  }
}

TEST(LoadPrinterDriver, AWrongFirstLineChangesNothing) {
  TempDir dir;
  // Recognition is case-sensitive and allows no leading blank; an empty file fails as well.
  for (const char* first :
       {"korvadex Druckertreiber\r\n27\r\n", " Korvadex Druckertreiber\r\n27\r\n", "", "\x1A\x00\xFF"}) {
    ScriptedPrompter prompter;
    PrinterDriver driver = PrinterDriver::BuiltIn();
    EXPECT_FALSE(LoadPrinterDriver(dir.Write("X.KVP", first), &driver)) << first;
    EXPECT_EQ(prompter.LastUtf8(), "Gewählter Druckertreiber ist ungültig!");
    EXPECT_EQ(prompter.shown().back().flags, kMfError | kMfOkButton);
    EXPECT_EQ(driver.codes, PrinterDriver::BuiltIn().codes);
  }
}

TEST(LoadPrinterDriver, ElevenNumbersStopLoadingNamingTheLine) {
  TempDir dir;
  const std::string path =
      dir.Write("X.KVP", std::string(kMagicLine) + "1\r\n2\r\n3\r\n1 2 3 4 5 6 7 8 9 10 11\r\n5\r\n");
  ScriptedPrompter prompter;
  PrinterDriver driver = PrinterDriver::BuiltIn();
  EXPECT_FALSE(LoadPrinterDriver(path, &driver));
  EXPECT_EQ(prompter.LastUtf8(), "Zeile 5: zu lang!");
  // Lines before it replaced, the faulty one holding what was read, later ones unchanged.
  EXPECT_EQ(driver.codes[0], Bytes({1}));
  EXPECT_EQ(driver.codes[2], Bytes({3}));
  EXPECT_EQ(driver.codes[3], Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(driver.codes[4], PrinterDriver::BuiltIn().codes[4]);
}

TEST(LoadPrinterDriver, LongLinesBinaryBytesAndOtherLineEnds) {
  TempDir dir;
  // After the cut 252 nines remain, and they must give the same byte as 999, which is 231.
  const std::string long_line = "27 " + std::string(100000, '9');  // cut at 255: still one number
  // The sv suffix keeps the zero byte inside the text. LF, CR and CR LF each end a line: in
  // "2\r\r\n3\n" the first CR ends the 2, and the CR LF after it makes an empty line, which
  // becomes code 3.
  const std::string content =
      "Korvadex Druckertreiber\n" + long_line + std::string("\n\x01\xFF\x00 binary\r2\r\r\n3\n"sv);
  PrinterDriver driver = PrinterDriver::BuiltIn();
  EXPECT_TRUE(LoadPrinterDriver(dir.Write("X.KVP", content), &driver));
  EXPECT_EQ(driver.codes[0], Bytes({27, 999 & 0xFF}));
  EXPECT_EQ(driver.codes[1], "");
  EXPECT_EQ(driver.codes[2], Bytes({2}));
  EXPECT_EQ(driver.codes[3], "");
  EXPECT_EQ(driver.codes[4], Bytes({3}));
  EXPECT_EQ(driver.codes[5], "");  // the file ended: missing lines are empty
}

TEST(LoadPrinterDriver, AMissingFileAsksWhetherToRetry) {
  TempDir dir;
  ScriptedPrompter prompter;
  // "Nein" ends the retry question; the load then fails and leaves the driver as it was.
  prompter.Answer(kCmNo);
  PrinterDriver driver = PrinterDriver::BuiltIn();
  EXPECT_FALSE(LoadPrinterDriver(dir.File("NONE.KVP"), &driver));
  EXPECT_EQ(prompter.LastUtf8(), "Datei " + dir.File("NONE.KVP") + ": Datei nicht gefunden! - \r\x03Wiederholen?");
  EXPECT_EQ(driver.codes, PrinterDriver::BuiltIn().codes);
}
