// The planner's numbered windows: the list of open windows in the order they were opened, with
// the window numbers 1-9 that Alt+number reaches, and the window class that takes a number when
// it is made and gives it back when it goes. Every screen folder's windows derive from it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/tui/window.h"

class PlannerWindow;

// The list knows its windows and each window its list; whichever goes first tells the other, so
// a window may outlive the list it joined (it then simply leaves nothing).
class WindowList {
 public:
  WindowList() = default;
  WindowList(const WindowList&) = delete;
  WindowList& operator=(const WindowList&) = delete;
  ~WindowList();

  // The lowest free number 1-9, now in use; 0 when all nine are taken.
  int AcquireWindowNumber();
  const std::vector<PlannerWindow*>& Windows() const { return windows_; }

 private:
  friend class PlannerWindow;
  void Join(PlannerWindow* window) { windows_.push_back(window); }
  // Frees the window's number and takes it out of the list.
  void Leave(PlannerWindow* window);

  std::vector<PlannerWindow*> windows_;  // not owned: windows add and remove themselves
  std::array<bool, 10> number_used_{};
};

// A window of the planner: it takes a number from the list when made and gives it back when
// it goes.
class PlannerWindow : public tui::Window {
 public:
  PlannerWindow(WindowList& list, const tui::Rect& bounds, std::string title)
      : PlannerWindow(&list, bounds, std::move(title)) {}
  ~PlannerWindow() override;
  PlannerWindow(const PlannerWindow&) = delete;
  PlannerWindow& operator=(const PlannerWindow&) = delete;

  // Titles too long for the frame keep their end: a calendar's file name and the window's kind.
  std::string Title(int max_length) const override;
  // True for list windows and day overviews, which close before the organisation changes.
  virtual bool IsAppointmentView() const { return false; }

 protected:
  // With `list` nullptr the window has no number and is in no list (a window run modally).
  PlannerWindow(WindowList* list, const tui::Rect& bounds, std::string title);

 private:
  friend class WindowList;
  WindowList* list_;  // nullptr outside a list, and once the list has gone
};
