/*
 * Runs the organisation dialogs on a headless screen and checks their pictures, the lists in
 * memory and the files on disk. A dialog call returns when its dialog is closed, so each test
 * first queues the whole key script and then makes the call that consumes it. Freeze, queued just
 * before a closing key, keeps the picture of the dialog while it is still open. Messages go to a
 * scripted prompter, or to real boxes where a test installs the dialog prompter. The fixture's
 * lists, store and appointment file are shared by the dialogs and the checks after them.
 */
#include "planner/organisation/ui/organisation_dialogs.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "planner/organisation/organisation_editing.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"
#include "planner/ui/message_box.h"
#include "platform/os/file.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// Names are held in code page 437 while the literals here are UTF-8, so an expected name with an
// umlaut has to be converted before it is compared.
std::string Cp(const char* utf8) { return cp437::FromUtf8(utf8); }

// An organisation in a temporary directory: departments Labor (7) and Verwaltung (2), the area
// Raum A (1) of Labor, 60 minutes, symbol "#"; an empty appointment file.
class OrganisationDialogs : public ::testing::Test {
 protected:
  // The page cache has to be ready before the appointment file is opened, and the store needs the
  // open file. A failed ASSERT here keeps the test body from running, so no test works with a null
  // file.
  void SetUp() override {
    ASSERT_EQ(storage::InitPageCache(), 0);
    appointments_ = OpenAppointmentFile(Directory());
    ASSERT_NE(appointments_, nullptr);
    store_ = std::make_unique<FileStore>(*appointments_, departments_, areas_);
    // The paths are set by hand because nothing is loaded. Neither list file exists until a dialog
    // saves, which several tests use as proof that nothing was written.
    departments_.SetFilePath(Directory() + "PLAN.ABT");
    areas_.SetFilePath(Directory() + "PLAN.BER");
    // Labor stands at position 0 with number 7 and Verwaltung at position 1 with number 2, so code
    // that confuses an index with a number shows up.
    AddDepartment("Labor", 7);
    AddDepartment("Verwaltung", 2);
    auto area = std::make_unique<Area>();
    area->name = "Raum A";
    area->number = 1;
    area->department_number = 7;
    area->normal_duration = 60;
    area->symbol = '#';
    areas_.Insert(std::move(area));
  }

  std::string Directory() const { return dir_.path() + "/"; }
  void AddDepartment(const std::string& name, int number) {
    auto department = std::make_unique<Department>();
    department->name = name;
    department->number = static_cast<std::int16_t>(number);
    departments_.Insert(std::move(department));
  }
  // Refers to the first area in the list, so it is valid only while Raum A keeps that place.
  Area& RaumA() { return *areas_.At(0); }
  // The callback stands for closing the open views; counting its calls shows whether the dialog
  // got past the warning.
  void EditList(OrganisationKind kind) {
    EditOrganisationList(program_, kind, {departments_, areas_, *store_}, [this] { ++views_closed_; });
  }
  // The names in the files, as the next start reads them.
  std::vector<std::string> NamesOnDisk(OrganisationKind kind) {
    // Fresh collections, so the result comes from the files and not from the lists the dialog has
    // just edited.
    DepartmentCollection departments;
    AreaCollection areas;
    LoadOrganisation(Directory(), &departments, &areas);
    return kind == OrganisationKind::kDepartment ? NamesOf(departments) : NamesOf(areas);
  }

  // The order of these members matters, since they are destroyed in reverse: the store goes before
  // the lists and the appointment file it refers to, the program before its screen, and the
  // directory last.
  TempDir dir_;
  tui::HeadlessBackend screen_;
  tui::TestProgram program_{screen_};
  std::unique_ptr<AppointmentFile> appointments_;
  DepartmentCollection departments_;
  AreaCollection areas_;
  std::unique_ptr<FileStore> store_;  // over appointments_ and the two lists
  int views_closed_ = 0;
};

// Enter confirms without an edit. The values stay as they were, and the department is still number
// 7, not its list position 0. The list is nevertheless marked as changed, because confirming is
// enough for that.
TEST_F(OrganisationDialogs, TheAreaDialogShowsTheAreaAndOkKeepsItsDepartment) {
  ScriptedPrompter prompter;
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(EditArea(program_, areas_, departments_, &RaumA()));
  EXPECT_TRUE(ShowsPicture(screen_, {10, 6}, R"(
╔═[■]═════════════════ Bereich ändern ═════════════════════╗
║                                                          ║
║  Name:  Raum A                                           ║
║                                                          ║
║     Abteilung zuordnen    ▄    Normale Dauer: 60    min  ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                              ║
║                                Symbol:                   ║
║ (Labor)                        ! │ " │ # │ $ │ %         ║
║                               ◄▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►   ║
║                                                          ║
║                                      OK    ▄  Abbruch  ▄ ║
║                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀ ║
╚══════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(RaumA().department_number, 7);
  EXPECT_EQ(RaumA().normal_duration, 60);
  EXPECT_EQ(RaumA().symbol, '#');
  EXPECT_TRUE(areas_.changed);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OrganisationDialogs, TheAreaDialogTakesTypedValuesAfterRefusingBadOnes) {
  ScriptedPrompter prompter;
  // The name: "Besprechungsraum Süd" replaces the selected text.
  screen_.Type("Besprechungsraum Süd");
  // The department: the chooser, Verwaltung.
  screen_.PressCode(tui::AltLetter('B'));
  // The chooser opens on Labor, so one step down reaches Verwaltung. Enter closes only the
  // chooser, and the keys that follow go to the area dialog again.
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);
  // The duration: letters are ignored; 7 is refused, then 45.
  screen_.PressCode(tui::AltLetter('D'));
  // The "x" never reaches the field, so the value tested is 7, which is in range but not a
  // multiple of 5.
  screen_.Type("x7");
  // The refusal leaves the dialog open. Without that, the remaining keys would have nowhere to go.
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::AltLetter('D'));
  // Removes the refused 7, so that the field holds 45 and not 745.
  screen_.PressCode(tui::kKeyBackspace);
  screen_.Type("45");
  // The symbol: two codes on from "#".
  screen_.PressCode(tui::AltLetter('S'));
  screen_.PressCode(tui::kKeyRight);
  screen_.PressCode(tui::kKeyRight);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(EditArea(program_, areas_, departments_, &RaumA()));
  // Exactly one message: the ignored letter is not reported.
  EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{"Dauer ungültig (5 - 1440 min in 5-Minuten-Schritten)!"});
  EXPECT_EQ(RaumA().name, Cp("Besprechungsraum Süd"));
  // The number of Verwaltung, not its position 1.
  EXPECT_EQ(RaumA().department_number, 2);
  EXPECT_EQ(RaumA().normal_duration, 45);
  // "#" is code 35, and two steps to the right give 37, "%".
  EXPECT_EQ(RaumA().symbol, '%');
  EXPECT_TRUE(ShowsPicture(screen_, {10, 6}, R"(
╔═[■]═════════════════ Bereich ändern ═════════════════════╗
║                                                          ║
║  Name:  Besprechungsraum Süd                             ║
║                                                          ║
║     Abteilung zuordnen    ▄    Normale Dauer: 45    min  ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                              ║
║                                Symbol:                   ║
║ (Verwaltung)                   ! │ " │ # │ $ │ %         ║
║                               ◄▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►   ║
║                                                          ║
║                                      OK    ▄  Abbruch  ▄ ║
║                                    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀ ║
╚══════════════════════════════════════════════════════════╝
)"));
}

// The bottom frame line of a dialog `width` wide, as a picture.
std::string BottomFrame(int width) {
  // The line breaks at both ends match the raw string pictures, which also start and end with one.
  std::string line = "\n╚";
  // The two corners take the other two columns: a width of 60 gets 58 bars.
  for (int i = 0; i < width - 2; ++i) line += "═";
  return line + "╝\n";
}

// "A~b~teilung zuordnen" and the list dialog's "~E~ditieren" ask over their dialog, which stays
// on the screen below: its bottom frame line, which the dialog on top leaves free, shows it.
TEST_F(OrganisationDialogs, TheSubDialogsRunOverTheirParent) {
  ScriptedPrompter prompter;
  screen_.PressCode(tui::AltLetter('B'));  // the department chooser over "Bereich ändern"
  screen_.Freeze();
  // The first Esc closes the chooser, the second the area dialog, which therefore returns false.
  screen_.PressCode(tui::kKeyEsc);
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(EditArea(program_, areas_, departments_, &RaumA()));
  EXPECT_GE(screen_.Find("Abteilung wählen").y, 0) << screen_.Dump();
  // The area dialog starts at row 6 and is 13 rows high, so its bottom frame is in row 6 + 12 =
  // 18.
  EXPECT_TRUE(ShowsPicture(screen_, {10, 18}, BottomFrame(60))) << screen_.Dump();

  // A screen and program of its own, so that the keys and the frozen picture of this half stay
  // apart from those above.
  tui::HeadlessBackend list_screen;
  tui::TestProgram list_program{list_screen};
  list_screen.PressCode(tui::kKeyEnter);       // the warning
  list_screen.PressCode(tui::AltLetter('E'));  // "Bereich ändern" over the list
  list_screen.Freeze();
  // Esc gives up the area dialog, and the Enter after it leaves the list below.
  list_screen.PressCode(tui::kKeyEsc);
  list_screen.PressCode(tui::kKeyEnter);
  EditOrganisationList(list_program, OrganisationKind::kArea, {departments_, areas_, *store_}, [] {});
  EXPECT_GE(list_screen.Find("Bereich ändern").y, 0) << list_screen.Dump();
  // The list dialog starts at row 5 and is 15 rows high, which puts its frame in row 5 + 14 = 19.
  EXPECT_TRUE(ShowsPicture(list_screen, {11, 19}, BottomFrame(58))) << list_screen.Dump();
}

// The first start: without a department an area cannot be confirmed, since its appointments
// would carry a department number that the first new department then takes.
TEST_F(OrganisationDialogs, WithoutADepartmentTheAreaDialogIsNotConfirmed) {
  ScriptedPrompter prompter;
  const DepartmentCollection none;
  // Enter is answered with the message and the dialog stays open, so Esc is needed to leave it.
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(EditArea(program_, areas_, none, &RaumA()));
  // The octal escape ends after three digits. A hexadecimal one would take the "B" that follows as
  // another digit.
  EXPECT_EQ(prompter.ShownUtf8(),
            std::vector<std::string>{"\003Bitte zuerst im Menü \"Datei\" unter \"Abteilung\" eine anlegen!"});
  EXPECT_FALSE(areas_.changed);
}

// The typed name lives in the dialog until it is confirmed, so Esc has nothing to undo in the
// area.
TEST_F(OrganisationDialogs, ACancelledAreaDialogChangesNothing) {
  ScriptedPrompter prompter;
  screen_.Type("Anders");
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(EditArea(program_, areas_, departments_, &RaumA()));
  EXPECT_EQ(RaumA().name, "Raum A");
  EXPECT_FALSE(areas_.changed);
}

// The warning is drawn by the program and does not go through the prompter; that is why the other
// list tests queue an Enter for it even with a scripted prompter. Cancelled here, it ends the call
// before the views are closed or a file is written.
TEST_F(OrganisationDialogs, CancellingTheWarningKeepsTheViewsOpen) {
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EditList(OrganisationKind::kDepartment);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 7}, R"(
╔═[■]════════════════════ Achtung! ════════════════════════╗
║                                                          ║
║ Änderungen können nicht wieder rückgängig gemacht        ║
║ werden!                                                  ║
║ Zwar wird eine .BAK - Datei angelegt, aber eventuell     ║
║ ergeben sich auch Änderungen der Termindatei!            ║
║                                                          ║
║                   Ok     ▄     Abbrechen  ▄              ║
║               ▀▀▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀▀▀▀▀              ║
╚══════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(views_closed_, 0);
  EXPECT_FALSE(os::FileExists(Directory() + "PLAN.ABT"));
}

TEST_F(OrganisationDialogs, ANewDepartmentIsTypedInTheNameBoxAndSavedAtOnce) {
  // The name box is asked for through the prompter, so a real one over this program is installed
  // for the test. The scope is declared after it and therefore ends first, while the prompter
  // still exists.
  DialogPrompter dialogs(program_);
  ScopedPrompter scope(&dialogs);
  screen_.PressCode(tui::kKeyEnter);  // the warning
  screen_.PressCode(tui::AltLetter('N'));
  screen_.Type("Büro");
  // Confirms the name box; the list dialog below stays open with the new entry at its end.
  screen_.PressCode(tui::kKeyEnter);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);  // leaves the list dialog
  EditList(OrganisationKind::kDepartment);
  EXPECT_TRUE(ShowsPicture(screen_, {11, 5}, R"(
╔═[■]═════════════ Abteilung editieren ══════════════════╗
║                                                        ║
║  Abteilung                                             ║
║  Labor                                ▲      Neu     ▄ ║
║  Verwaltung                           ▒   ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║  Büro                                 ▒                ║
║                                       ▒   Editieren  ▄ ║
║                                       ▒   ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                       ▒                ║
║                                       ▒    Löschen   ▄ ║
║                                       ▒   ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                       ▒                ║
║                                       ■       Ok     ▄ ║
║                                       ▼   ▀▀▀▀▀▀▀▀▀▀▀▀ ║
╚════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(views_closed_, 1);
  EXPECT_EQ(NamesOnDisk(OrganisationKind::kDepartment), (std::vector<std::string>{"Labor", "Verwaltung", Cp("Büro")}));
  // The numbers 7 and 2 are taken, so the lowest free one is 0.
  EXPECT_EQ(departments_.At(2)->number, 0);
}

// The new area enters the list only when its dialog is confirmed. After Esc there is no
// half-filled entry, no changed mark and no file.
TEST_F(OrganisationDialogs, ACancelledNewAreaLeavesTheListAsItWas) {
  ScriptedPrompter prompter;
  screen_.PressCode(tui::kKeyEnter);  // the warning
  screen_.PressCode(tui::AltLetter('N'));
  screen_.Type("Halb");
  screen_.PressCode(tui::kKeyEsc);    // the area dialog
  screen_.PressCode(tui::kKeyEnter);  // leaves the list dialog
  EditList(OrganisationKind::kArea);
  EXPECT_EQ(NamesOf(areas_), std::vector<std::string>{"Raum A"});
  EXPECT_FALSE(areas_.changed);
  EXPECT_FALSE(os::FileExists(Directory() + "PLAN.BER"));
}

TEST_F(OrganisationDialogs, EditingAndDeletingFromTheAreaList) {
  ScriptedPrompter prompter;
  AreaCollection& areas = areas_;
  auto lager = std::make_unique<Area>();
  lager->name = "Lager";
  lager->number = 4;
  lager->department_number = 2;
  areas.Insert(std::move(lager));
  screen_.PressCode(tui::kKeyEnter);       // the warning
  // The list opens with its first entry selected, so this edits Raum A, and the typed name
  // replaces the old one.
  screen_.PressCode(tui::AltLetter('E'));  // Raum A
  screen_.Type("Raum B");
  screen_.PressCode(tui::kKeyEnter);
  // The selection is still on the edited entry, so one step down reaches Lager.
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::AltLetter('L'));  // Lager: no appointment, no question
  screen_.PressCode(tui::kKeyEnter);
  EditList(OrganisationKind::kArea);
  // Read back from disk, which shows that both the new name and the removal were saved.
  EXPECT_EQ(NamesOnDisk(OrganisationKind::kArea), std::vector<std::string>{"Raum B"});
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OrganisationDialogs, TheDeleteQuestion) {
  DialogDeletionQuestions questions(program_, departments_, areas_);
  screen_.Freeze();
  // Confirms the preselected first choice, which deletes the dependents.
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_EQ(questions.AskMode(OrganisationKind::kArea, Dependents::kAppointments, "Raum A"), kDeleteDependents);
  // The picture starts below the top frame and reaches one row past the dialog, into the
  // background.
  EXPECT_TRUE(ShowsPicture(screen_, {21, 9}, R"(
║                                    ║
║  (•) Betroffene Termine löschen    ║
║  ( ) Deren Bereich ändern          ║
║                                    ║
║         Ok     ▄   Abbrechen  ▄    ║
║     ▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀    ║
╚════════════════════════════════════╝
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)"));
  screen_.PressCode(tui::kKeyDown);
  // The key before this one moved to the second choice, so this Enter answers with moving the
  // dependents. Each call uses up its own keys, so they are queued just before it.
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_EQ(questions.AskMode(OrganisationKind::kDepartment, Dependents::kAreas, "Labor"), kMoveDependents);
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_EQ(questions.AskMode(OrganisationKind::kDepartment, Dependents::kAreas, "Labor"), kDeleteCancelled);
  screen_.PressCode(tui::kKeyEnter);
  // The result is the number of Raum A, the only area, and not its list position 0.
  EXPECT_EQ(questions.Choose(OrganisationKind::kArea), 1);
}

}  // namespace
