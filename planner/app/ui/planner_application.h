// The planner's application: the screen with its menus and status lines, the global data in a
// fixed order of start-up and shut-down, the event hooks and the dispatch of commands.
#pragma once

#include <memory>
#include <string>

#include "planner/app/ui/window_list.h"
#include "planner/calendar/ui/calendar_list.h"
#include "planner/settings/settings.h"
#include "platform/tui/message_box.h"
#include "platform/tui/program.h"

class PlannerApplication : public tui::Program, private ScreenControl {
 public:
  // Starts in the program directory: changes there, makes the empty calendar list and window
  // list, loads the settings and sets the first command states.
  explicit PlannerApplication(tui::Backend& backend);
  // Gives up the calendars (each asks about its changes) and the windows, and returns to the
  // directory the planner was started from.
  ~PlannerApplication() override;

  // Loads the default holiday calendar "G_KAL.GK3" of the program directory and makes it the
  // active calendar; false (after the loader's message) when it cannot be used.
  bool LoadDefaultCalendar();

  CalendarList& calendars() { return *calendars_; }
  WindowList& windows() { return windows_; }

  void HandleEvent(tui::Event& event) override;

 protected:
  std::unique_ptr<tui::MenuBar> CreateMenuBar(const tui::Rect& bounds) override;
  std::unique_ptr<tui::StatusLine> CreateStatusLine(const tui::Rect& bounds) override;
  void Idle() override;
  void OnEventFetched(tui::Event& event) override;

 private:
  // ScreenControl for the settings.
  std::uint16_t CurrentScreenMode() const override;
  // Chooses the palette of the mode and asks the terminal for 25 rows, or 50 with the small
  // font bit.
  void SetScreenMode(std::uint16_t mode) override;
  void RedrawAll() override { Invalidate(); }

  void ApplySettings();
  // Carries out one of the planner's commands; false when it is not one of them.
  bool Dispatch(std::uint16_t command);
  // The quit command's save questions; false when the user cancelled there.
  bool MayQuit();

  std::string saved_directory_;
  std::uint16_t text_mode_;  // the low byte of the screen mode: colour, black-and-white or monochrome
  WindowList windows_;
  std::unique_ptr<CalendarList> calendars_;
  tui::DialogPrompter prompter_;
  ScopedPrompter prompter_scope_;
};
