#include "planner/settings/ui/settings_dialogs.h"

#include <gtest/gtest.h>

#include "tests/planner/settings/test_store.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Joins a settings store with a program to run dialogs in. Two screens are involved: `screen` from
// the store records mode switches, while `screen_` takes the input and the drawing.
struct DialogFixture : TestStore {
  // Runs after the members are built, so the program starts with the palette and mouse values of
  // the store's settings, as the dialogs expect.
  DialogFixture() { ApplySettingsToScreen(program, settings); }
  // Must stay declared before `program`, which is constructed with a reference to it.
  tui::HeadlessBackend screen_;
  tui::TestProgram program{screen_};
};

TEST(WorkingDayDialog, RefusesOffGridTimesAndStoresEmptyFieldsAsNone) {
  DialogFixture f;
  ScriptedPrompter prompter;
  f.screen_.Freeze();
  f.screen_.Type("8:03");  // weekday start: refused, the dialog stays open
  f.screen_.PressCode(tui::kKeyEnter);
  for (int i = 0; i < 4; ++i) f.screen_.PressCode(tui::kKeyBackspace);  // corrected: emptied
  f.screen_.PressCode(tui::kKeyTab);
  f.screen_.Type("17:30");
  f.screen_.PressCode(tui::kKeyEnter);
  RunWorkingDayDialog(f.program, f.store);
  EXPECT_TRUE(ShowsPicture(f.screen_, {19, 6}, R"(
╔═[■]═════════ Arbeitstag ══════════════╗
║                                       ║
║  Werktags    08:00  h   bis  18:00  h ║
║                                       ║
║  Samstags    08:00  h   bis  12:00  h ║
║                                       ║
║  Sonntags    00:00  h   bis  00:00  h ║
║                                       ║
║                                       ║
║           Ok     ▄   Abbrechen  ▄     ║
║       ▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀     ║
╚═══════════════════════════════════════╝
)")) << f.screen_.Dump();
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"\x03Ungültige Zeitangabe (5-Minuten-Raster)!"});
  EXPECT_EQ(f.settings.working_hours, (std::array<std::int16_t, 6>{-1, 1050, 480, 720, 0, 0}));
  EXPECT_EQ(f.Saved(), f.Expected());
  EXPECT_EQ(f.Saved().size(), kSettingsFileSize);

  DialogFixture cancelled;
  cancelled.screen_.Type("9:00");
  cancelled.screen_.PressCode(tui::AltLetter('a'));
  RunWorkingDayDialog(cancelled.program, cancelled.store);
  EXPECT_EQ(cancelled.settings.working_hours[0], 480);
  EXPECT_EQ(cancelled.Saved(), "");
}

// Drags the thumb of the double-click bar (delay 8 stands at column 9 of the bar) by `columns`.
void DragDelayBar(tui::HeadlessBackend& screen, int columns) {
  // The dialog stands at (13, 6); the bar begins 24 columns and 4 rows into it, and the thumb is
  // at its column 9. That gives (46, 10), which holds only while the delay is 8.
  const tui::Point thumb = {13 + 24 + 9, 6 + 4};
  screen.Push(tui::Event::Mouse(tui::kEvMouseDown, thumb));
  // The press has to land on the thumb before the move. With 8 columns the pointer ends at (54,
  // 10).
  screen.Push(tui::Event::Mouse(tui::kEvMouseMove, thumb + tui::Point{columns, 0}));
  screen.Push(tui::Event::Mouse(tui::kEvMouseUp, thumb + tui::Point{columns, 0}, 0));
}

// Dragging acts on the running program while the dialog is open, so leaving has to put the old
// delay back there as well as keep the stored one.
TEST(MouseDialog, TheDelayFollowsTheBarAndZurueckRestoresIt) {
  DialogFixture f;
  f.screen_.Freeze();
  DragDelayBar(f.screen_, 8);
  f.screen_.PressCode(tui::AltLetter('z'));
  RunMouseDialog(f.program, f.store);
  // The thumb still stands at column 9 here, because the picture was held before the drag was
  // played.
  EXPECT_TRUE(ShowsPicture(f.screen_, {13, 6}, R"(
╔═[■]════════════ Maus Einstellungen ════════════════╗
║                                                    ║
║  Rechter Knopf:        Maus Doppel-Klick           ║
║   ( ) Nichts          ++     +     +-     -    --  ║
║   ( ) Liste           ◄▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►  ║
║   ( ) Übersicht                                    ║
║   (•) Kalender         [ ] Knöpfe vertauschen      ║
║                                                    ║
║                                                    ║
║                             OK    ▄   Zurück  ▄    ║
║                           ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀    ║
╚════════════════════════════════════════════════════╝
)")) << f.screen_.Dump();
  EXPECT_EQ(f.settings.double_click_delay, 8);
  EXPECT_EQ(f.program.mouse().double_click_ticks, 8);
  EXPECT_EQ(f.Saved(), "");

  // The same drag confirmed, with "Nichts" for the right button and the buttons exchanged.
  DialogFixture confirmed;
  // Three steps up from Kalender, the default: Übersicht, Liste, Nichts. These come before the
  // drag, while the buttons for the right mouse button have the focus.
  for (int i = 0; i < 3; ++i) confirmed.screen_.PressCode(tui::kKeyUp);
  DragDelayBar(confirmed.screen_, 8);
  confirmed.screen_.PressCode(tui::AltLetter('v'));
  confirmed.screen_.PressCode(tui::AltLetter('k'));
  RunMouseDialog(confirmed.program, confirmed.store);
  // Only the direction is checked, since the exact delay depends on how the bar maps columns to
  // values; the next line ties the program to whatever was stored.
  EXPECT_GT(confirmed.settings.double_click_delay, 8);
  EXPECT_EQ(confirmed.program.mouse().double_click_ticks, confirmed.settings.double_click_delay);
  // Nichts is stored as command 0.
  EXPECT_EQ(confirmed.settings.right_button_command, 0);
  EXPECT_TRUE(confirmed.program.mouse().buttons_reversed);
  EXPECT_EQ(confirmed.Saved(), confirmed.Expected());
}

TEST(ColourDialog, ChangesExactlyTheChosenEntryOfTheActivePalette) {
  DialogFixture f;
  f.screen_.Freeze();
  f.screen_.PressCode(tui::kKeyDown);  // group "Menüs"
  f.screen_.PressCode(tui::kKeyTab);
  f.screen_.PressCode(tui::kKeyDown);  // item "Inaktiv", entry 3 (78: dark gray on gray)
  f.screen_.PressCode(tui::kKeyTab);
  f.screen_.PressCode(tui::kKeyRight);  // foreground 9
  f.screen_.PressCode(tui::kKeyTab);
  f.screen_.PressCode(tui::kKeyRight);  // background 7 wraps round to 0
  f.screen_.PressCode(tui::AltLetter('k'));
  const Palette before = f.settings.palettes[kColourPalette];
  RunColourDialog(f.program, f.store);
  EXPECT_TRUE(ShowsPicture(f.screen_, {9, 3}, R"(
╔═[■]═════════════════════ Farben ══════════════════════════╗
║                                                           ║
║  Gruppe            Wahl                    Vordergrund    ║
║   Desktop       ▲   Farbe              ▲   ████◘███████   ║
║   Menüs         ■                      ■   ████████████   ║
║   Dialogfenster ▒                      ▒   ████████████   ║
║   Termine       ▒                      ▒   ████████████   ║
║   T.- Übersicht ▒                      ▒                  ║
║   Kalender      ▒                      ▒   Hintergrund    ║
║   Kalender-Info ▒                      ▒   ████████████   ║
║   Kal.-Berchng. ▒                      ▒   ██████████◘█   ║
║   Kal. ändern   ▒                      ▒                  ║
║   Hilfe         ▒                      ▒  Text Text Text  ║
║   ASCII-Tabelle ▒                      ▒  Text Text Text  ║
║                 ▼                      ▼                  ║
║                                      OK    ▄   Zurück  ▄  ║
║                                    ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║
╚═══════════════════════════════════════════════════════════╝
)")) << f.screen_.Dump();
  Palette expected = before;
  expected[3 - 1] = 0x09;
  EXPECT_EQ(f.settings.palettes[kColourPalette], expected);
  EXPECT_EQ(static_cast<std::uint8_t>(f.program.Palette()[3 - 1]), 0x09);  // the screen uses it at once
  EXPECT_EQ(f.Saved(), f.Expected());

  DialogFixture cancelled;
  cancelled.screen_.PressCode(tui::kKeyTab);
  cancelled.screen_.PressCode(tui::kKeyTab);
  cancelled.screen_.PressCode(tui::kKeyRight);
  cancelled.screen_.PressCode(tui::kKeyEsc);
  RunColourDialog(cancelled.program, cancelled.store);
  EXPECT_EQ(cancelled.settings.palettes, Settings::DefaultPalettes());
  EXPECT_EQ(cancelled.Saved(), "");
}

// Ok on the mode already in use neither switches nor saves, which spares the screen a needless
// reset.
TEST(VideoModeDialog, SwitchesAndSavesOnlyAChangedChoice) {
  DialogFixture f;
  f.screen_.Freeze();
  f.screen_.PressCode(tui::kKeyEnter);
  RunVideoModeDialog(f.program, f.store);
  EXPECT_TRUE(ShowsPicture(f.screen_, {21, 9}, R"(
╔═[■]═══════ Videomodus ════════════╗
║                                   ║
║  (•) 25    Zeilen         OK    ▄ ║
║  ( ) 43/50 Zeilen       ▀▀▀▀▀▀▀▀▀ ║
║                         Zurück  ▄ ║
║                         ▀▀▀▀▀▀▀▀▀ ║
╚═══════════════════════════════════╝
)")) << f.screen_.Dump();
  EXPECT_TRUE(f.screen.switches.empty());
  EXPECT_EQ(f.Saved(), "");

  // The same fixture goes on, so the single recorded switch below also confirms that the first run
  // added none.
  f.screen_.PressCode(tui::kKeyDown);
  f.screen_.PressCode(tui::kKeyEnter);
  RunVideoModeDialog(f.program, f.store);
  EXPECT_EQ(f.screen.switches, std::vector<std::uint16_t>{kScreenColour | kScreenSmallFont});
  // The expected bytes take their mode from the recording screen, so this holds only if the switch
  // came before the save.
  EXPECT_EQ(f.Saved(), f.Expected());
  // The mode is the last thing in the file, stored low byte first: 0x03, 0x01 is 0x0103. Taking
  // the rest of the file from 628 also shows that nothing follows it.
  EXPECT_EQ(f.Saved().substr(628), std::string("\x03\x01", 2));
}

TEST(VideoModeDialog, ATerminalThatKeepsItsSizeIsReportedAndNothingSaved) {
  DialogFixture f;
  ScriptedPrompter prompter;
  f.screen.keeps_size = true;
  f.screen_.PressCode(tui::kKeyDown);
  f.screen_.PressCode(tui::kKeyEnter);
  RunVideoModeDialog(f.program, f.store);
  EXPECT_EQ(f.screen.switches, std::vector<std::uint16_t>{kScreenColour | kScreenSmallFont});
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"\003Das Terminal hat seine\r\003Größe behalten."});
  EXPECT_EQ(f.Saved(), "");
  EXPECT_EQ(f.settings.screen_mode, Settings().screen_mode);
}

}  // namespace
