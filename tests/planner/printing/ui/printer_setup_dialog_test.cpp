/*
 * Drives the printer setup dialog and the port dialog inside it with queued keys, then checks the
 * result, the settings in memory, the saved file and, in places, the picture on the screen.
 * "Drucken" returns true and "Ok" false, and both save; Esc drops every change, including a port
 * already chosen in the inner dialog. Keys and scripted answers must be in place before a dialog
 * is run, since the call comes back when the dialog closes.
 */
#include "planner/printing/ui/printer_setup_dialog.h"

#include <gtest/gtest.h>

#include "tests/planner/settings/test_store.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Driver and options belong to the fixture and are handed over by pointer, so a test sees what the
// dialog stored in them, and nothing carries over to the next test.
struct SetupFixture : TestStore {
  tui::HeadlessBackend screen_;
  tui::TestProgram program{screen_};
  PrinterDriver driver = PrinterDriver::BuiltIn();
  PrintOptions options;

  bool Run() { return RunPrinterSetup(program, store, &driver, &options, "/home/anna"); }
};

TEST(PrinterSetupDialog, ShowsTheSetupAndPrintSavesEverything) {
  SetupFixture f;
  // Holds the picture of the open dialog; without it the comparison after Run would meet a screen
  // from which the dialog has gone.
  f.screen_.Freeze();
  f.screen_.PressCode(tui::kKeyEnter);  // "Drucken" is the default button
  EXPECT_TRUE(f.Run());
  EXPECT_TRUE(ShowsPicture(f.screen_, {10, 4}, R"(
╔═[■]═════════════════ Drucker . . . ═════════════════════╗
║                                                         ║
║  Zeilen pro Blatt : 80             Treiber:           ▄ ║
║  Zeichen pro Zeile: 72    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                                         ║
║  Ränder -    links: 5                                   ║
║               oben: 2              Anschluß:          ▄ ║
║              unten: 2     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                          LPT1                           ║
║                                                         ║
║  [X] Abteilung ausdrucken             Drucken   ▄       ║
║                                      ▀▀▀▀▀▀▀▀▀▀▀▀       ║
║  ( ) Keine Bereiche                      Ok     ▄       ║
║  (•) Bereiche ausdrucken             ▀▀▀▀▀▀▀▀▀▀▀▀       ║
║  ( ) Bereiche als Symbol              Abbruch   ▄       ║
║                                      ▀▀▀▀▀▀▀▀▀▀▀▀       ║
╚═════════════════════════════════════════════════════════╝
)")) << f.screen_.Dump();
  EXPECT_EQ(f.Saved(), f.Expected());
  EXPECT_EQ(f.Saved().size(), kSettingsFileSize);
}

TEST(PrinterSetupDialog, ChecksTheNumbersInOrderAndStaysOpen) {
  struct Case {
    const char* texts[5];  // lines, characters, left, top, bottom
    const char* message;
  };
  // The first row has five bad numbers but expects one message, the one for the first field. An
  // empty field is refused like a number out of range. The margin rows fail by one: 72 - 53 = 19
  // characters, 80 - 71 = 9 lines and 20 - 5 - 6 = 9 lines remain.
  const Case cases[] = {
      {{"9", "19", "99", "99", "99"}, "Zeilen pro Blatt: ungültiger Wert (10 - 255)"},
      {{"", "72", "5", "2", "2"}, "Zeilen pro Blatt: ungültiger Wert (10 - 255)"},
      {{"80", "19", "99", "99", "99"}, "Zechein pro Zeile: ungültiger Wert (20 - 255)"},
      {{"80", "72", "53", "2", "2"}, "Linker Rand: ungültiger Wert!"},
      {{"80", "72", "5", "71", "0"}, "Oberer Rand: ungültiger Wert!"},
      {{"20", "40", "5", "5", "6"}, "Unterer Rand: ungültiger Wert!"},
  };
  for (const Case& c : cases) {
    SetupFixture f;
    ScriptedPrompter prompter;
    for (const char* text : c.texts) {
      // Tab goes before each field but the first. The comparison is of addresses, not of texts, so
      // the first text of a row must not occur again in that row: equal literals may share one
      // address, and the Tab would be left out.
      if (text != c.texts[0]) f.screen_.PressCode(tui::kKeyTab);
      f.screen_.PressCode(tui::kKeyDel);  // the whole text is selected
      f.screen_.Type(text);
    }
    f.screen_.PressCode(tui::kKeyEnter);  // refused: the dialog stays open
    f.screen_.PressCode(tui::kKeyEsc);
    EXPECT_FALSE(f.Run());
    // Exactly one message: Enter checks the numbers, while Esc leaves the dialog without checking
    // them again.
    EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{std::string("\x03") + c.message}) << c.message;
    EXPECT_EQ(f.settings.printer.lines_per_page, 80);
    EXPECT_EQ(f.Saved(), "");
  }
}

TEST(PrinterSetupDialog, OkSavesWithoutPrintingAndAbbruchChangesNothing) {
  {
    SetupFixture f;
    // The first field has the focus and its text is selected, so typing replaces 80 with 66.
    f.screen_.Type("66");
    f.screen_.PressCode(tui::AltLetter('g'));  // department off
    f.screen_.PressCode(tui::AltLetter('s'));  // areas as symbols
    f.screen_.PressCode(tui::AltLetter('k'));
    // False means "do not print" here, not "cancelled": the checks below find the changes stored
    // and saved.
    EXPECT_FALSE(f.Run());
    EXPECT_EQ(f.settings.printer.lines_per_page, 66);
    EXPECT_FALSE(f.options.print_department);
    EXPECT_EQ(f.options.area_mode, AreaPrintMode::kSymbols);
    EXPECT_EQ(f.Saved(), f.Expected());
    EXPECT_EQ(f.Saved().size(), kSettingsFileSize);
  }
  {
    SetupFixture f;
    ScriptedPrompter prompter;
    // The answer is scripted ahead, for the file name question that choosing "Datei" brings up.
    prompter.AnswerInput(kCmOk, "liste");
    f.screen_.Type("66");
    f.screen_.PressCode(tui::AltLetter('g'));
    f.screen_.PressCode(tui::AltLetter('a'));  // the port dialog: "Datei"
    f.screen_.PressCode(tui::kKeyEnd);
    for (int i = 0; i < 7; ++i) f.screen_.PressCode(tui::kKeyDown);
    f.screen_.PressCode(tui::kKeyEnter);
    f.screen_.Freeze();
    f.screen_.PressCode(tui::kKeyEsc);
    EXPECT_FALSE(f.Run());
    // The dialog begins at row 4 and shows the port eight rows further down, so it stands in row
    // 12.
    EXPECT_TRUE(f.screen_.RowContains(12, "LISTE.PRN")) << f.screen_.Dump();  // shown, not stored
    const Settings defaults;
    // Comparing the encoded bytes covers all stored settings at once, not just the fields touched
    // here.
    EXPECT_EQ(EncodeSettings(f.settings, kScreenColour), EncodeSettings(defaults, kScreenColour));
    EXPECT_TRUE(f.options.print_department);
    EXPECT_EQ(f.Saved(), "");
  }
}

TEST(PortDialog, PreselectsTheCurrentPortAndMakesFileNamesPorts) {
  tui::HeadlessBackend screen;
  tui::TestProgram program(screen);
  ScriptedPrompter prompter;
  // The frozen picture shows COM2 selected, while the Down key that follows moves the choice to
  // COM3, which is what the dialog returns.
  screen.Freeze();  // as it opens: the current port preselected
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  EXPECT_EQ(RunPortDialog(program, "COM2", "/home/anna"), "COM3");
  EXPECT_TRUE(ShowsPicture(screen, {20, 6}, R"(
╔═[■]══════ Druckeranschluß ═══════════╗
║ (COM2)                               ║
║                                      ║
║  ( ) LPT1                  Ok    ▄   ║
║  ( ) LPT2                ▀▀▀▀▀▀▀▀▀   ║
║  ( ) LPT3                Zurück  ▄   ║
║  ( ) COM1                ▀▀▀▀▀▀▀▀▀   ║
║  (•) COM2                            ║
║  ( ) COM3                            ║
║  ( ) COM4                            ║
║  ( ) Datei                           ║
╚══════════════════════════════════════╝
)")) << screen.Dump();

  struct Case {
    const char* port;
    int answer;
    const char* typed;
    const char* result;
  };
  // LPT1 as the result means that the old port is kept: after an empty name, after cancelling and
  // for a path that is too long. The last name has 70 characters and would fit by itself, but
  // "/home/anna/" adds 11, which makes 81.
  const Case cases[] = {
      {"LPT1", kCmOk, "LISTE", "/home/anna/LISTE.PRN"},
      {"LPT1", kCmOk, "liste.txt", "/home/anna/LISTE.TXT"},
      {"LPT1", kCmOk, "/tmp/Liste", "/tmp/Liste"},
      {"LPT1", kCmOk, "|cat > out", "|cat > out"},
      {"LPT1", kCmOk, "", "LPT1"},
      {"LPT1", kCmCancel, "liste", "LPT1"},
      // The settings file keeps at most 79 characters: a longer full path is refused.
      {"LPT1", kCmOk, "listen/des/jahres/zweitausendsiebenundzwanzig/fuer/die/abteilung/x.prn", "LPT1"},
  };
  for (const Case& c : cases) {
    prompter.AnswerInput(c.answer, c.typed);
    for (int i = 0; i < 7; ++i) screen.PressCode(tui::kKeyDown);
    screen.PressCode(tui::kKeyEnter);
    EXPECT_EQ(RunPortDialog(program, c.port, "/home/anna"), c.result) << c.typed;
  }
  // Written in octal because a hexadecimal escape would run on into the letters "De", which are
  // hex digits too.
  EXPECT_EQ(prompter.LastUtf8(), "\003Der Pfad ist länger als 79 Zeichen!");
  screen.PressCode(tui::kKeyEnter);  // a file port preselects "Datei", which asks for the name
  prompter.AnswerInput(kCmOk, "neu");
  EXPECT_EQ(RunPortDialog(program, "/tmp/alt.prn", "/home/anna"), "/home/anna/NEU.PRN");
}

TEST(PrinterSetupDialog, ADriverIsStoredOnlyWhenItLoads) {
  SetupFixture f;
  ScriptedPrompter prompter;
  const std::string good = f.Write("GUT.KVP", "Korvadex Druckertreiber\r\n27 64\r\n");
  const std::string bad = f.Write("SCHLECHT.KVP", "kein Treiber\r\n");
  // The bad file comes first, so the good one must load after a refusal. Each pass opens the
  // dialog anew and closes it with "Ok".
  for (const std::string& path : {bad, good}) {
    f.screen_.PressCode(tui::AltLetter('t'));
    f.screen_.Type(path);
    f.screen_.PressCode(tui::kKeyEnter);
    f.screen_.PressCode(tui::AltLetter('k'));
    EXPECT_FALSE(f.Run());
  }
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"Gewählter Druckertreiber ist ungültig!"});
  EXPECT_EQ(f.settings.printer.driver_file, good);
  EXPECT_EQ(f.driver.Code(PrinterCodeId::kInit), "\x1B\x40");
  // The built-in driver starts its output with 27 64 too, so the init code alone proves little.
  // The empty form feed, from a line absent in the file, shows that the codes were replaced.
  EXPECT_EQ(f.driver.Code(PrinterCodeId::kFormFeed), "");
  EXPECT_EQ(f.Saved(), f.Expected());
}

}  // namespace
