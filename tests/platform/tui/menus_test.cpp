/*
 * Sends scripted keys and mouse events through the menu bar and status line on a headless screen,
 * then checks the commands that come out or the cells that were drawn. Input is queued before the
 * run that reads it, with Alt-X last so that the run ends. TestProgram supplies the menus and
 * keeps the commands that its views did not use up.
 */
#include "platform/tui/menus.h"

#include <gtest/gtest.h>

#include "platform/tui/controls.h"
#include "platform/tui/window.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// Input the test queued earlier is read before `keys`. The result holds the commands noted since
// the program was built, and the quit behind Alt-X is not among them, so an empty result means
// nothing was chosen.
std::vector<std::uint16_t> RunWith(HeadlessBackend& screen, TestProgram& program, std::vector<KeyEvent> keys) {
  for (const KeyEvent& key : keys) screen.PressKey(key);
  screen.PressCode(AltLetter('x'));
  program.Run();
  return program.commands;
}

TEST(MenuBar, KeyboardChoosesItemsThroughSubmenus) {
  const KeyEvent f10 = CodeKey(FunctionKey(10)), down = CodeKey(kKeyDown), enter = CodeKey(kKeyEnter),
                 right = CodeKey(kKeyRight), esc = CodeKey(kKeyEsc);
  struct Case {
    std::vector<KeyEvent> keys;
    std::vector<std::uint16_t> commands;
  };
  // clang-format off
  const Case cases[] = {
      {{f10, enter}, {kCmAlpha}},
      {{f10, down, enter}, {kCmBeta}},                          // the separator is skipped
      {{f10, down, down, enter, enter}, {kCmGamma}},            // Enter opens the submenu
      {{f10, down, down, right, enter}, {kCmGamma}},
      {{CodeKey(AltLetter('d')), CharKey('b')}, {kCmBeta}},     // hot keys
      {{CodeKey(AltLetter('d')), CharKey('m'), CharKey('g')}, {kCmGamma}},
      {{f10, esc}, {}},
      {{f10, right, enter}, {kCmArrange}},                      // right moves to the next menu
      {{CodeKey(FunctionKey(2))}, {kCmAlpha}},                  // a shortcut from anywhere
  };
  // clang-format on
  for (const Case& c : cases) {
    // Commands pile up in a program, so a shared one would carry the choices of one case into the
    // next.
    HeadlessBackend screen;
    TestProgram program(screen);
    EXPECT_EQ(RunWith(screen, program, c.keys), c.commands);
  }
}

TEST(MenuBar, DisabledItemsAreShownButNotChosen) {
  HeadlessBackend screen;
  TestProgram program(screen);
  program.DisableCommand(kCmBeta);
  screen.PressCode(FunctionKey(10));
  screen.PressCode(kKeyDown);
  screen.PressCode(kKeyEnter);  // Beta: nothing happens, the menu stays open
  // The colour check after the run needs the menu as it stands here, still open on Beta. The Esc
  // that follows closes it, so that Alt-X can end the run.
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  EXPECT_TRUE(RunWith(screen, program, {}).empty());
  const Point beta = screen.Find("Beta");
  EXPECT_EQ(screen.AttrAt(beta), StandardColour(kMenuSelectedDisabled));
}

TEST(MenuBar, OpenMenuShowsItsBoxAndTheStatusLineFollowsTheItem) {
  HeadlessBackend screen;
  TestProgram program(screen);
  program.status_line()->SetHintProvider([](std::uint16_t context) { return "Hinweis " + std::to_string(context); });
  screen.PressCode(FunctionKey(10));
  screen.PressCode(kKeyDown);
  screen.PressCode(kKeyDown);
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  RunWith(screen, program, {});
  const HeadlessBackend& s = screen;
  // Row 0 is the bar, so the box starts on row 1: Alpha is on 2, the separator on 3, Beta on 4 and
  // Mehr on 5.
  EXPECT_TRUE(s.RowContains(1, "┌"));
  EXPECT_TRUE(s.RowContains(2, "Alpha") && s.RowContains(2, "F2"));
  EXPECT_TRUE(s.RowContains(3, "├"));
  EXPECT_TRUE(s.RowContains(5, "Mehr") && s.RowContains(5, "►"));
  // Two steps down lead from Alpha over Beta to Mehr, whose help context is 13.
  EXPECT_TRUE(s.RowContains(24, "Hinweis 13"));
}

TEST(MenuBar, MouseOpensAndChooses) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.Click({2, 0});  // Datei
  // Row 4 is Beta: border, Alpha and separator take rows 1 to 3.
  screen.Push(Event::Mouse(kEvMouseDown, {4, 4}));
  screen.Push(Event::Mouse(kEvMouseUp, {4, 4}, 0));  // Beta
  EXPECT_EQ(RunWith(screen, program, {}), (std::vector<std::uint16_t>{kCmBeta}));
}

TEST(MenuBar, ThePlainUmlautKeyIsAShortcutOnlyWhereNoInputLineTakesIt) {
  HeadlessBackend screen;
  TestProgram program(screen);
  EXPECT_EQ(RunWith(screen, program, {CharKey(0x81)}), (std::vector<std::uint16_t>{kCmArrange}));

  HeadlessBackend screen2;
  TestProgram program2(screen2);
  auto* window = program2.desktop()->Insert(std::make_unique<Window>(Rect{0, 0, 40, 10}, "Eingabe", 1));
  auto* input = window->Insert(std::make_unique<InputLine>(Rect{2, 2, 30, 3}, 20));
  // The selected input line gets the key before the menu bar can take it as a shortcut. Without
  // this the second run would show kCmArrange as the first does.
  input->Select();
  EXPECT_TRUE(RunWith(screen2, program2, {CharKey(0x81)}).empty());
  EXPECT_EQ(input->Text(), "\x81");
}

TEST(StatusLine, DefinitionFollowsTheHelpContextAndKeysIssueCommands) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.PressCode(FunctionKey(1));
  Dialog dialog({10, 5, 40, 12}, "Dialog");
  dialog.SetHelpContext(1200);
  screen.PressCode(kKeyEsc);
  program.desktop()->ExecView(&dialog);
  // Read before the next Run, while the row still shows the dialog's definition: 1200 lies in 0 to
  // 1400, the desktop's 1401 in the range after it.
  EXPECT_TRUE(screen.RowContains(24, "F1 Hilfe"));
  EXPECT_FALSE(screen.RowContains(24, "Alt-X"));
  screen.PressCode(FunctionKey(1));
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_TRUE(screen.RowContains(24, "Alt-X Exit"));
  EXPECT_TRUE(program.commands.empty());  // F1 is not bound on the desktop
}

}  // namespace
}  // namespace tui
