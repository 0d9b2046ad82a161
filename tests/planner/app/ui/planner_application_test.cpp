/*
 * Drives whole planners on a headless screen: a test queues keys, clicks or commands, lets the
 * event loop work through them, and then checks windows, command states, files or the picture.
 * Input has to be queued before the loop runs, since the loop returns once the script is used up
 * or the planner quits. A planner can be run several times in one test, so many tests alternate
 * between changing something and running again. Small window classes stand in for the real ones
 * where only one property matters. Data files live in temporary directories, except in the first
 * test, which uses the program's own directory.
 */
#include "planner/app/ui/planner_application.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "planner/app/ui/accessories.h"
#include "planner/commands/commands.h"
#include "planner/printing/ui/print_list_command.h"
#include "platform/os/file.h"
#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/tui/headless_backend.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/platform/tui/picture.h"
#include "tests/support/temp_dir.h"

namespace {

// The planner on the headless screen with its data files in a fresh directory, recording the
// commands nothing carried out.
class TestPlanner : private TempDir, public PlannerApplication {
 public:
  // TempDir is the first base, so its directory exists before the planner opens files in it and
  // goes only after the planner has closed them.
  explicit TestPlanner(tui::HeadlessBackend& screen) : PlannerApplication(screen, path()) {}
  using TempDir::File;
  // The planner handles the event first. A command it carried out is cleared and no longer reads
  // as kEvCommand, so what still does was taken by nobody.
  void HandleEvent(tui::Event& event) override {
    PlannerApplication::HandleEvent(event);
    if (event.what == tui::kEvCommand) unhandled.push_back(event.message.command);
  }
  std::vector<std::uint16_t> unhandled;
};

class PlainWindow : public PlannerWindow {
 public:
  PlainWindow(WindowList& list, const std::string& title) : PlannerWindow(list, {0, 0, 30, 8}, title) {}
};

// Answers true to IsAppointmentView, the one property that separates it from PlainWindow when the
// appointment views are closed together.
class AppointmentView : public PlannerWindow {
 public:
  using PlannerWindow::PlannerWindow;
  bool IsAppointmentView() const override { return true; }
};

// Gives the numbers in the list's order, which is the order of opening and not that of the numbers
// or of the windows on the screen.
std::vector<int> Numbers(const WindowList& list) {
  std::vector<int> numbers;
  for (const tui::Window* window : list.Windows()) numbers.push_back(window->number());
  return numbers;
}

// Puts Alt-X behind everything already queued, so the earlier input is carried out first. Only the
// loop ends: the planner and its windows stay, and the test can inspect them or run it again.
void Quit(tui::HeadlessBackend& screen, TestPlanner& planner) {
  screen.PressCode(tui::AltLetter('x'));
  planner.Run();
}

TEST(PlannerApplication, StartsInTheProgramDirectoryAndReturns) {
  const std::string before = os::CurrentDirectory();
  // This path ends in a slash and CurrentDirectory() does not, hence the "/" added in the
  // comparison.
  std::string program_directory = os::ProgramDirectory();
  {
    // The block ends the planner's life before the directory is compared again, because leaving
    // the program directory is the destructor's work.
    tui::HeadlessBackend screen;
    PlannerApplication planner(screen);
    EXPECT_TRUE(planner.Ready());
    EXPECT_EQ(os::CurrentDirectory() + "/", program_directory);
  }
  EXPECT_EQ(os::CurrentDirectory(), before);
  // Without a PLAN.TER the planner made one, with its three indexes.
  for (const char* name : {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}) {
    EXPECT_TRUE(os::FileExists(program_directory + name)) << name;
  }
}

// A window that records the appointment broadcasts it hears.
class ListeningWindow : public PlannerWindow {
 public:
  explicit ListeningWindow(WindowList& list) : PlannerWindow(list, {0, 0, 30, 8}, "Liste") {}
  void HandleEvent(tui::Event& event) override {
    PlannerWindow::HandleEvent(event);
    // The info pointer may be read as an Appointment only for these two commands, so the command
    // is tested before the cast. The text is copied into the pair, as the appointment may change
    // or go after the broadcast.
    if (event.what == tui::kEvBroadcast &&
        (event.message.command == cm::kAppointmentStored || event.message.command == cm::kAppointmentRemoved)) {
      heard.push_back({event.message.command, static_cast<const Appointment*>(event.message.info)->record.text});
    }
  }
  std::vector<std::pair<std::uint16_t, std::string>> heard;
};

TEST(PlannerApplication, StoresAreBroadcastAndQuitAsksAboutUnsavedAppointments) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  ASSERT_TRUE(planner.Ready());
  // The desktop takes ownership; the returned pointer is only for looking at the window while it
  // is open.
  auto* window = planner.desktop()->Insert(std::make_unique<ListeningWindow>(planner.windows()));
  Appointment appointment = NewAppointment(2461391, TheAreas());
  appointment.record.text = "Besprechung";
  ASSERT_TRUE(planner.appointments().StoreAppointment(&appointment));
  // The same object is stored again, so this replaces the first record: the window hears the
  // removal with the old text, then the store with the new one, three broadcasts in all for two
  // calls.
  appointment.record.text = "Sitzung";
  ASSERT_TRUE(planner.appointments().StoreAppointment(&appointment));
  EXPECT_EQ(window->heard, (std::vector<std::pair<std::uint16_t, std::string>>{{cm::kAppointmentStored, "Besprechung"},
                                                                               {cm::kAppointmentRemoved, "Besprechung"},
                                                                               {cm::kAppointmentStored, "Sitzung"}}));

  screen.PressCode(tui::AltLetter('x'));
  // Freeze stands between the key that opens the question and the one that closes it, so that Find
  // can still read the question after Run has returned.
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);  // cancel at the save question: the planner keeps running
  planner.Run();
  EXPECT_GE(screen.Find("Änderungen in der Termindatei").y, 0) << screen.Dump();
  EXPECT_TRUE(planner.appointments().DataOpen());
  appointment.record.text = "Nachher";
  ASSERT_TRUE(planner.appointments().StoreAppointment(&appointment));  // still stored correctly
  screen.PressCode(tui::AltLetter('x'));
  // Answers the question with yes, after which nothing may count as changed.
  screen.PressCode(tui::AltLetter('j'));
  planner.Run();
  EXPECT_FALSE(planner.appointments().Changed());
}

// Runs `body` in a child process and returns its exit code: the termination signal's note stays
// with the child and never reaches the other tests.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int code = body();
    // _exit neither flushes the stdio buffers nor runs destructors and exit handlers of the
    // parent's copied state, so output is flushed by hand.
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  // A failed fork, a failed wait and a child killed by a signal all give -1, which cannot be
  // mistaken for an exit code from 0 to 255.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// SIGTERM while a dialog is open: the dialog ends as cancelled, then the planner, without a
// question, through its normal close; what was stored stays, the files are closed cleanly.
TEST(PlannerApplication, ATerminationSignalEndsThroughTheNormalClose) {
  TempDir dir;
  // Standard error gets a directory of its own, so the log does not lie among the planner's data
  // files.
  TempDir log;
  // A failed expectation in the child would not count in the parent, so each step that can fail
  // returns its own number, and 0 means that all went well.
  const int outcome = InChild([&] {
    // A question after the signal would go to standard error, the prompter of a program without
    // its screen.
    if (std::freopen(log.File("stderr").c_str(), "w", stderr) == nullptr) return 9;
    tui::HeadlessBackend screen;
    {
      PlannerApplication planner(screen, dir.path());
      Appointment appointment = NewAppointment(2461391, TheAreas());
      appointment.record.text = "Vor dem Signal";
      if (!planner.appointments().StoreAppointment(&appointment)) return 10;
      // This file exists while the appointment file is open. Checking it here gives its absence
      // after the close a meaning.
      if (!os::FileExists(dir.File("PLAN.TER.open~"))) return 11;
      // Has to come before raise: with the default action SIGTERM would kill the child at once,
      // and InChild would return -1.
      os::CatchTerminationSignals();
      std::raise(SIGTERM);
      planner.PutEvent(tui::Event::Command(cm::kAbout));  // its box is open when the signal is seen
      screen.PressCode(tui::kKeyEnter);
      if (planner.Run() != kCmQuit) return 12;
    }
    // Read after the block, when the planner has already been destroyed: the signal must still be
    // known then.
    return os::TerminationSignal() == SIGTERM ? 0 : 14;
  });
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(log.Read("stderr"), "");
  EXPECT_FALSE(os::FileExists(dir.File("PLAN.TER.open~")));
  EXPECT_NE(dir.Read("PLAN.TER").find("Vor dem Signal"), std::string::npos);
  timespec data_time{}, index_time{};
  ASSERT_EQ(os::GetFileTime(dir.File("PLAN.TER"), &data_time), os::kOk);
  for (const char* index : {"PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}) {
    ASSERT_EQ(os::GetFileTime(dir.File(index), &index_time), os::kOk);
    // The indexes must carry exactly the data file's time, compared down to the nanosecond and not
    // just to the second.
    EXPECT_TRUE(index_time.tv_sec == data_time.tv_sec && index_time.tv_nsec == data_time.tv_nsec) << index;
  }
}

TEST(PlannerApplication, MenuBarStatusLineAndInitialCommandStates) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  Quit(screen, planner);
  // The 66 counts bytes, not columns: the text has 64 characters, and ≡ takes three bytes in
  // UTF-8.
  EXPECT_EQ(screen.RowText(0).substr(0, 66), "  ≡  Datei  Termine  Anzeige  Optionen  Kalender  Fenster  Hilfe");
  EXPECT_TRUE(screen.RowContains(24, "Alt-X Exit  F10 Menü  F1 Hilfe"));
  for (const std::uint16_t command : {cm::kEditAppointment, cm::kDeleteAppointment, cm::kToggleMark, cm::kPrevPeriod,
                                      cm::kPrintList, cm::kNextDay, cm::kReservedViewCommand, cm::kPlanList,
                                      cm::kPlanPreview, cm::kHelpNextPage, cm::kHelpPrevPage, cm::kNewCalendarDate}) {
    EXPECT_FALSE(planner.CommandEnabled(command)) << command;
  }
  // The calendar commands wait for a calendar; the window commands for a window.
  EXPECT_FALSE(planner.CommandEnabled(cm::kSaveCalendar));
  EXPECT_FALSE(planner.CommandEnabled(cm::kWindowList));
  EXPECT_TRUE(planner.CommandEnabled(cm::kVideoMode));
}

TEST(PlannerApplication, MonochromeScreenDisablesTheVideoMode) {
  tui::HeadlessBackend screen;
  // Set before the planner is built, because the check below follows without a run: the command is
  // already disabled by the constructor.
  screen.SetColours(false);
  TestPlanner planner(screen);
  EXPECT_FALSE(planner.CommandEnabled(cm::kVideoMode));
}

TEST(PlannerApplication, DeleteOfTheAppointmentsMenuIsDisabledWithoutAListWindow) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::AltLetter('t'));
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);  // "Löschen": nothing
  // Taken after Enter, so the picture also proves that choosing the disabled item left the menu
  // open with the item still highlighted.
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);
  Quit(screen, planner);
  EXPECT_TRUE(planner.unhandled.empty());
  const tui::Point item = screen.Find("Löschen");
  ASSERT_GE(item.y, 0);
  EXPECT_EQ(screen.AttrAt(item), tui::StandardColour(tui::kMenuSelectedDisabled));
}

TEST(WindowList, TenWindowsAndTheNumbersTheyFree) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  std::vector<PlainWindow*> windows;
  for (int i = 1; i <= 10; ++i) {
    windows.push_back(
        planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "W" + std::to_string(i))));
  }
  // The tenth window gets 0, as the digits 1 to 9 are used up.
  EXPECT_EQ(Numbers(planner.windows()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
  windows[2]->Destroy();
  Quit(screen, planner);  // frees the destroyed window
  // Takes the freed number 3 but goes to the end of the list, so the expected order ends in 0, 3
  // and the other windows keep their numbers.
  planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "neu"));
  EXPECT_EQ(Numbers(planner.windows()), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 0, 3}));
}

// Whichever goes first, the list or a window, the other is told: a window that outlives its list
// (as in a test fixture that keeps the list before the program) leaves nothing behind.
TEST(WindowList, AWindowMayOutliveItsList) {
  auto list = std::make_unique<WindowList>();
  auto first = std::make_unique<PlainWindow>(*list, "Erstes");
  auto second = std::make_unique<PlainWindow>(*list, "Zweites");
  first.reset();
  EXPECT_EQ(Numbers(*list), std::vector<int>{2});
  // The second window is still alive here. It keeps its number, and its own destruction below must
  // not reach for the list that is gone.
  list.reset();
  EXPECT_EQ(second->number(), 2);
  second.reset();
}

TEST(WindowList, TheDialogSelectsOrClosesTheChosenWindow) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  for (const char* title : {"Erstes", "Zweites", "Drittes"}) {
    planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), title));
  }
  // Alt-0 opens the window list. The first visit closes "Zweites"; the second shows "Erstes" and
  // "Drittes" and closes "Erstes", so only "Drittes" is left.
  screen.PressCode(tui::AltDigit(0));
  screen.PressCode(tui::kKeyDown);        // the second line
  screen.PressCode(tui::AltLetter('l'));  // Löschen
  screen.PressCode(tui::AltDigit(0));
  screen.Freeze();
  screen.PressCode(tui::kKeyDel);  // Del acts as Löschen: the first line, "Erstes"
  Quit(screen, planner);
  // The entries start in the row right under the dialog's title, so the offsets 1 and 2 are the
  // first and second line of the list as it stood before Del.
  EXPECT_TRUE(screen.RowContains(screen.Find("Fenster-Liste").y + 1, "Erstes"));
  EXPECT_TRUE(screen.RowContains(screen.Find("Fenster-Liste").y + 2, "Drittes"));
  ASSERT_EQ(planner.windows().Windows().size(), 1u);
  EXPECT_EQ(planner.windows().Windows()[0]->Title(20), "Drittes");

  screen.PressCode(tui::AltDigit(0));
  screen.PressCode(tui::kKeyEnter);  // OK selects the window
  Quit(screen, planner);
  EXPECT_TRUE(planner.windows().Windows()[0]->Selected());
}

TEST(WindowList, TheDialogListsTheWindowsBesideItsButtons) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  for (const char* title : {"Erstes", "Zweites"}) {
    planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), title));
  }
  // The dialog is frozen while open and then left by Esc, which closes none of the windows.
  screen.PressCode(tui::AltDigit(0));
  screen.Freeze();
  screen.PressCode(tui::kKeyEsc);
  Quit(screen, planner);
  // The point is the column and row, counted from 0, where the picture's top left corner has to
  // lie.
  EXPECT_TRUE(ShowsPicture(screen, {9, 7}, R"(
╔═[■]══════════════════ Fenster-Liste ══════════════════════╗
║ Erstes                                      ▲             ║
║ Zweites                                     ■     Ok    ▄ ║
║                                             ▒  ▀▀▀▀▀▀▀▀▀▀ ║
║                                             ▒  Löschen  ▄ ║
║                                             ▒  ▀▀▀▀▀▀▀▀▀▀ ║
║                                             ▒   Zurück  ▄ ║
║                                             ▒  ▀▀▀▀▀▀▀▀▀▀ ║
║                                             ▼             ║
╚═══════════════════════════════════════════════════════════╝
)"));
}

TEST(WindowList, CloseAppointmentViewsLeavesOtherWindows) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  planner.desktop()->Insert(std::make_unique<AppointmentView>(planner.windows(), tui::Rect{0, 0, 20, 6}, "Liste"));
  // The plain window stands between two views, so closing has to skip it and still reach the one
  // behind it.
  planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "Rechner"));
  planner.desktop()->Insert(std::make_unique<AppointmentView>(planner.windows(), tui::Rect{0, 0, 20, 6}, "Tag"));
  planner.PutEvent(tui::Event::Command(cm::kCloseAppointmentViews));
  Quit(screen, planner);
  ASSERT_EQ(planner.windows().Windows().size(), 1u);
  EXPECT_EQ(planner.windows().Windows()[0]->Title(20), "Rechner");
}

TEST(Accessories, TheCalculatorOpensOnceAndCalculates) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::FunctionKey(10));
  screen.PressCode(tui::kKeyEnter);  // ≡ → Taschenrechner
  Quit(screen, planner);
  // This window opens in front of the calculator, so the command that follows has something to
  // bring the calculator back from.
  planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "davor"));
  planner.PutEvent(tui::Event::Command(cm::kCalculator));
  // The calculator works from left to right without precedence: 12+30 is 42, times 2 is 84. With
  // multiplication first it would be 72.
  screen.Type("12+30*2=");
  Quit(screen, planner);
  ASSERT_EQ(planner.windows().Windows().size(), 2u);
  // Index 0 is the window opened first; coming to the front does not change its place in the list.
  auto* calculator = dynamic_cast<CalculatorWindow*>(planner.windows().Windows()[0]);
  ASSERT_NE(calculator, nullptr);
  EXPECT_TRUE(calculator->Selected());  // in front again
  EXPECT_EQ(calculator->Display(), "84");
}

TEST(PlannerApplication, WindowCommandsTheUmlautKeyAndAltF9) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::AltFunctionKey(9));  // no calendar window: nothing happens
  Quit(screen, planner);
  EXPECT_TRUE(planner.unhandled.empty());

  auto* a = planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "A"));
  auto* b = planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "B"));
  screen.PressKey(tui::CharKey(0x81));  // the plain ü key cascades
  Quit(screen, planner);
  // Each window in the cascade starts one column and one row further in than the one before, and
  // the last one reaches to the desktop's lower right corner.
  EXPECT_EQ(a->Origin(), (tui::Point{0, 0}));
  EXPECT_EQ(b->Origin(), (tui::Point{1, 1}));
  EXPECT_EQ(b->Bounds().b, planner.desktop()->Extent().b);
}

TEST(PlannerApplication, RightClickIssuesTheConfiguredCommandButNotOnADoubleClick) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  planner.calendars().AddCalendar(MakeCalendar());
  // The click lies at the far corner, so the window it opens does not cover the point and the
  // later clicks there still hit the desktop.
  screen.Click({70, 22}, tui::kRightButton);  // the calendar window opens at the top left
  Quit(screen, planner);
  EXPECT_EQ(planner.desktop()->Windows().size(), 1u);
  // The double click is built by hand as press, release and a second press with the flag set. The
  // plain press opens one more window and the flagged one must not: two windows in the end, not
  // three.
  tui::Event second = tui::Event::Mouse(tui::kEvMouseDown, {70, 22}, tui::kRightButton);
  screen.Push(tui::Event::Mouse(tui::kEvMouseDown, {70, 22}, tui::kRightButton));
  screen.Push(tui::Event::Mouse(tui::kEvMouseUp, {70, 22}, 0));
  second.mouse.double_click = true;
  screen.Push(second);
  Quit(screen, planner);
  EXPECT_EQ(planner.desktop()->Windows().size(), 2u);
  EXPECT_TRUE(planner.unhandled.empty());
}

TEST(PlannerApplication, AboutBox) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.PressCode(tui::FunctionKey(10));
  // Up from the first item wraps round to the last, so the test does not depend on the number of
  // items in the menu.
  screen.PressCode(tui::kKeyUp);  // the last item of ≡
  screen.PressCode(tui::kKeyEnter);
  screen.Freeze();
  screen.PressCode(tui::kKeyEnter);
  Quit(screen, planner);
  EXPECT_TRUE(screen.RowContains(screen.Find("Korvadex 1.0").y, "Korvadex 1.0"));
  EXPECT_TRUE(screen.RowContains(screen.Find("Information").y, "Information"));
}

TEST(PlannerApplication, QuitAsksAboutTheModifiedActiveCalendar) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  auto calendar = std::make_unique<HolidayCalendar>(GermanImage(), "/nonexistent/TEST.GK3");
  // The change is what makes the calendar modified; without it Alt-X would end the planner without
  // a question.
  calendar->SetWeekdayName(0, "Mo");
  planner.calendars().AddCalendar(std::move(calendar));
  screen.PressCode(tui::AltLetter('x'));
  screen.PressCode(tui::kKeyEsc);  // cancel at the save question: the planner keeps running
  // A key after the cancelled question gives the loop more input, which it takes only if the
  // planner is still running.
  screen.PressCode(tui::kKeyRight);
  EXPECT_EQ(planner.Run(), kCmQuit);  // ended by the script, not by Alt+X
  EXPECT_TRUE(planner.calendars().ActiveCalendar()->IsModified());
  // Changes the calendar once more before the second question, which is answered with no.
  planner.calendars().ActiveCalendar()->SetWeekdayName(0, "Montag");
  screen.PressCode(tui::AltLetter('x'));
  screen.PressCode(tui::AltLetter('n'));  // do not save: the changes are dropped
  planner.Run();
  EXPECT_FALSE(planner.calendars().ActiveCalendar()->IsModified());
}

// A list window as the list windows will be: it offers its list for printing.
class PrintableWindow : public PlannerWindow, public PrintableList {
 public:
  explicit PrintableWindow(WindowList& list) : PlannerWindow(list, {0, 0, 30, 8}, "Liste") {}
  // An empty list is enough, because the test looks only at whether the command is enabled and
  // never prints.
  PrintedList ListToPrint() const override { return {}; }
};

TEST(PlannerApplication, PrintingIsEnabledOnlyWhileAListWindowIsFocused) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  planner.calendars().AddCalendar(std::make_unique<HolidayCalendar>(GermanImage(), "G_KAL.GK3"));
  auto* list = planner.desktop()->Insert(std::make_unique<PrintableWindow>(planner.windows()));
  auto* plain = planner.desktop()->Insert(std::make_unique<PlainWindow>(planner.windows(), "Andere"));
  // The plain window was inserted last and has the focus. Each change of focus is followed by a
  // run before the check, so that the command states can follow it: disabled, enabled, disabled.
  Quit(screen, planner);
  EXPECT_FALSE(planner.CommandEnabled(cm::kPrintList));
  list->Select();
  Quit(screen, planner);
  EXPECT_TRUE(planner.CommandEnabled(cm::kPrintList));
  plain->Select();
  Quit(screen, planner);
  EXPECT_FALSE(planner.CommandEnabled(cm::kPrintList));
}

TEST(PlannerApplication, NichtsInTheMouseDialogMakesARightClickDoNothing) {
  tui::HeadlessBackend screen;
  TestPlanner planner(screen);
  screen.Push(tui::Event::Command(cm::kMouse));
  // Three steps up lead from the choice the dialog opens with to "Nichts", so this count depends
  // on the default setting and on the order of the choices.
  for (int i = 0; i < 3; ++i) screen.PressCode(tui::kKeyUp);  // Nichts
  screen.PressCode(tui::AltLetter('k'));
  screen.Click({40, 12}, tui::kRightButton);
  Quit(screen, planner);
  // 0 stands for no command, and the right click queued after the dialog must therefore leave
  // nothing in the list of unhandled commands.
  EXPECT_EQ(TheSettings().right_button_command, 0);
  EXPECT_TRUE(planner.unhandled.empty());
  EXPECT_EQ(std::filesystem::file_size(planner.File("PLAN.CFG")), kSettingsFileSize);
  // The settings are shared by the whole process, so they are put back for the tests that run
  // after this one and rely on the default right click.
  TheSettings() = Settings();
}

}  // namespace
