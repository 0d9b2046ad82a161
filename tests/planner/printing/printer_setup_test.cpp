/*
 * Checks two helpers of the printer setup by tables: one returns the message for the first bad
 * page number, or an empty text, and the other turns a typed file name into the port to store.
 * Neither test creates a file.
 */
#include "planner/printing/printer_setup.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

TEST(PrinterSetupError, ChecksTheNumbersInTheirOrder) {
  struct Case {
    int lines, chars, left, top, bottom;
    const char* message;
  };
  // At least 20 characters must remain beside the left margin: 235 + 20 = 255 passes, 53 + 20 = 73
  // exceeds 72. At least 10 lines must remain between the margins: 5 + 5 + 10 = 20 passes, 71 + 0
  // + 10 = 81 exceeds 80. With several bad numbers the first one in field order is reported.
  const Case cases[] = {
      {80, 72, 5, 2, 2, ""},
      {10, 20, 0, 0, 0, ""},
      {255, 255, 235, 245, 0, ""},
      {20, 40, 20, 5, 5, ""},
      {9, 10, -1, -1, -1, "Zeilen pro Blatt: ungültiger Wert (10 - 255)"},
      {256, 72, 5, 2, 2, "Zeilen pro Blatt: ungültiger Wert (10 - 255)"},
      {80, 19, -1, 2, 2, "Zechein pro Zeile: ungültiger Wert (20 - 255)"},
      {80, 72, 53, 2, 2, "Linker Rand: ungültiger Wert!"},
      {80, 72, -1, 2, 2, "Linker Rand: ungültiger Wert!"},
      {80, 72, 5, 71, 0, "Oberer Rand: ungültiger Wert!"},
      {20, 40, 5, 5, 6, "Unterer Rand: ungültiger Wert!"},
  };
  for (const Case& c : cases) {
    PrinterSetup setup;
    setup.lines_per_page = static_cast<std::int16_t>(c.lines);
    setup.chars_per_line = static_cast<std::int16_t>(c.chars);
    setup.left_margin = static_cast<std::int16_t>(c.left);
    setup.top_margin = static_cast<std::int16_t>(c.top);
    setup.bottom_margin = static_cast<std::int16_t>(c.bottom);
    // The message comes in code page 437, so it is converted before its umlauts can match the
    // UTF-8 literals.
    EXPECT_EQ(cp437::ToUtf8(PrinterSetupError(setup)), c.message) << c.lines << "/" << c.chars;
  }
}

TEST(PortForFileName, BareNamesAsOnDosOthersAsTypedAndRelativeOnesInTheStartDirectory) {
  struct Case {
    const char* name;
    const char* port;
  };
  const Case cases[] = {
      {"LISTE", "/home/anna/LISTE.PRN"},
      {"liste.txt", "/home/anna/LISTE.TXT"},
      {"lpt2", "LPT2"},
      {"com1", "COM1"},
      {"/tmp/a.b/liste", "/tmp/a.b/liste"},
      {"/home/anna/Listen/Woche.prn", "/home/anna/Listen/Woche.prn"},
      {"listen/woche", "/home/anna/listen/woche"},
      {"../liste.txt", "/home/anna/../liste.txt"},
      {"", ""},
      {"|lp -d buero", "|lp -d buero"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortForFileName(c.name, "/home/anna"), c.port) << c.name;
    // A trailing slash on the start directory must not lead to a double slash.
    EXPECT_EQ(PortForFileName(c.name, "/home/anna/"), c.port) << c.name;
  }
}
