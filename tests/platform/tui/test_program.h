// A small program on the headless screen for the framework's tests: a menu and a status line
// that exercise the parts under test.
#pragma once

#include "platform/tui/headless_backend.h"
#include "platform/tui/menus.h"
#include "platform/tui/program.h"

namespace tui {

inline constexpr std::uint16_t kCmAlpha = 1001;
inline constexpr std::uint16_t kCmBeta = 1002;
inline constexpr std::uint16_t kCmGamma = 1003;
inline constexpr std::uint16_t kCmArrange = 1004;

class TestProgram : public Program {
 public:
  explicit TestProgram(HeadlessBackend& backend) : Program(backend) {
    // Called here and not left to the base constructor, because virtual calls made there would not
    // reach the menu bar and status line overrides of this class.
    InitScreen();
    // 1401 opens the second status range below, the one with Alt-X, which the tests need to end a
    // run.
    desktop()->SetHelpContext(1401);
  }

  // Never emptied here, so it grows over several runs of one program.
  std::vector<std::uint16_t> commands;  // the commands that reached the program

  // The base class goes first, so only commands that are still unhandled are noted. Clearing the
  // event then marks it as done.
  void HandleEvent(Event& event) override {
    Program::HandleEvent(event);
    if (event.what == kEvCommand) {
      commands.push_back(event.message.command);
      event.Clear();
    }
  }

 protected:
  std::unique_ptr<MenuBar> CreateMenuBar(const Rect& bounds) override {
    Menu menu;
    // The numbers beside the titles and commands are help contexts, which the status line's hints
    // go by.
    menu.Sub("~D~atei", 10,
             Menu()
                 .Item("~A~lpha", kCmAlpha, 11, "F2", CodeKey(FunctionKey(2)))
                 .Separator()
                 .Item("~B~eta", kCmBeta, 12)
                 .Sub("~M~ehr", 13, Menu().Item("~G~amma", kCmGamma, 14)));
    menu.Sub("~F~enster", 20, Menu().Item("~Ü~berlappend", kCmArrange, 21, "", CharKey(0x81)));
    return std::make_unique<MenuBar>(bounds, std::move(menu));
  }
  std::unique_ptr<StatusLine> CreateStatusLine(const Rect& bounds) override {
    // The ranges meet without a gap: up to 1400 the keys are for dialogs, from 1401 on for the
    // desktop.
    return std::make_unique<StatusLine>(
        bounds, std::vector<StatusDef>{{0, 1400, {{"~F1~ Hilfe", CodeKey(FunctionKey(1)), kCmHelp}}},
                                       {1401,
                                        1418,
                                        {{"~Alt-X~ Exit", CodeKey(AltLetter('X')), kCmQuit},
                                         {"~F10~ Men\x81", CodeKey(FunctionKey(10)), kCmMenu}}}});
  }
};

}  // namespace tui
