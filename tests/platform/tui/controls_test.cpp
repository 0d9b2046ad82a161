#include "platform/tui/controls.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/prompter.h"
#include "platform/tui/lists.h"
#include "platform/tui/window.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// A dialog with an input line and its label, check boxes, radio buttons and two buttons.
struct FormDialog {
  explicit FormDialog() : dialog({0, 0, 50, 14}, "Formular") {
    dialog.SetOptions(dialog.options() | kOfCentered);
    input = dialog.Insert(std::make_unique<InputLine>(Rect{10, 2, 30, 3}, 30));
    dialog.Insert(std::make_unique<Label>(Rect{2, 2, 9, 3}, "~N~ame:", input));
    checks =
        dialog.Insert(std::make_unique<CheckBoxes>(Rect{2, 4, 24, 6}, std::vector<std::string>{"~E~ins", "~Z~wei"}));
    radios = dialog.Insert(std::make_unique<RadioButtons>(
        Rect{26, 4, 48, 7}, std::vector<std::string>{"~R~ot", cp437::FromUtf8("~G~rün"), "~B~lau"}));
    ok = dialog.Insert(std::make_unique<Button>(Rect{10, 10, 20, 12}, "O~k~", kCmOk, kBfDefault));
    cancel = dialog.Insert(std::make_unique<Button>(Rect{22, 10, 34, 12}, "~A~bbruch", kCmCancel));
  }
  Dialog dialog;
  InputLine* input;
  CheckBoxes* checks;
  RadioButtons* radios;
  Button* ok;
  Button* cancel;
};

TEST(Dialog, TabOrderHotKeysDefaultButtonAndEsc) {
  struct Case {
    std::vector<KeyEvent> keys;
    std::uint16_t result;
  };
  const Case cases[] = {
      {{CodeKey(kKeyEnter)}, kCmOk},  // Enter presses the default button
      {{CodeKey(kKeyEsc)}, kCmCancel},
      {{CodeKey(AltLetter('a'))}, kCmCancel},                    // Alt+hot key of a button
      {{CodeKey(kKeyTab), CharKey('a')}, kCmCancel},             // a plain hot key once the input line is left
      {{CharKey('a'), CodeKey(kKeyEnter)}, kCmOk},               // in the input line 'a' is text
      {{CodeKey(kKeyShiftTab), CodeKey(kKeyEnter)}, kCmCancel},  // Enter on a focused button
  };
  for (const Case& c : cases) {
    // Each case gets its own screen, program and form, so neither left-over keys nor a moved focus
    // reach the next one.
    HeadlessBackend screen;
    TestProgram program(screen);
    FormDialog form;
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    EXPECT_EQ(program.desktop()->ExecView(&form.dialog), c.result);
  }
}

TEST(Dialog, LabelHotKeyFocusesItsControlAndLightsUp) {
  HeadlessBackend screen;
  TestProgram program(screen);
  FormDialog form;
  screen.PressCode(kKeyTab);
  screen.PressCode(AltLetter('n'));
  screen.Type("x");
  screen.PressCode(kKeyEsc);
  program.desktop()->ExecView(&form.dialog);
  EXPECT_EQ(form.input->Text(), "x");
  const Point label = screen.Find("Name:");
  EXPECT_EQ(screen.AttrAt(label + Point{1, 0}), StandardColour(kDialogLabelSelected));
  EXPECT_EQ(screen.AttrAt(label), StandardColour(kDialogLabelShortcut));
}

// Coming to an input line through its label selects its text, so typing replaces it, also when
// the line had the focus already.
TEST(Dialog, LabelHotKeySelectsTheWholeTextOfItsInputLine) {
  struct Case {
    std::vector<KeyEvent> keys;
    const char* text;
  };
  const KeyEvent to_name = CodeKey(AltLetter('n'));
  // clang-format off
  const Case cases[] = {
      {{to_name, CharKey('7')}, "7"},                             // focused already, nothing typed
      {{CharKey('8'), CharKey(':'), CharKey('3'), to_name, CharKey('7')}, "7"},   // focused, typed
      {{CharKey('8'), CodeKey(kKeyLeft), to_name, CharKey('7')}, "7"},           // cursor moved
      {{CodeKey(kKeyTab), to_name, CharKey('7')}, "7"},           // from another control
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    FormDialog form;
    form.input->SetText("alt");
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    screen.PressCode(kKeyEsc);
    program.desktop()->ExecView(&form.dialog);
    EXPECT_EQ(form.input->Text(), c.text);
  }
}

// The text shows whole while it fits between the arrow cells, the cursor then standing after it
// on the right arrow's cell; the arrows show only where text is hidden.
TEST(InputLine, ScrollsOnlyWhenTheTextDoesNotFit) {
  struct Case {
    const char* initial;
    std::vector<KeyEvent> keys;
    const char* shown;  // the line's seven cells
    int cursor;         // the cursor's cell in the line
  };
  const KeyEvent home = CodeKey(kKeyHome), end = CodeKey(kKeyEnd), bs = CodeKey(kKeyBackspace);
  const Case cases[] = {
      {"10:00", {}, " 10:00 ", 6},
      {"10:00", {home}, " 10:00 ", 1},
      {"", {CharKey('1'), CharKey('2'), CharKey('3'), CharKey('4'), CharKey('5')}, " 12345 ", 6},
      {"", {CharKey('1'), CharKey('2'), CharKey('3'), CharKey('4'), CharKey('5'), CharKey('6')}, "◄23456 ", 6},
      {"123456", {}, "◄23456 ", 6},
      {"123456", {home}, " 12345►", 1},
      {"123456", {home, end}, "◄23456 ", 6},
      {"123456", {end, bs}, " 12345 ", 6},  // shorter again: shown whole
      {"1234567", {home, CodeKey(kKeyRight), end}, "◄34567 ", 6},
  };
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    Dialog dialog({0, 0, 40, 8}, "Test");
    auto* input = dialog.Insert(std::make_unique<InputLine>(Rect{2, 2, 9, 3}, 20));
    input->SetText(c.initial);
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    screen.PressCode(kKeyEsc);
    program.desktop()->ExecView(&dialog);
    const Point line = {2, 3};  // the dialog lies at the desktop's origin, below the menu bar
    EXPECT_TRUE(ShowsPicture(screen, line, c.shown)) << c.initial;
    EXPECT_EQ(screen.Cursor(), (Point{line.x + c.cursor, line.y})) << c.initial;
  }
}

TEST(InputLine, EditingScrollingSelectionFilterAndSectionSign) {
  struct Case {
    const char* initial;
    std::vector<KeyEvent> keys;
    const char* text;
  };
  const KeyEvent left = CodeKey(kKeyLeft), home = CodeKey(kKeyHome), del = CodeKey(kKeyDel),
                 bs = CodeKey(kKeyBackspace);
  // clang-format off
  const Case cases[] = {
      {"alt", {CharKey('n'), CharKey('e'), CharKey('u')}, "neu"},            // focusing selects: typing replaces
      {"alt", {CodeKey(kKeyEnd), CharKey('!')}, "alt!"},
      {"abc", {left, bs}, "ac"},
      {"abc", {home, del}, "bc"},
      {"abc", {home, CodeKey(kKeyIns), CharKey('X')}, "Xbc"},              // overwrite
      {"", {CharKey(21)}, "\x15"},                                        // Ctrl+U is §
      {"", {CharKey('1'), CharKey('x'), CharKey('2')}, "12"},             // the filter takes digits only
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    Dialog dialog({0, 0, 40, 8}, "Test");
    auto* input = dialog.Insert(std::make_unique<InputLine>(Rect{2, 2, 20, 3}, 40));
    input->SetText(c.initial);
    if (std::string(c.text) == "12") input->SetFilter([](std::uint8_t ch) { return ch >= '0' && ch <= '9'; });
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    screen.PressCode(kKeyEsc);
    program.desktop()->ExecView(&dialog);
    EXPECT_EQ(input->Text(), c.text) << c.initial;
  }
}

TEST(InputLine, MaximumLengthAndScrollArrows) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Dialog dialog({0, 0, 40, 8}, "Test");
  auto* input = dialog.Insert(std::make_unique<InputLine>(Rect{2, 2, 12, 3}, 15));
  screen.Type("abcdefghijklmnopqrst");
  screen.PressCode(kKeyEsc);
  program.desktop()->ExecView(&dialog);
  EXPECT_EQ(input->Text(), "abcdefghijklmno");
  EXPECT_TRUE(screen.RowContains(3, "◄"));
}

// Message texts: a carriage return starts a line, byte 3 at its start centres it with every part
// it wraps into; a part that fills the width before a line break leaves no empty line.
TEST(StaticText, LayoutWrapsCentresAndBreaksLines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;  // in 10 columns
  };
  // clang-format off
  const Case cases[] = {
      {"abc def ghi jkl", {"abc def", "ghi jkl"}},
      {"\003abc def ghi jkl", {" abc def", " ghi jkl"}},
      {"\003abcdefghijkl", {"abcdefghij", "    kl"}},            // a word longer than the line is cut
      {"abcdefghij \rX", {"abcdefghij", "X"}},
      {"abc - defg \r\003X", {"abc - defg", "    X"}},
      {"abcdefghijkl \rX", {"abcdefghij", "kl", "X"}},
      {"a\r\rb", {"a", "", "b"}},
      {"  abc", {"  abc"}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(StaticText::Layout(c.text, 10), c.lines) << c.text;
}

TEST(Clusters, SpaceToggleArrowsAndHotKeys) {
  HeadlessBackend screen;
  TestProgram program(screen);
  FormDialog form;
  screen.PressCode(kKeyTab);  // to the check boxes
  screen.Type(" ");           // Eins
  screen.PressCode(kKeyDown);
  screen.Type(" ");                  // Zwei
  screen.Type(" ");                  // Zwei again: off
  screen.PressCode(AltLetter('b'));  // Blau from anywhere
  screen.PressCode(kKeyUp);          // radio buttons follow the arrows: Grün
  screen.PressCode(kKeyEsc);
  program.desktop()->ExecView(&form.dialog);
  EXPECT_EQ(form.checks->Value(), 1u);
  EXPECT_EQ(form.radios->Value(), 1u);
  EXPECT_TRUE(screen.RowContains(screen.Find("Eins").y, "[X] Eins"));
  EXPECT_TRUE(screen.RowContains(screen.Find("Grün").y, "(•) Grün"));
}

TEST(ListBox, NavigationScrollBarAndDoubleClick) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Dialog dialog({0, 0, 40, 12}, "Liste");
  auto* bar = dialog.Insert(std::make_unique<ScrollBar>(Rect{30, 2, 31, 8}));
  auto* list = dialog.Insert(std::make_unique<ListBox>(Rect{2, 2, 30, 8}, 1, bar));
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("Eintrag " + std::to_string(i));
  list->SetItems(items);
  list->Select();
  screen.PressCode(kKeyDown);
  screen.PressCode(kKeyPgDn);  // six rows further
  screen.PressCode(kKeyEnd);
  screen.PressCode(kKeyUp);
  screen.PressCode(kKeyEsc);
  EXPECT_EQ(program.desktop()->ExecView(&dialog), kCmCancel);
  EXPECT_EQ(list->FocusedItem(), 18);
  EXPECT_EQ(bar->value(), 18);
  // A double click on a line focuses it and ends the dialog with OK.
  const Point line = screen.Find("Eintrag 15");
  screen.DoubleClick(line);
  EXPECT_EQ(program.desktop()->ExecView(&dialog), kCmOk);
  EXPECT_EQ(list->FocusedItem(), 15);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

TEST(Scroller, KeysAndScrollBarsMoveTheDeltaWithinTheLimit) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Dialog dialog({0, 0, 40, 12}, "Text");
  auto* vertical = dialog.Insert(std::make_unique<ScrollBar>(Rect{38, 1, 39, 11}));
  auto* scroller = dialog.Insert(std::make_unique<Scroller>(Rect{1, 1, 38, 11}, nullptr, vertical));
  scroller->SetLimit({37, 50});
  scroller->Select();
  screen.PressCode(kKeyDown);
  screen.PressCode(kKeyPgDn);      // nine lines: a page less one
  screen.PressCode(kKeyCtrlPgDn);  // the end: 50 lines, 10 shown
  screen.PressCode(kKeyUp);
  screen.PressCode(kKeyEsc);
  program.desktop()->ExecView(&dialog);
  EXPECT_EQ(scroller->Delta(), (Point{0, 39}));
  EXPECT_EQ(vertical->value(), 39);
  vertical->SetValue(5);  // the scroll bar moves the text
  EXPECT_EQ(scroller->Delta(), (Point{0, 5}));
}

}  // namespace
}  // namespace tui
