// The planner's help commands: F1 with the help number of the focused view, the previously
// shown page, the contents and keyword dialogs with the page choice, and the help windows they
// open (non-modal on the desktop, modal over dialogs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planner/help/help_library.h"
#include "planner/help/ui/help_window.h"
#include "platform/tui/program.h"

class HelpViewer {
 public:
  // `program`, `windows` and `library` must outlive the viewer.
  HelpViewer(tui::Program& program, WindowList& windows, help::HelpLibrary& library)
      : program_(program), windows_(windows), library_(library) {}

  // Carries out the help command `command` (9 help, 1161 previous page, 1162 contents, 1163
  // keywords); false for any other command.
  bool Command(std::uint16_t command);
  // F1 with `help_number`: inside a modal help window its own page (1419); above 1400 in the
  // desktop's help window; else in a modal help window over the dialog.
  void ContextHelp(std::uint16_t help_number);
  // The non-modal help window on the desktop, or nullptr.
  HelpWindow* DesktopHelpWindow() const;
  // True while a help window is the active window (Alt+N and Alt+V work there).
  bool HelpWindowActive() const;

 private:
  // A new help window on the desktop showing `page`; nullptr when the page cannot be read.
  HelpWindow* NewDesktopWindow(int page);
  // The desktop's help window brought to the front, or a new one for help number 1.
  HelpWindow* FrontHelpWindow();
  void ShowInDesktopWindow(int page);
  void ContentsCommand();
  void KeywordCommand();

  tui::Program& program_;
  WindowList& windows_;
  help::HelpLibrary& library_;
  HelpWindow* modal_window_ = nullptr;  // the modal help window while it runs
};

// The page-choice dialog "Gewünschte Seite:" for a keyword on several pages: the chosen page, or
// 0 when cancelled.
int ChooseKeywordPage(tui::Program& program, const help::KeywordEntry& keyword);
