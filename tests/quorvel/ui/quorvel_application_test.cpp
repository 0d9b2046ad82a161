// Quorvel's screen on the headless screen.
#include "quorvel/ui/quorvel_application.h"

#include <gtest/gtest.h>

#include "planner/help/help_file.h"
#include "quorvel/definition_file.h"
#include "quorvel/ui/progress_window.h"
#include "tests/platform/tui/picture.h"
#include "tests/support/in_directory.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// Posts one command and lets Run carry it out without any scripted key. The application lives on,
// so its rectangle or exit code can be read afterwards.
void Carry(QuorvelApplication& quorvel, std::uint16_t command) {
  quorvel.PostCommand(command);
  quorvel.Run();
}

TEST(QuorvelScreen, ShowsItsMenusAndStatusLineAndKeepsTheModeWithA) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  // Run plays the script in order: Alt-H opens the menu, Freeze keeps that picture for the checks
  // after Run, and Esc closes the menu so that the script does not run out while it waits.
  screen.PressCode(tui::AltLetter('H'));
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);
  quorvel.Run();
  EXPECT_TRUE(tui::ShowsPicture(screen, {3, 1}, R"(
┌────────────────────────────────┐
│  Hilfedatei erstellen          │
│  Größe des Fensters bestimmen  │
│  Videomodus ändern             │
└────────────────────────────────┘
)")) << screen.Dump();
  EXPECT_TRUE(screen.RowContains(24, "Alt-X Exit  F10 Menü")) << screen.RowText(24);
  EXPECT_EQ(quorvel.Size().y, 25);
}

TEST(QuorvelScreen, WithoutColoursTheVideoModeItemIsMissing) {
  tui::HeadlessBackend screen;
  screen.SetColours(false);
  QuorvelApplication quorvel(screen, "");
  screen.PressCode(tui::AltLetter('H'));
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);
  quorvel.Run();
  // Find gives x = -1 for text that is not in the picture. The second check proves that the menu
  // was open, so the missing item cannot come from an empty screen.
  EXPECT_EQ(screen.Find("Videomodus").x, -1) << screen.Dump();
  EXPECT_NE(screen.Find("Hilfedatei erstellen").x, -1) << screen.Dump();
}

TEST(FormatDialog, RefusesTheFirstInvalidFieldAndKeepsWhatWasTyped) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  ScriptedPrompter prompter;
  quorvel.PostCommand(qcm::kFormatDialog);
  // Frozen before any typing, so the picture below holds the starting values 72 and 80, not 60 and
  // 90.
  screen.Freeze();
  // Lines per sheet 60, characters per line 256: refused; then 90 and OK.
  screen.Type("60");
  screen.PressCode(tui::kKeyTab);
  screen.Type("256");
  // This Enter is refused because of 256, and the dialog stays open with both entries. No answer
  // is queued, so the message box returns kCmCancel.
  screen.PressCode(tui::kKeyEnter);
  // Alt-E goes back to the refused field, where three backspaces remove the digits of 256.
  screen.PressCode(tui::AltLetter('E'));
  for (int i = 0; i < 3; ++i) screen.PressCode(tui::kKeyBackspace);
  screen.Type("90");
  screen.PressCode(tui::AltLetter('L'));
  for (int i = 0; i < 2; ++i) screen.PressCode(tui::kKeyBackspace);
  screen.Type("0");
  // Alt-B clears Blocksatz, which was on, so justification ends up false while the untouched
  // hyphenation stays true.
  screen.PressCode(tui::AltLetter('B'));
  screen.PressCode(tui::kKeyEnter);
  quorvel.Run();
  EXPECT_TRUE(tui::ShowsPicture(screen, {13, 7}, R"(
╔═[■]═════════════════ Format ══════════════════════╗
║                                                   ║
║  Zeilen pro Blatt:  72   Ränder: Links 5  Zeichen ║
║  Zeichen pro Zeile: 80           Oben  2  Zeilen  ║
║                                  Unten 2  Zeilen  ║
║                                                   ║
║   [X] Silbentrennung         Ok    ▄   Zurück  ▄  ║
║   [X] Blocksatz            ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║
║                                                   ║
╚═══════════════════════════════════════════════════╝
)")) << screen.Dump();
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"\003Zeichen pro Zeile: ungültiger Wert!"});
  const quorvel::FormatSettings& settings = quorvel.format_settings();
  EXPECT_EQ(settings.page_lines, 60);
  EXPECT_EQ(settings.line_width, 90);
  EXPECT_EQ(settings.margin_left, 0);
  EXPECT_TRUE(settings.hyphenation);
  EXPECT_FALSE(settings.justification);
}

// Compiles a one-page help source in `dir` with the rectangle Quorvel holds.
help::WindowRect CompiledRect(const TempDir& dir, QuorvelApplication& quorvel) {
  dir.Write("KORVADEX.HSD", "{$G DESKTOP}Korvadex plant Termine.\r\n");
  dir.Write("KVHLP.DEF", quorvel::EncodeDefinitionFile({{"DESKTOP", 1401}}));
  // The compile command is given no path, so the directory with the two files must be current. The
  // old one comes back on return.
  const InDirectory in(dir.path());
  Carry(quorvel, qcm::kCompileHelp);
  const std::string bytes = dir.Read("KORVADEX.HLP");
  help::HelpHeader header;
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that has one. If the help file is missing, bytes is empty and substr(0, n) still
  // works.
  EXPECT_TRUE(help::DecodeHeader(std::string_view(bytes).substr(0, help::kHeaderSize), &header));
  return header.rect;
}

TEST(SizeDialog, ArrowsMoveShiftArrowsResizeAndTheHelpFileGetsTheRectangle) {
  TempDir dir;
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  ScriptedPrompter prompter;
  quorvel.PostCommand(qcm::kWindowSize);
  // Shift-Left takes one column off the right side. From {5, 5, 75, 20} the first three keys lead
  // to {7, 6, 77, 21}, the last to {7, 6, 76, 21}.
  for (const std::uint16_t key : {tui::kKeyRight, tui::kKeyRight, tui::kKeyDown, tui::kKeyShiftLeft}) {
    screen.PressCode(key);
  }
  screen.PressCode(tui::kKeyEnter);  // ends moving
  screen.PressCode(tui::kKeyEnter);  // O~k~
  quorvel.Run();
  EXPECT_EQ(quorvel.help_window_rect(), (help::WindowRect{7, 6, 76, 21}));
  EXPECT_EQ(CompiledRect(dir, quorvel), (help::WindowRect{7, 6, 76, 21}));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(SizeDialog, TheMouseMovesItByItsTopAndResizesItByItsCornerDownTo30By7) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  quorvel.PostCommand(qcm::kWindowSize);
  // The dialog stands at desktop row 5, screen row 6: drag its top line three columns left.
  screen.Push(tui::Event::Mouse(tui::kEvMouseDown, {20, 6}));
  // Three columns left turn {5, 5, 75, 20} into {2, 5, 72, 20}. The right and lower bounds are
  // exclusive and a screen row is the desktop row plus one, so the corner cell is column 71, row
  // 20.
  screen.Push(tui::Event::Mouse(tui::kEvMouseMove, {17, 6}));
  screen.Push(tui::Event::Mouse(tui::kEvMouseUp, {17, 6}, 0));
  // Then its lower right corner (now column 71, row 20) far up and left.
  screen.Push(tui::Event::Mouse(tui::kEvMouseDown, {71, 20}));
  // A corner at column 10, row 8 would leave 9 by 3 cells. The size stops at 30 by 7 instead: 2 +
  // 30 = 32 and 5 + 7 = 12.
  screen.Push(tui::Event::Mouse(tui::kEvMouseMove, {10, 8}));
  screen.Push(tui::Event::Mouse(tui::kEvMouseUp, {10, 8}, 0));
  screen.Freeze();
  screen.PressCode(tui::kKeyEnter);
  quorvel.Run();
  EXPECT_EQ(quorvel.help_window_rect(), (help::WindowRect{2, 5, 32, 12}));
  EXPECT_TRUE(tui::ShowsPicture(screen, {2, 6}, R"(
╔═[■]══ Größe/Position ══════╗
║ Sie können die     Ok    ▄ ║
║ Größe ändern,    ▀▀▀▀▀▀▀▀▀ ║
║ indem Sie die              ║
║ rechte untere    Zurück  ▄ ║
║ Ecke mit der     ▀▀▀▀▀▀▀▀▀ ║
╚════════════════════════════╝
)")) << screen.Dump();
}

TEST(SizeDialog, ZurueckKeepsTheOldRectangle) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  quorvel.PostCommand(qcm::kWindowSize);
  screen.PressCode(tui::kKeyRight);
  screen.PressCode(tui::kKeyEnter);
  // Enter only ended the moving, so Esc meets the dialog itself and drops the step to the right.
  screen.PressCode(tui::kKeyEsc);
  quorvel.Run();
  EXPECT_EQ(quorvel.help_window_rect(), help::WindowRect{});
}

TEST(VideoModeDialog, ShowsTheCurrentMode) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  quorvel.PostCommand(qcm::kVideoMode);
  screen.Freeze();
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  quorvel.Run();
  EXPECT_TRUE(tui::ShowsPicture(screen, {22, 9}, R"(
╔═[■]══════ Videomodus ═══════════╗
║                                 ║
║   (•) 25 Zeilen        Ok    ▄  ║
║   ( ) 43/50 Zeilen   ▀▀▀▀▀▀▀▀▀  ║
║                      Zurück  ▄  ║
║                      ▀▀▀▀▀▀▀▀▀  ║
╚═════════════════════════════════╝
)")) << screen.Dump();
}

TEST(QuorvelScreen, AFailedJobEndsTheProgramWith255) {
  TempDir dir;
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  ScriptedPrompter prompter;
  dir.Write("KORVADEX.HSD", "{$Q}\r\n");
  dir.Write("KVHLP.DEF", quorvel::EncodeDefinitionFile({{"DESKTOP", 1401}}));
  // Declared after dir and so destroyed before it: the old directory is current again when the
  // temporary one is removed.
  const InDirectory in(dir.path());
  Carry(quorvel, qcm::kCompileHelp);
  EXPECT_EQ(quorvel.exit_code(), 255);
  EXPECT_EQ(prompter.shown().size(), 1u);
}

TEST(ProgressWindow, ShowsItsTextAndEachPageAtOnce) {
  tui::HeadlessBackend screen;
  QuorvelApplication quorvel(screen, "A");
  auto* window = quorvel.desktop()->Insert(std::make_unique<ProgressWindow>(
      tui::Point{45, 8}, quorvel.desktop()->Size(), "Bitte warten - formatiere Hilfedatei!"));
  // Run is not called in this test, so the text must reach the screen during Insert and PageDone
  // themselves.
  window->PageDone(2, 12);
  EXPECT_TRUE(tui::ShowsPicture(screen, {17, 8}, R"(
╔═══════════════════════════════════════════╗
║                                           ║
║   Bitte warten - formatiere Hilfedatei!   ║
║                                           ║
)")) << screen.Dump();
  EXPECT_TRUE(screen.RowContains(12, "2.Pass,  12. Seite, ")) << screen.RowText(12);
  EXPECT_TRUE(screen.RowContains(12, " Bytes frei")) << screen.RowText(12);
}

}  // namespace
