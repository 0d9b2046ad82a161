/*
 * Runs the message, file-error and input boxes on a headless screen and compares their pictures,
 * colours, results and shortened texts with expected ones. Keys are queued before a box is opened,
 * because the call returns only once the box is closed. Tests that look at the screen freeze it
 * first, so the picture of the open box can still be compared after the call. The shortening tests
 * need no screen and compare the message texts directly.
 */
#include "planner/ui/message_box.h"

#include <gtest/gtest.h>

#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// Message boxes are 40 × 9, centred on the 80 × 23 desktop below the menu bar.
constexpr Point kMessageBoxAt = {20, 8};

// The leading \x03 centres a text; without it the text starts at the left and wraps between words.
// The flags choose the title as well as the buttons, which are centred as a group.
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
    // Esc has to be waiting already, otherwise nothing would close the box and the call would not
    // return.
    screen.PressCode(kKeyEsc);
    RunMessageBox(program, c.text, c.flags);
    EXPECT_TRUE(ShowsPicture(screen, kMessageBoxAt, c.picture)) << c.text;
  }
}

// Enter presses whichever button has the focus, so the result tells where the focus was. In the
// second case Right leaves it on Ja and one Tab brings it to Nein.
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
    // A new screen and program for each case keep keys and focus of one case out of the next.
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
  // Each letter in the picture below stands for one cell's colour. The hot key's letter has the
  // same colour on the focused button as on the other one.
  const std::map<char, std::uint8_t> legend = {{'f', StandardColour(kDialogButtonSelected)},
                                               {'n', StandardColour(kDialogButtonNormal)},
                                               {'h', StandardColour(kDialogButtonShortcut)},
                                               {'s', StandardColour(kDialogButtonShadow)}};
  // The box starts at column 20, row 8. Two buttons of 10 cells with a gap of 2 take 22 of its 40
  // columns, so they begin at 20 + 9 = 29, and their row is 8 + 6 = 14.
  EXPECT_TRUE(ShowsColours(screen, {29, 14}, R"(
fffhfffffs  nnhnnnnnns
ssssssssss  ssssssssss
)",
                           legend));
}

// The file-error question of a path as Linux has them: the name is shortened in its middle so
// that the question shows on the last line of the box, and no line stays empty.
TEST(FileErrorBox, ALongPathIsShortenedSoThatTheQuestionShows) {
  HeadlessBackend screen;
  TestProgram program(screen);
  DialogPrompter prompter(program);
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  // Esc counts as giving up, not as a retry. The shortened name has 34 characters and shares its
  // line with the colon, which leaves the fourth and last text line for the question.
  EXPECT_EQ(prompter.FileError(5, "/home/benutzer/.local/share/korvadex/G_KAL.GK~"), kGiveUp);
  EXPECT_TRUE(ShowsPicture(screen, kMessageBoxAt, R"(
╔═[■]══════════ Achtung ═══════════════╗
║                                      ║
║  Datei                               ║
║  /home/benutzer/...rvadex/G_KAL.GK~: ║
║  Dateizugriff verweigert! -          ║
║             Wiederholen?             ║
║     Ja    ▄    Nein   ▄    Abbr   ▄  ║
║   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║
╚══════════════════════════════════════╝
)"));
}

// Names that fit stay whole; longer ones keep their start and more of their end.
TEST(FileErrorBox, NamesAreShortenedInTheirMiddleOnlyWhenTheyDoNotFit) {
  // The room for the name depends on the length of the error text: 34 characters for status 5 and
  // 28 for status 17. Three go to the dots and the rest is split with the odd one at the end, 15 +
  // 16 or 12 + 13. The name of 26 characters therefore stays whole for both.
  struct Case {
    int status;
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {5, "PLAN.TER", "PLAN.TER"},
      {5, "/home/b/korvadex/G_KAL.GK~", "/home/b/korvadex/G_KAL.GK~"},
      {5, "/home/benutzer/.local/share/korvadex/G_KAL.GK~", "/home/benutzer/...rvadex/G_KAL.GK~"},
      {5, "/srv/" + std::string(200, 'x') + "/PLAN.TER", "/srv/xxxxxxxxxx...xxxxxxx/PLAN.TER"},
      {17, "/home/b/korvadex/G_KAL.GK~", "/home/b/korvadex/G_KAL.GK~"},  // the longest error text
      {17, "/home/benutzer/.local/share/korvadex/G_KAL.GK~", "/home/benutz...dex/G_KAL.GK~"},
  };
  for (const Case& c : cases) {
    // Both sides are complete messages, so the test also fails if anything but the name is
    // changed.
    EXPECT_EQ(FileErrorBoxText(c.status, c.name), FileErrorMessage(c.status, c.shown)) << c.name;
  }
}

// A retry statement stays whole when it fits; a word too long for a line, or too many lines,
// shorten it in its middle, and the question still ends it.
TEST(RetryBox, StatementsAreShortenedInTheirMiddleOnlyWhenTheyDoNotFit) {
  // The address with its colon is a single word of 54 characters and cannot be wrapped in a box 40
  // columns wide. Keeping 28 characters of the statement on each side of the dots cuts that word
  // to 34.
  const struct {
    std::string statement;
    std::string shown;
  } cases[] = {
      {"Server host=db dbname=k: nicht erreichbar!", "Server host=db dbname=k: nicht erreichbar!"},
      {"Server postgresql://planer@datenbank.praxis.example/korvadex: nicht erreichbar!",
       "Server postgresql://planer@d.../korvadex: nicht erreichbar!"},
  };
  for (const auto& c : cases) EXPECT_EQ(RetryBoxText(c.statement), RetryMessage(c.shown)) << c.statement;
}

// The string passed in is both the initial text and the result. Typing replaces the initial text
// instead of adding to it, so "alt" becomes "neu" and not "altneu".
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
  // The frozen picture still shows "alt" because it dates from before the typed keys took effect.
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
  // This second box starts from "neu". Esc discards what was typed and leaves the caller's string
  // as it was.
  screen.Type("weg");
  screen.PressCode(kKeyEsc);
  EXPECT_EQ(prompter.InputBox("Titel", "~N~ame:", &text, 20, 1200), kCmCancel);
  EXPECT_EQ(text, "neu");
}

}  // namespace
}  // namespace tui
