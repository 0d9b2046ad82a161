#include "planner/ui/message_box.h"

#include <gtest/gtest.h>

#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// Message boxes are 40 × 9, centred on the 80 × 23 desktop below the menu bar.
constexpr Point kMessageBoxAt = {20, 8};

TEST(MessageBox, ShowsTheTextAndTheButtonsOfItsFlags) {
  struct Case {
    const char* text;
    int flags;
    const char* picture;
  };
  const Case cases[] = {
      {"\x03Wirklich?", kMfConfirmation | kMfYesNoCancel, R"(
╔═[■]═════════ Bestätigen ═════════════╗
║                                      ║
║               Wirklich?              ║
║                                      ║
║                                      ║
║                                      ║
║     Ja    ▄    Nein   ▄    Abbr   ▄  ║
║   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║
╚══════════════════════════════════════╝
)"},
      {"Eine lange Meldung, die auf mehr als eine Zeile umbricht.", kMfError | kMfOkButton, R"(
╔═[■]══════════ Achtung ═══════════════╗
║                                      ║
║  Eine lange Meldung, die auf mehr    ║
║  als eine Zeile umbricht.            ║
║                                      ║
║                                      ║
║                 OK    ▄              ║
║               ▀▀▀▀▀▀▀▀▀              ║
╚══════════════════════════════════════╝
)"},
  };
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    screen.Freeze();
    screen.PressCode(kKeyEsc);
    RunMessageBox(program, c.text, c.flags);
    EXPECT_TRUE(ShowsPicture(screen, kMessageBoxAt, c.picture)) << c.text;
  }
}

TEST(MessageBox, TheFirstButtonHasTheFocusAndTabMovesIt) {
  struct Case {
    std::vector<KeyEvent> keys;
    std::uint16_t result;
  };
  const Case cases[] = {
      {{CodeKey(kKeyEnter)}, kCmYes},
      {{CodeKey(kKeyRight), CodeKey(kKeyTab), CodeKey(kKeyEnter)}, kCmNo},  // arrows do not move it
      {{CharKey('a')}, kCmCancel},                                          // a hot key
      {{CodeKey(kKeyEsc)}, kCmCancel},
  };
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    EXPECT_EQ(RunMessageBox(program, "?", kMfConfirmation | kMfYesNoCancel), c.result);
  }
}

TEST(MessageBox, ColoursOfTheFocusedAndTheOtherButtons) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  RunMessageBox(program, "?", kMfInformation | kMfYesButton | kMfNoButton);
  const std::map<char, std::uint8_t> legend = {{'f', StandardColour(kDialogButtonSelected)},
                                               {'n', StandardColour(kDialogButtonNormal)},
                                               {'h', StandardColour(kDialogButtonShortcut)},
                                               {'s', StandardColour(kDialogButtonShadow)}};
  EXPECT_TRUE(ShowsColours(screen, {29, 14}, R"(
fffhfffffs  nnhnnnnnns
ssssssssss  ssssssssss
)",
                           legend));
}

TEST(InputBox, ShowsTheLabelledLineAndReturnsTheTextUnlessCancelled) {
  HeadlessBackend screen;
  TestProgram program(screen);
  DialogPrompter prompter(program);
  std::string text = "alt";
  screen.Freeze();
  screen.Type("neu");
  screen.PressCode(kKeyEnter);
  EXPECT_EQ(prompter.InputBox("Titel", "~N~ame:", &text, 20, 1200), kCmOk);
  EXPECT_EQ(text, "neu");
  EXPECT_TRUE(ShowsPicture(screen, {10, 8}, R"(
╔═[■]═════════════════════ Titel ══════════════════════════╗
║                                                          ║
║  Name:  alt                                              ║
║                                                          ║
║                                      OK    ▄  Abbruch  ▄ ║
║                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀ ║
║                                                          ║
╚══════════════════════════════════════════════════════════╝
)"));
  screen.Type("weg");
  screen.PressCode(kKeyEsc);
  EXPECT_EQ(prompter.InputBox("Titel", "~N~ame:", &text, 20, 1200), kCmCancel);
  EXPECT_EQ(text, "neu");
}

}  // namespace
}  // namespace tui
