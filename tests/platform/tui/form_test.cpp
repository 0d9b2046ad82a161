/*
 * Tests a Form, which is declared by chained calls that bind each control to a variable and is
 * then run as a modal dialog. The keys are queued first, Run works through them and returns the
 * command that ended the dialog, and the tests then compare the bound variables. The form holds
 * pointers to these variables, so they are declared before it and outlive it.
 */
#include "platform/tui/form.h"

#include <gtest/gtest.h>

#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// The letter between tildes is the hot key. With kBfDefault, Enter presses the button from the
// other controls as well.
constexpr ButtonDef kOk{"O~k~", kCmOk, kBfDefault, 1100};
constexpr ButtonDef kCancel{"~A~bbruch", kCmCancel, kBfNormal, 1101};
constexpr std::uint16_t kCmDelete = 1014;

// The values a form edits, bound to one control each.
struct Values {
  std::string name = "alt";
  // The check boxes are bits, so 1 ticks only the first box; colour and line are indexes from 0,
  // so they start on "Blau" and "zwei".
  std::uint32_t checks = 1;
  std::uint32_t colour = 2;
  std::vector<std::string> items = {"eins", "zwei", "drei"};
  int line = 1;
};

// Tab follows the order of declaration: name, check boxes, radio buttons, list, buttons. The key
// lists in the tests count on it, so moving a call here changes what they reach.
void Declare(Form& form, Values& values) {
  form.Input({10, 2, 30, 3}, 20, &values.name, {.label = {{2, 2, 9, 3}, "~N~ame:"}})
      .CheckBoxes({2, 4, 20, 6}, {"~E~ins", "~Z~wei"}, &values.checks)
      .RadioButtons({22, 4, 40, 7}, {"~R~ot", "~G~elb", "~B~lau"}, &values.colour)
      .List({2, 8, 20, 11}, {20, 8, 21, 11}, &values.items, &values.line)
      .ButtonRow(12, {10, 2}, 2, {kOk, kCancel});
}

TEST(Form, ShowsTheBoundValuesAndWritesThemBackUnlessCancelled) {
  struct Case {
    std::vector<KeyEvent> keys;
    std::uint16_t result;
    const char* name;
    std::uint32_t checks;
    std::uint32_t colour;
    int line;
  };
  const KeyEvent tab = CodeKey(kKeyTab);
  // In the first case "neu" replaces the selected "alt", the space clears bit 0 (1 to 0), Up moves
  // the colour from 2 to 1, Down moves the line from 1 to 2, and Enter presses OK. In the second
  // the edits are made too, but Esc leaves all four variables as they were.
  const Case cases[] = {
      {{CharKey('n'), CharKey('e'), CharKey('u'), tab, CharKey(' '), tab, CodeKey(kKeyUp), tab, CodeKey(kKeyDown),
        CodeKey(kKeyEnter)},
       kCmOk,
       "neu",
       0,
       1,
       2},
      {{CharKey('x'), tab, CharKey(' '), CodeKey(kKeyEsc)}, kCmCancel, "alt", 1, 2, 1},
  };
  for (const Case& c : cases) {
    HeadlessBackend screen;
    TestProgram program(screen);
    // Made anew for each case, since a run ended by OK writes into it.
    Values values;
    Form form({44, 15}, "Formular");
    Declare(form, values);
    for (const KeyEvent& key : c.keys) screen.PressKey(key);
    EXPECT_EQ(form.Run(program), c.result);
    EXPECT_EQ(values.name, c.name);
    EXPECT_EQ(values.checks, c.checks);
    EXPECT_EQ(values.colour, c.colour);
    EXPECT_EQ(values.line, c.line);
  }
}

TEST(Form, DrawsItsControlsWhereTheyAreDeclared) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  Form form({44, 15}, "Formular");
  Declare(form, values);
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  form.Run(program);
  EXPECT_TRUE(ShowsPicture(screen, {18, 5}, R"(
╔═[■]════════════ Formular ════════════════╗
║                                          ║
║  Name:   alt                             ║
║                                          ║
║  [X] Eins            ( ) Rot             ║
║  [ ] Zwei            ( ) Gelb            ║
║                      (•) Blau            ║
║                                          ║
║  eins             ▲                      ║
║  zwei             ■                      ║
║  drei             ▼                      ║
║                                          ║
║             Ok    ▄   Abbruch ▄          ║
║           ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀          ║
╚══════════════════════════════════════════╝
)"));
}

TEST(Form, AValidationRefusalKeepsTheDialogOpenAndCancelRestoresTheValues) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  std::vector<std::string> checked;
  Form form({44, 15}, "Formular");
  Declare(form, values);
  // The check reads the bound variable, so the form must have written the control's text there
  // before calling it. A refused text is therefore already in values.name, and cancelling has to
  // bring the old one back.
  form.Validate([&](std::uint16_t) {
    checked.push_back(values.name);
    return values.name == "gut";
  });
  screen.Type("schlecht");
  screen.PressCode(kKeyEnter);  // refused: the dialog stays
  screen.PressCode(kKeyEsc);
  EXPECT_EQ(form.Run(program), kCmCancel);
  EXPECT_EQ(values.name, "alt");
  screen.Type("gut");
  screen.PressCode(kKeyEnter);
  EXPECT_EQ(form.Run(program), kCmOk);
  EXPECT_EQ(values.name, "gut");
  // Only the two OKs were checked; Esc ends the dialog without asking the validator.
  EXPECT_EQ(checked, (std::vector<std::string>{"schlecht", "gut"}));
}

TEST(Form, KeyCommandsAndFurtherEndingCommands) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  Form form({44, 15}, "Formular");
  Declare(form, values);
  // KeyCommand only turns the key into a command; EndOn is what lets that command end the dialog.
  // Shift+Tab from the first control wraps round to the last, the cancel button.
  form.KeyCommand(kKeyDel, kCmDelete).EndOn(kCmDelete);
  screen.PressCode(kKeyShiftTab);  // to the cancel button: Del there is no key of its own
  screen.PressCode(kKeyDel);
  EXPECT_EQ(form.Run(program), kCmDelete);
}

// An action runs with the dialog open, also for OK (an "edit" button that asks over its list);
// another command still ends the dialog.
TEST(Form, AnActionKeepsTheDialogOpenEvenForOk) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  Form form({44, 15}, "Formular");
  Declare(form, values);
  int actions = 0;
  // The action takes the place of ending on OK. Two presses show that the dialog outlives the
  // first, and Esc is then needed to end the run.
  form.OnCommand(kCmOk, [&] { ++actions; });
  screen.PressCode(kKeyEnter);  // the default button, OK
  screen.PressCode(kKeyEnter);
  screen.PressCode(kKeyEsc);
  EXPECT_EQ(form.Run(program), kCmCancel);
  EXPECT_EQ(actions, 2);
}

TEST(Form, TheControlMarkedFocusedHasTheFocusFirst) {
  HeadlessBackend screen;
  TestProgram program(screen);
  std::string first = "eins";
  std::string second = "zwei";
  Form form({44, 8}, "Formular");
  // Focused() applies to the control declared just before it, here the second line; without it the
  // first line would receive the typing.
  form.Input({2, 2, 20, 3}, 20, &first)
      .Input({22, 2, 40, 3}, 20, &second)
      .Focused()
      .ButtonRow(5, {10, 2}, 2, {kOk, kCancel});
  screen.Type("neu");  // replaces the selected text of the focused line
  screen.PressCode(kKeyEnter);
  EXPECT_EQ(form.Run(program), kCmOk);
  EXPECT_EQ(first, "eins");
  EXPECT_EQ(second, "neu");
}

// The options of a control: the filter drops what it refuses, the label's hot key focuses its
// control, the handle lets an action change the control while the dialog runs.
TEST(Form, OptionsFilterLabelAndHandle) {
  HeadlessBackend screen;
  TestProgram program(screen);
  std::string name;
  std::string digits;
  // Filled in when the control is declared. The action captures the pointer itself by reference,
  // so it sees the control and not this null.
  InputLine* name_line = nullptr;
  Form form({44, 8}, "Formular");
  form.Input({10, 2, 30, 3}, 20, &name, {.label = {{2, 2, 9, 3}, "~N~ame:"}, .handle = &name_line})
      .Input({10, 3, 30, 4}, 20, &digits,
             {.label = {{2, 3, 9, 4}, "~Z~ahl:"}, .filter = [](std::uint8_t c) { return c >= '0' && c <= '9'; }})
      .ButtonRow(5, {10, 2}, 2, {kOk, kCancel})
      .KeyCommand(FunctionKey(2), kCmDelete)
      .OnCommand(kCmDelete, [&] { name_line->SetText("gesetzt"); });
  screen.PressCode(AltLetter('Z'));  // from the name to the number
  // The filter refuses "a" and "-" one by one and lets the rest through, which leaves "123".
  screen.Type("1a2-3");
  // The command has an action, so it does not end the dialog. The text set in the control reaches
  // the variable name when Enter confirms the form.
  screen.PressCode(FunctionKey(2));
  screen.PressCode(kKeyEnter);
  EXPECT_EQ(form.Run(program), kCmOk);
  EXPECT_EQ(digits, "123");
  EXPECT_EQ(name, "gesetzt");
}

// Radio buttons report each choice, also of the one already chosen; a list reports the item the
// focus moves to.
TEST(Form, ClustersAndListsReportTheUsersChoices) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  std::vector<std::uint32_t> colours;
  std::vector<int> lines;
  Form form({44, 15}, "Formular");
  form.RadioButtons({22, 4, 40, 7}, {"~R~ot", "~G~elb", "~B~lau"}, &values.colour,
                    {.changed = [&](std::uint32_t colour) { colours.push_back(colour); }})
      .List({2, 8, 20, 11}, {20, 8, 21, 11}, &values.items, &values.line,
            {.focus_changed = [&](int line) { lines.push_back(line); }})
      .ButtonRow(12, {10, 2}, 2, {kOk, kCancel});
  // The colour starts at 2, so Up reports 1 and Down reports 2.
  screen.PressCode(kKeyUp);    // Gelb
  screen.PressCode(kKeyDown);  // Blau again
  screen.PressCode(kKeyTab);
  screen.PressCode(kKeyDown);
  screen.PressCode(kKeyEnter);
  EXPECT_EQ(form.Run(program), kCmOk);
  EXPECT_EQ(colours, (std::vector<std::uint32_t>{1, 2}));
  // back() on an empty vector is undefined, so the test stops here if nothing was reported. Only
  // the last report is compared, which leaves room for earlier ones.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), 2);
  EXPECT_EQ(values.line, 2);
}

// A hidden control's label and scroll bar are hidden with it.
TEST(Form, ShowHidesAControlWithItsLabelAndScrollBar) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Values values;
  ListBox* list = nullptr;
  Form form({30, 8}, "Formular");
  form.List({2, 2, 12, 5}, {12, 2, 13, 5}, &values.items, &values.line,
            {.label = {{2, 1, 10, 2}, "~L~iste"}, .handle = &list})
      .Button({16, 2, 26, 4}, kOk);
  // Show takes the control's pointer before Run, so List must have filled the handle by now.
  form.Show(list, false);
  screen.Freeze();
  screen.PressCode(kKeyEsc);
  form.Run(program);
  // The area of the label, the list and its scroll bar stays blank, and the button keeps its
  // declared place.
  EXPECT_TRUE(ShowsPicture(screen, {25, 8}, R"(
╔═[■]═════ Formular ═════════╗
║                            ║
║                  Ok    ▄   ║
║                ▀▀▀▀▀▀▀▀▀   ║
║                            ║
║                            ║
║                            ║
╚════════════════════════════╝
)"));
}

}  // namespace
}  // namespace tui
