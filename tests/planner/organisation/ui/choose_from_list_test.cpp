/*
 * Drives the list chooser on a headless screen: keys and clicks are queued first, then
 * ChooseFromList runs until one of them ends the dialog, and the number it returns is compared.
 * 32767 stands for no choice, whether the list was empty or the dialog was cancelled. The picture
 * is compared after the call has returned, so it rests on the freeze queued ahead of the keys.
 */
#include "planner/organisation/ui/choose_from_list.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Names are held in CP437, one byte a character, while the literals here are UTF-8. The list takes
// the department over.
void AddDepartment(DepartmentCollection& list, const char* utf8_name, int number) {
  auto department = std::make_unique<Department>();
  department->name = cp437::FromUtf8(utf8_name);
  department->number = static_cast<std::int16_t>(number);
  list.Insert(std::move(department));
}

TEST(ChooseFromList, AnEmptyListOnlySaysSo) {
  tui::HeadlessBackend screen;
  tui::TestProgram program(screen);
  ScriptedPrompter prompter;
  EXPECT_EQ(ChooseFromList(program, AreaCollection()), 32767);
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"Liste ist leer!"});
  EXPECT_EQ(ChooseFromList(program, DepartmentCollection()), 32767);
  // An empty list is refused before any dialog is drawn.
  EXPECT_EQ(screen.Frames(), 0);
}

TEST(ChooseFromList, ShowsTheNamesAtItsPlaceAndReturnsTheNumberOfTheChosenOne) {
  tui::HeadlessBackend screen;
  tui::TestProgram program(screen);
  DepartmentCollection departments;
  AddDepartment(departments, "Labor", 7);
  AddDepartment(departments, "Büro", 2);
  screen.Freeze();
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  // Down moves from Labor to Büro. The result is the department's number 2, not its index 1, and
  // the list keeps the order of insertion.
  EXPECT_EQ(ChooseFromList(program, departments), 2);
  EXPECT_TRUE(ShowsPicture(screen, {10, 6}, R"(
╔═[■]══════════════ Abteilung wählen ═══════════════════╗
║ Labor                                 ▲               ║
║ Büro                                  ■      Ok     ▄ ║
║                                       ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                       ▒               ║
║                                       ▒  Abbrechen  ▄ ║
║                                       ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                       ▒               ║
║                                       ▒               ║
║                                       ▒               ║
║                                       ▼               ║
╚═══════════════════════════════════════════════════════╝
)"));
  // Esc, and the cancel button, choose nothing; a double click on a name chooses it.
  screen.PressCode(tui::kKeyEsc);
  EXPECT_EQ(ChooseFromList(program, departments), 32767);
  screen.PressCode(tui::AltLetter('A'));
  EXPECT_EQ(ChooseFromList(program, departments), 32767);
  // The window's corner is at {10, 6}, so row 8 is its third row, the one with Büro.
  screen.DoubleClick({13, 8});
  EXPECT_EQ(ChooseFromList(program, departments), 2);
}

}  // namespace
