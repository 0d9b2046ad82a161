/*
 * Runs a whole program on the headless screen and checks its event loop, its modal runs, the
 * windows on its desktop and its answer to a changed screen size. A test queues input, lets Run or
 * ExecView read it and then looks at the views and the screen. One program can be run several
 * times, and an Alt-X that it takes ends just the current run. Events given to PutEvent come ahead
 * of the queued input, which lets a test send a command first and the keys that answer it
 * afterwards.
 */
#include "platform/tui/program.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/tui/window.h"
#include "tests/platform/tui/test_program.h"

namespace tui {
namespace {

// The desktop takes ownership; the pointer returned is only for looking at the window while it is
// open. Bounds count from the desktop's corner, which is one row below the top of the screen, and
// `number` is the digit that Alt selects the window by.
Window* OpenWindow(Program& program, int number, Rect bounds = {5, 2, 45, 12}) {
  return program.desktop()->Insert(std::make_unique<Window>(bounds, "Fenster " + std::to_string(number), number));
}

TEST(Program, ShowsMenuBarDesktopAndStatusLine) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.PressCode(AltLetter('x'));
  EXPECT_EQ(program.Run(), kCmQuit);
  EXPECT_EQ(screen.RowText(0).substr(0, 17), "  Datei  Fenster ");
  EXPECT_EQ(screen.Screen().At({10, 5}).ch, 0xB0);  // ░
  EXPECT_EQ(screen.AttrAt({10, 5}), StandardColour(kDesktopBackground));
  EXPECT_TRUE(screen.RowContains(24, "Alt-X Exit  F10 Menü"));
  // Two blanks precede the title in the bar, so column 2 is the D.
  EXPECT_EQ(screen.AttrAt({2, 0}), StandardColour(kMenuShortcut));  // hot key D
}

TEST(Program, TheScriptRunningOutEndsEveryModalRun) {
  HeadlessBackend screen;
  screen.ExpectRunOut();
  TestProgram program(screen);
  Dialog dialog({10, 5, 40, 12}, "Leer");
  // No key is queued, so the input is exhausted from the start. The dialog's run then answers
  // kCmCancel and the program's own run below kCmQuit, so neither loop waits for ever.
  EXPECT_EQ(program.desktop()->ExecView(&dialog), kCmCancel);
  EXPECT_TRUE(screen.RanOut());
  EXPECT_EQ(dialog.owner(), nullptr);  // handed back to the caller
  EXPECT_EQ(program.Run(), kCmQuit);
}

// A dialog that fails in the middle of its modal run.
class ThrowingDialog : public Dialog {
 public:
  ThrowingDialog() : Dialog({10, 5, 40, 12}, "Wirft") {}
  void HandleEvent(Event& event) override {
    // Thrown before the base class sees the key, so the exception leaves from inside the modal
    // loop; other events take the usual way.
    if (event.what == kEvKeyDown && event.key.code == FunctionKey(3)) throw std::bad_alloc();
    Dialog::HandleEvent(event);
  }
};

// A window that runs a ThrowingDialog on kCmAlpha and notes which view is modal afterwards.
class Caller : public Window {
 public:
  Caller() : Window({5, 2, 45, 12}, "Rufer", 1) {}
  void HandleEvent(Event& event) override {
    Window::HandleEvent(event);
    if (event.what != kEvCommand || event.message.command != kCmAlpha) return;
    // Marks the command as used up before the nested loop starts, so that it is not handled a
    // second time further on.
    event.Clear();
    // The dialog lives on this stack frame. ExecView must take it off the desktop even when it
    // throws, or the desktop would keep a pointer to a destroyed view.
    ThrowingDialog dialog;
    try {
      owner()->ExecView(&dialog);
    } catch (const std::bad_alloc&) {
      // The dialog is declared outside the try block, so it still exists here and can be asked for
      // its owner and modal state.
      handed_back = dialog.owner() == nullptr && !dialog.GetState(kSfModal);
      modal_after = program()->modal_view();
    }
  }
  // Stays false when the exception never arrives, so the test also fails if F3 does not reach the
  // dialog.
  bool handed_back = false;
  Group* modal_after = nullptr;
};

TEST(Program, AModalRunThatThrowsLeavesTheDesktopWhole) {
  HeadlessBackend screen;
  TestProgram program(screen);
  auto* caller = program.desktop()->Insert(std::make_unique<Caller>());
  // Counted with the caller already inserted: the same number afterwards means the dialog is gone
  // and nothing else went with it.
  const std::size_t children = program.desktop()->Children().size();
  program.PutEvent(Event::Command(kCmAlpha));
  screen.PressCode(FunctionKey(3));  // the dialog throws
  screen.PressCode(AltLetter('x'));  // the program runs on and ends as usual
  EXPECT_EQ(program.Run(), kCmQuit);
  EXPECT_TRUE(caller->handed_back);  // the caller frees it, once
  // Noted while Run was still going, so the program itself is the modal view again; after Run has
  // returned there is none.
  EXPECT_EQ(caller->modal_after, &program);
  EXPECT_EQ(program.modal_view(), nullptr);
  EXPECT_EQ(program.desktop()->Children().size(), children);
  EXPECT_TRUE(caller->Active());
}

TEST(Program, PutBackEventComesFirst) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.PressCode(kKeyDown);
  // Put in after the key was queued, yet it must be read first.
  program.PutEvent(Event::Command(kCmBeta));
  EXPECT_EQ(program.GetEvent().message.command, kCmBeta);
  Event next;
  do {
    next = program.GetEvent();  // a moment without input may come first
  } while (next.what == kEvNothing);
  EXPECT_EQ(next.key.code, kKeyDown);
}

TEST(Program, DisabledCommandsAndTheirChangeNotice) {
  HeadlessBackend screen;
  TestProgram program(screen);
  EXPECT_TRUE(program.CommandEnabled(kCmAlpha));
  program.DisableCommand(kCmAlpha);
  EXPECT_FALSE(program.CommandEnabled(kCmAlpha));
  screen.PressCode(FunctionKey(2));  // the shortcut of a disabled item does nothing
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_TRUE(program.commands.empty());
}

TEST(Windows, NumbersFramesFocusAndClosing) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Window* one = OpenWindow(program, 1, {0, 0, 30, 10});
  Window* two = OpenWindow(program, 2, {10, 5, 40, 15});
  EXPECT_TRUE(two->Active());
  EXPECT_FALSE(one->Active());
  screen.PressCode(AltDigit(1));  // Alt+1 brings window 1 to the front
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_TRUE(one->Active());
  // Windows() runs from back to front, so the last one is on top.
  EXPECT_EQ(program.desktop()->Windows().back(), one);
  // The active window's frame is double with its close icon and number; the other one single.
  EXPECT_TRUE(screen.RowContains(1, "╔═[■]"));
  EXPECT_TRUE(screen.RowContains(1, "1═[↑]═╗"));
  // Window 2 starts on desktop row 5, which is screen row 6. Window 1 ends at column 30, so only
  // the right end of this frame shows.
  EXPECT_TRUE(screen.RowContains(6, "─┐"));  // window 2, partly covered

  // The close command goes to the active window, which is window 1; `one` must not be used after
  // this run.
  program.PutEvent(Event::Command(kCmClose));
  screen.PressCode(AltLetter('x'));
  program.Run();
  ASSERT_EQ(program.desktop()->Windows().size(), 1u);
  EXPECT_TRUE(two->Active());
}

TEST(Windows, NextPreviousTileAndCascade) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Window* a = OpenWindow(program, 1);
  Window* b = OpenWindow(program, 2);
  Window* c = OpenWindow(program, 3);
  // The windows stand in the order 1, 2, 3 with 3 active. False goes from 3 round to 1, and true
  // goes back to 3.
  program.desktop()->SelectNextWindow(false);
  EXPECT_TRUE(a->Active());
  program.desktop()->SelectNextWindow(true);
  EXPECT_TRUE(c->Active());
  program.desktop()->Tile();
  const Rect desk = program.desktop()->Extent();
  int area = 0;
  for (Window* w : {a, b, c}) area += w->Size().x * w->Size().y;
  EXPECT_EQ(area, desk.Width() * desk.Height());  // tiles cover the desktop without overlap
  program.desktop()->Cascade();
  // Index 1 is the second window from the back, set in by one column and one row; the front one
  // reaches the desktop's lower right corner.
  EXPECT_EQ(program.desktop()->Windows()[1]->Origin(), (Point{1, 1}));
  EXPECT_EQ(program.desktop()->Windows()[2]->Bounds().b, desk.b);
}

TEST(Windows, MoveAndResizeWithMouseAndKeyboard) {
  HeadlessBackend screen;
  TestProgram program(screen);
  Window* w = OpenWindow(program, 1, {5, 2, 45, 12});
  // Drag the title line two to the right and one down.
  screen.Push(Event::Mouse(kEvMouseDown, {20, 3}));
  // Mouse positions are screen cells, so the title on desktop row 2 is gripped on row 3. The move
  // by two columns and one row takes the window to {7, 3, 47, 13}.
  screen.Push(Event::Mouse(kEvMouseMove, {22, 4}));
  screen.Push(Event::Mouse(kEvMouseUp, {22, 4}, 0));
  // Drag the lower right corner.
  screen.Push(Event::Mouse(kEvMouseDown, {46, 13}));
  // No move event comes in between, so the release alone must carry the new size: four columns and
  // two rows more give {7, 3, 51, 15}.
  screen.Push(Event::Mouse(kEvMouseUp, {50, 15}, 0));
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_EQ(w->Bounds(), (Rect{7, 3, 51, 15}));

  program.PutEvent(Event::Command(kCmResize));
  // Left moves the window by one column, Shift+Down makes it one row taller and Enter keeps the
  // result.
  screen.PressCode(kKeyLeft);
  screen.PressCode(kKeyShiftDown);
  screen.PressCode(kKeyEnter);
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_EQ(w->Bounds(), (Rect{6, 3, 50, 16}));
}

TEST(Mouse, DoubleClicksAreDecidedFromTheDelayAndButtonsCanBeExchanged) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.Click({3, 3});
  screen.DoubleClick({3, 3});
  std::vector<bool> doubles;
  // An empty event may only mean that time passes between clicks, so the loop stops only when the
  // input is exhausted as well.
  for (Event e = program.GetRawEvent(); !program.InputExhausted() || e.what != kEvNothing; e = program.GetRawEvent()) {
    if (e.what == kEvMouseDown) doubles.push_back(e.mouse.double_click);
  }
  // Three presses come in: the single click, then the two of the double click. The second is at
  // the same place as the first but too late to pair with it.
  EXPECT_EQ(doubles, (std::vector<bool>{false, false, true}));

  program.mouse().buttons_reversed = true;
  screen.Click({3, 3}, kLeftButton);
  EXPECT_EQ(program.GetRawEvent().mouse.buttons, kRightButton);
}

TEST(Screen, ResizeRebuildsTheLayout) {
  HeadlessBackend screen;
  TestProgram program(screen);
  screen.Resize({100, 40});
  screen.PressCode(AltLetter('x'));
  program.Run();
  // The menu bar and the status line take one row each of the 40.
  EXPECT_EQ(program.desktop()->Size(), (Point{100, 38}));
  EXPECT_TRUE(screen.RowContains(39, "Alt-X Exit"));
}

TEST(Screen, ATooSmallTerminalShowsANoteAndTakesNoInput) {
  HeadlessBackend screen({40, 20});
  TestProgram program(screen);
  EXPECT_EQ(program.Size(), (Point{80, 25}));  // laid out for the smallest screen it works on
  // Neither key gets through while the note is shown: F10 opens no menu and Alt-X does not quit.
  screen.PressCode(FunctionKey(10));
  screen.PressCode(AltLetter('x'));
  EXPECT_EQ(program.Run(), kCmQuit);  // only the script running out ends it
  EXPECT_EQ(screen.Screen().Size(), (Point{40, 20}));
  // RowText gives the full width, so the expected rows are padded to 40 columns.
  EXPECT_EQ(screen.RowText(0), "Das Terminal ist zu klein. Bitte auf    ");
  EXPECT_EQ(screen.RowText(1), "mindestens 80 x 25 Zeichen vergrößern   ");
  EXPECT_EQ(screen.RowText(2), "(jetzt 40 x 20).                        ");
  EXPECT_TRUE(program.commands.empty());

  screen.Resize({80, 25});  // made larger: the program is back as it was
  screen.PressCode(AltLetter('x'));
  program.Run();
  EXPECT_EQ(screen.RowText(0).substr(0, 17), "  Datei  Fenster ");
  EXPECT_TRUE(screen.RowContains(24, "Alt-X Exit"));
}

}  // namespace
}  // namespace tui
