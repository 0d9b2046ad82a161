// The help viewer in the planner on the headless screen, over a small help file written here.
#include "planner/help/ui/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/text_literal.h"
#include "planner/app/ui/planner_application.h"
#include "planner/commands/commands.h"
#include "platform/tui/form.h"
#include "platform/tui/headless_backend.h"
#include "tests/platform/tui/picture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

using namespace text_literals;

namespace {

// The frame and margins take 4 columns and 2 rows: 45 - 5 - 4 = 36 and 13 - 3 - 2 = 8.
constexpr help::WindowRect kRect = {5, 3, 45, 13};  // pages of 36 x 8

// Page 1 has three links (to pages 2, 3 and 4) and a heading; pages 2 to 4 name themselves.
std::string SampleHelpFile() {
  help::StringOutput output;
  help::HelpFileWriter writer(output, kRect);
  EXPECT_TRUE(writer.Begin());
  help::HelpPage first;
  first.lines = {"Inhalt der Hilfe", "Zum Termin", "Zur Liste", "Zum Kalender"};
  first.lines.resize(8);
  first.record.headings[0] = 1;
  first.record.links[0] = {2, 4, 6, 2};
  first.record.links[1] = {3, 4, 5, 3};
  first.record.links[2] = {4, 4, 8, 4};
  first.record.highlights[0] = {1, 1, 6};
  EXPECT_TRUE(writer.WritePage(first));
  for (const char* name : {"Seite zwei", "Seite drei", "Seite vier"}) {
    help::HelpPage page;
    page.lines = {name};
    page.lines.resize(8);
    EXPECT_TRUE(writer.WritePage(page));
  }
  EXPECT_TRUE(writer.Finish({{"Einleitung", 2}, {"Kalender", 4}}, {{"Alpha", {2}}, {"Beta", {3, 4}}},
                            {{hc::kDesktop, 2}, {hc::kMessageOk, 4}, {hc::kHelpWindow, 3}}));
  return output.bytes();
}

// A help file of one page per entry of `pages`, each page showing its name: page 1 "Inhalt",
// then the named pages for their help numbers (0: none); with `keywords` in the order given.
std::string NamedPagesHelpFile(const std::vector<std::pair<int, std::string>>& pages,
                               const std::vector<help::KeywordEntry>& keywords = {}) {
  help::StringOutput output;
  help::HelpFileWriter writer(output, kRect);
  EXPECT_TRUE(writer.Begin());
  std::vector<help::HelpNumberEntry> numbers;
  std::vector<std::string> names = {"Inhalt"};
  for (const auto& [number, name] : pages) {
    names.push_back(name);
    if (number != 0) numbers.push_back({number, static_cast<int>(names.size())});
  }
  std::sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.help_number < b.help_number; });
  for (const std::string& name : names) {
    help::HelpPage page;
    page.lines = {name};
    page.lines.resize(8);
    EXPECT_TRUE(writer.WritePage(page));
  }
  EXPECT_TRUE(writer.Finish({{"Inhalt", 1}}, keywords, numbers));
  return output.bytes();
}

// The planner in a fresh directory that holds `help_file` as KORVADEX.HLP (none when empty).
struct HelpDirectory : TempDir {
  explicit HelpDirectory(const std::string& help_file) {
    if (!help_file.empty()) Write("KORVADEX.HLP", help_file);
  }
};

// The order of the bases matters: HelpDirectory is constructed first, so the help file is in place
// and path() is valid when PlannerApplication starts. Destruction runs the other way, so the
// directory outlives the planner.
class TestPlanner : public HelpDirectory, public PlannerApplication {
 public:
  explicit TestPlanner(tui::HeadlessBackend& screen, const std::string& help_file = SampleHelpFile())
      : HelpDirectory(help_file), PlannerApplication(screen, path()) {}

  std::vector<HelpWindow*> HelpWindows() const {
    std::vector<HelpWindow*> found;
    for (tui::Window* window : desktop()->Windows()) {
      if (auto* help = dynamic_cast<HelpWindow*>(window)) found.push_back(help);
    }
    return found;
  }
  // The page of the one help window on the desktop.
  HelpPageView& View() const {
    // ASSERT_EQ cannot be used in a function that returns a value, so the check does not stop
    // here; call this only while a help window is open.
    EXPECT_EQ(HelpWindows().size(), 1u);
    return HelpWindows().front()->page_view();
  }
};

// F1 on a desktop whose help number has no page: the help window opens on page 1.
void OpenPageOne(tui::HeadlessBackend& screen, TestPlanner& planner) {
  // The key is only queued; the window opens when the caller runs the planner.
  planner.desktop()->SetHelpContext(1499);
  screen.PressCode(tui::FunctionKey(1));
}

// Alt+X goes behind the keys already queued, so the planner handles those first and then ends by
// its own quit command. A plain Run ends when the script runs out.
void RunAndQuit(tui::HeadlessBackend& screen, TestPlanner& planner) {
  screen.PressCode(tui::AltLetter('x'));
  planner.Run();
}

TEST(HelpViewer, F1OnTheDesktopOpensTheHelpWindowAtTheFilesRectangle) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::FunctionKey(1));
  // Freeze takes its place in the script like a key: the picture compared later is the one at this
  // point, before Alt+X is handled.
  screen.Freeze();
  RunAndQuit(screen, planner);
  // The file's rectangle counts from the desktop, which begins one row down, so its top 3 appears
  // on screen row 4. Page 2 is the one listed for hc::kDesktop.
  EXPECT_TRUE(tui::ShowsPicture(screen, {5, 4}, R"(
╔═[■]═══════════ Hilfe ══════════1═[↑]═╗
║ Seite zwei                           ▲
║                                      ■
║                                      ▒
║                                      ▒
║                                      ▒
║                                      ▒
║                                      ▒
║                                      ▼
╚◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►╝
)")) << screen.Dump();
  EXPECT_TRUE(screen.RowContains(24, "Hilfe zur Hilfe")) << screen.RowText(24);
}

TEST(HelpViewer, AHelpNumberWithoutAPageShowsPageOne) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  OpenPageOne(screen, planner);
  RunAndQuit(screen, planner);
  // 1499 is not among the three help numbers in the file, so the lookup falls back to page 1.
  EXPECT_EQ(planner.View().page(), 1);
}

TEST(HelpViewer, LinksCycleWithTabAndShiftTabAndEnterFollowsThem) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  OpenPageOne(screen, planner);
  planner.Run();  // the script runs out; the window stays
  HelpPageView& view = planner.View();
  ASSERT_EQ(view.link_count(), 3);
  std::vector<int> selected = {view.selected_link()};
  // The planner runs after each key, so that the selection can be read between two presses.
  for (int i = 0; i < 3; ++i) {
    screen.PressCode(tui::kKeyTab);
    planner.Run();
    selected.push_back(view.selected_link());
  }
  // Links count from 1 and the first is selected when the page opens; the third Tab wraps from
  // link 3 back to 1, and Shift+Tab below wraps the other way.
  EXPECT_EQ(selected, (std::vector<int>{1, 2, 3, 1}));
  screen.PressCode(tui::kKeyShiftTab);
  planner.Run();
  EXPECT_EQ(view.selected_link(), 3);
  screen.PressCode(tui::kKeyEnter);
  planner.Run();
  // Link 3 was selected, and it leads to page 4.
  EXPECT_EQ(view.page(), 4);
  // Alt+F1 twice: back to page 1, then to page 4 again.
  screen.PressCode(tui::AltFunctionKey(1));
  planner.Run();
  EXPECT_EQ(view.page(), 1);
  screen.PressCode(tui::AltFunctionKey(1));
  planner.Run();
  EXPECT_EQ(view.page(), 4);
}

TEST(HelpViewer, LinksAreColouredAndAClickSelectsADoubleClickFollows) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  OpenPageOne(screen, planner);
  screen.PressCode(tui::kKeyTab);
  screen.Freeze();
  planner.Run();
  const std::uint8_t normal = planner.MapColor(121);
  const std::uint8_t highlight = planner.MapColor(122);
  const std::uint8_t heading = planner.MapColor(123);
  const std::uint8_t link = planner.MapColor(124);
  const std::uint8_t selected = planner.MapColor(125);
  EXPECT_TRUE(tui::ShowsColours(screen, {6, 5}, R"(
hHHHHHHhhhhhh
nnnnLLLLLLnnn
nnnnSSSSSnnnn
nnnnLLLLLLLLn
)",
                                {{'h', heading}, {'H', highlight}, {'n', normal}, {'L', link}, {'S', selected}}))
      << screen.Dump();
  HelpPageView& view = planner.View();
  // Text column c of line l is at screen (5 + 1 + c, 4 + l).
  screen.Click({10, 8});
  planner.Run();
  EXPECT_EQ(view.selected_link(), 3);
  EXPECT_EQ(view.page(), 1);
  screen.DoubleClick({10, 6});
  planner.Run();
  EXPECT_EQ(view.page(), 2);
}

TEST(HelpViewer, PagingStopsAtTheFirstAndLastPage) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  OpenPageOne(screen, planner);
  screen.PressCode(tui::AltLetter('V'));
  planner.Run();
  HelpPageView& view = planner.View();
  EXPECT_EQ(view.page(), 1);
  // One press more than there are pages ahead: 2, 3, 4 and again 4.
  for (int i = 0; i < 4; ++i) screen.PressCode(tui::AltLetter('N'));
  planner.Run();
  EXPECT_EQ(view.page(), 4);
  screen.PressCode(tui::AltLetter('V'));
  planner.Run();
  EXPECT_EQ(view.page(), 3);
  // Esc closes the window; its page is the previous page from now on.
  screen.PressCode(tui::kKeyEsc);
  planner.Run();
  // The window is gone and view with it, so its last page is read from the library.
  EXPECT_TRUE(planner.HelpWindows().empty());
  EXPECT_EQ(planner.help_library().previous_page(), 3);
}

TEST(HelpViewer, TheDesktopsHelpWindowIsReusedAndADialogGetsAModalOne) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::FunctionKey(1));
  // Moving on to page 3 makes the later return to page 2 visible: a window left as it was would
  // still show 3.
  screen.PressCode(tui::AltLetter('N'));
  planner.Run();
  ASSERT_EQ(planner.View().page(), 3);
  // F1 on another desktop window: the help window shows that window's page and comes to the front.
  auto* other = planner.desktop()->Insert(std::make_unique<tui::Window>(tui::Rect{0, 0, 20, 6}, "Andere", 0));
  // The other window carries the help number of the desktop, so F1 there must lead to page 2.
  other->SetHelpContext(hc::kDesktop);
  other->Select();
  screen.PressCode(tui::FunctionKey(1));
  planner.Run();
  EXPECT_EQ(planner.HelpWindows().size(), 1u);
  EXPECT_EQ(planner.View().page(), 2);
  EXPECT_EQ(planner.desktop()->Current(), planner.HelpWindows().front());
}

TEST(HelpViewer, F1InADialogOpensAModalHelpWindowAndF1ThereShowsHelpOnHelp) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.Push(tui::Event::Command(cm::kAbout));
  screen.PressCode(tui::FunctionKey(1));  // on the message box's OK button: page 4
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);  // the help window
  screen.PressCode(tui::kKeyEsc);  // the message box
  planner.Run();
  EXPECT_TRUE(screen.Find("Seite vier").x >= 0) << screen.Dump();
  EXPECT_TRUE(tui::ShowsPicture(screen, {20, 14}, R"(
║                 OK    ▄              ║
)")) << screen.Dump();                         // the message box under it
  EXPECT_TRUE(planner.HelpWindows().empty());  // modal: not one of the desktop's windows

  tui::HeadlessBackend again;
  TestPlanner second(again);
  again.Push(tui::Event::Command(cm::kAbout));
  again.PressCode(tui::FunctionKey(1));
  again.PressCode(tui::FunctionKey(1));
  again.Freeze();
  again.PressCode(tui::kKeyEsc);
  again.PressCode(tui::kKeyEsc);
  second.Run();
  EXPECT_TRUE(again.Find("Seite drei").x >= 0) << again.Dump();
  EXPECT_EQ(again.Find("Seite vier").x, -1) << again.Dump();
}

// A dialog, also one without a help number of its own, shows the dialogs' status line (F1 only),
// and F1 opens its page in a modal help window, not the desktop's page on the desktop.
TEST(HelpViewer, EveryDialogShowsOnlyF1AndOpensItsOwnPageModally) {
  const std::string file = NamedPagesHelpFile({{hc::kDesktop, "Arbeitsfläche"_cp},
                                               {hc::kDialog, "Dialoge"},
                                               {hc::kVideoModeDialog, "Videomodus"},
                                               {hc::kColourDialog, "Farben"}});
  // Runs the dialog of `command`, or (0) a dialog whose controls have no help number either.
  const auto run_dialog = [](TestPlanner& planner, std::uint16_t command) {
    if (command != 0) {
      planner.PutEvent(tui::Event::Command(command));
      planner.Run();
      return;
    }
    tui::Form form({30, 8}, "Ohne");
    form.Button({10, 4, 20, 6}, {"O~k~", kCmOk, tui::kBfDefault, tui::kHcNoContext});
    form.Run(planner);
  };
  struct Case {
    std::uint16_t command;
    const char* page;
  };
  for (const Case& c : {Case{cm::kVideoMode, "Videomodus"}, Case{cm::kColours, "Farben"}, Case{0, "Dialoge"}}) {
    SCOPED_TRACE(c.page);
    tui::HeadlessBackend shown;
    TestPlanner status(shown, file);
    shown.Freeze();
    shown.PressCode(tui::kKeyEsc);
    shown.PressCode(tui::AltLetter('x'));
    run_dialog(status, c.command);
    EXPECT_TRUE(shown.RowContains(24, "F1 Hilfe")) << shown.RowText(24);
    EXPECT_FALSE(shown.RowContains(24, "Alt-X")) << shown.RowText(24);

    tui::HeadlessBackend screen;
    TestPlanner planner(screen, file);
    screen.PressCode(tui::FunctionKey(1));
    screen.Freeze();
    screen.PressCode(tui::kKeyEsc);
    screen.PressCode(tui::kKeyEsc);
    screen.PressCode(tui::AltLetter('x'));
    run_dialog(planner, c.command);
    EXPECT_GE(screen.Find(c.page).y, 0) << screen.Dump();
    EXPECT_TRUE(planner.HelpWindows().empty());  // modal: not one of the desktop's windows
  }
}

// F1 in an open menu closes it and shows the page of the highlighted item.
TEST(HelpViewer, F1InAnOpenMenuShowsThePageOfTheHighlightedItem) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen, NamedPagesHelpFile({{hc::kDesktop, "Arbeitsfläche"_cp}, {1053, "Menü Videomodus"_cp}}));
  screen.PressCode(tui::AltLetter('o'));  // "~O~ptionen"
  for (int i = 0; i < 3; ++i) screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::FunctionKey(1));
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);
  RunAndQuit(screen, planner);
  EXPECT_GE(screen.Find("Menü Videomodus").y, 0) << screen.Dump();
  EXPECT_EQ(screen.Find("Arbeitsfläche").y, -1) << screen.Dump();
  EXPECT_TRUE(screen.RowContains(24, "Hilfe zur Hilfe")) << screen.RowText(24);
}

// The keywords are sorted and listed in two columns with both scroll bars; the horizontal one
// moves the focus by a column.
TEST(HelpViewer, TheKeywordListIsSortedWithBothScrollBars) {
  std::vector<help::KeywordEntry> keywords;
  std::vector<std::pair<int, std::string>> pages;
  for (const char* name : {"Zeit", "Abteilung", "Mondphasen", "Bereich", "Kalender", "Drucken", "Farben", "Hilfe",
                           "Liste", "Termin", "Woche"}) {
    pages.push_back({0, name});
    keywords.push_back({name, {static_cast<int>(pages.size()) + 1}});
  }
  tui::HeadlessBackend screen;
  TestPlanner planner(screen, NamedPagesHelpFile(pages, keywords));
  screen.PressCode(tui::ShiftFunctionKey(1));
  screen.Freeze();
  screen.Click({65, 16});  // the horizontal bar's right arrow: one column on, to "Woche"
  screen.PressCode(tui::kKeyEnter);
  RunAndQuit(screen, planner);
  EXPECT_TRUE(tui::ShowsPicture(screen, {3, 5}, R"(
╔═[■]═════════════════ Hilfe - Stichwortverzeichnis ═════════════════════╗
║                                                                        ║
║  Abteilung                   │ Woche                         ▲         ║
║  Bereich                     │ Zeit                          ■         ║
║  Drucken                     │                               ▒         ║
║  Farben                      │                               ▒         ║
║  Hilfe                       │                               ▒         ║
║  Kalender                    │                               ▒         ║
║  Liste                       │                               ▒         ║
║  Mondphasen                  │                               ▒         ║
║  Termin                      │                               ▼         ║
║ ◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►          ║
)")) << screen.Dump();
  EXPECT_EQ(planner.View().page(), 12);
}

TEST(HelpViewer, ContentsAndKeywordsLeadToTheirPages) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::CtrlFunctionKey(1));
  // Down moves from Einleitung to Kalender, the second entry, which stands for page 4.
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  planner.Run();
  EXPECT_EQ(planner.View().page(), 4);

  // A keyword on one page goes there at once.
  planner.PostCommand(cm::kHelpIndex);
  // Alpha is the first keyword and has only page 2, so Enter needs no further question.
  screen.PressCode(tui::kKeyEnter);
  planner.Run();
  EXPECT_EQ(planner.View().page(), 2);
}

TEST(HelpViewer, AKeywordOnSeveralPagesAsksForThePage) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::ShiftFunctionKey(1));
  // Down selects Beta, which stands on pages 3 and 4, so Enter opens the dialog.
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  screen.Freeze();
  // These keys come after Freeze: the picture still shows 3 marked, while Down and Enter go on to
  // choose page 4.
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  planner.Run();
  EXPECT_TRUE(tui::ShowsPicture(screen, {22, 5}, R"(
╔═[■]═══ Gewünschte Seite: ════════╗
║                                  ║
║ Stichwort :Beta                  ║
║                                  ║
║   (•)   3              Ok    ▄   ║
║   ( )   4            ▀▀▀▀▀▀▀▀▀   ║
║                                  ║
║                      Zurück  ▄   ║
)")) << screen.Dump();
  EXPECT_EQ(planner.View().page(), 4);
}

TEST(HelpViewer, WithoutAUsableHelpFileEveryHelpRequestSaysSoAndThePlannerGoesOn) {
  // The first round has no help file at all. The second has one of 400 bytes, long enough for a
  // header but with the wrong magic. Both must end in the same message.
  for (const std::string& file : {std::string(), std::string(400, 'x')}) {
    tui::HeadlessBackend screen;
    TestPlanner planner(screen, file);
    ScriptedPrompter prompter;
    // The braced list needs a single element type, so kCmHelp is converted explicitly.
    for (const std::uint16_t command : {std::uint16_t{kCmHelp}, cm::kHelpContents, cm::kHelpIndex, cm::kHelpPrevious}) {
      planner.PostCommand(command);
      planner.Run();
    }
    EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>(4, "Zugriff auf KORVADEX.HLP nicht möglich!"));
    EXPECT_TRUE(planner.HelpWindows().empty());
  }
}

TEST(HelpViewer, AReadErrorThatIsNotRepeatedClosesTheHelpFile) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  // The pages are gone since the file was opened.
  planner.Write("KORVADEX.HLP", SampleHelpFile().substr(0, help::kHeaderSize + 10));
  // The planner opened the file when it was constructed, so the library still counts as open. Only
  // the header and 10 bytes of page 1 remain, and reading a page must fail.
  planner.PostCommand(kCmHelp);
  planner.Run();
  // No answer is queued, so the single question about repeating ends in giving up.
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_NE(prompter.ShownUtf8()[0].find("KORVADEX.HLP"), std::string::npos);
  EXPECT_TRUE(planner.HelpWindows().empty());
  EXPECT_FALSE(planner.help_library().IsOpen());
}

TEST(HelpViewer, AnOpenHelpWindowOutlivesTheHelpFileClosedAfterAReadError) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ScriptedPrompter prompter;
  screen.PressCode(tui::FunctionKey(1));
  planner.Run();
  planner.Write("KORVADEX.HLP", SampleHelpFile().substr(0, help::kHeaderSize + 10));
  for (const std::uint16_t key :
       {tui::AltLetter('N'), tui::AltLetter('N'), tui::AltLetter('V'), std::uint16_t{tui::kKeyEnter}}) {
    screen.PressCode(key);
  }
  planner.Run();
  EXPECT_EQ(prompter.shown().size(), 1u);  // the read error, given up
  EXPECT_FALSE(planner.help_library().IsOpen());
  EXPECT_EQ(planner.View().page(), 2);
}

TEST(HelpViewer, TheStatusLineShowsTheHintOfTheFocusedView) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  std::string hints(81 * 402, '\0');
  // Record 401 of 81 bytes belongs to help number 1401 and is the last of the 402; its first byte
  // is the text length.
  hints[81 * 401] = 5;
  hints.replace(81 * 401 + 1, 5, "Platz");
  planner.Write("KORVADEX.HLQ", hints);
  // The hint file is written after the planner was constructed, so the test has to open it itself.
  planner.help_library().OpenHints(planner.File("KORVADEX.HLQ"));
  screen.Freeze();
  RunAndQuit(screen, planner);
  EXPECT_TRUE(screen.RowContains(24, "Platz")) << screen.RowText(24);
}

}  // namespace
