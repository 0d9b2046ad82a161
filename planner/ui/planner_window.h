// The planner's numbered windows: the list of open windows in the order they were opened, with
// the window numbers 1-9 that Alt+number reaches, and the window class that takes a number when
// it is made and gives it back when it goes. Every screen folder's windows derive from it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/tui/window.h"

class WindowList {
 public:
  // The lowest free number 1-9, now in use; 0 when all nine are taken.
  int AcquireWindowNumber();
  void Join(tui::Window* window) { windows_.push_back(window); }
  // Frees the window's number and takes it out of the list.
  void Leave(tui::Window* window);
  const std::vector<tui::Window*>& Windows() const { return windows_; }

 private:
  std::vector<tui::Window*> windows_;  // not owned: windows add and remove themselves
  std::array<bool, 10> number_used_{};
};

// A window of the planner: it takes a number from the list when made and gives it back when
// it goes. `list` must outlive the window.
class PlannerWindow : public tui::Window {
 public:
  PlannerWindow(WindowList& list, const tui::Rect& bounds, std::string title);
  ~PlannerWindow() override;
  // Titles too long for the frame keep their end: a calendar's file name and the window's kind.
  std::string Title(int max_length) const override;
  // True for list windows and day overviews, which close before the organisation changes.
  virtual bool IsAppointmentView() const { return false; }

 private:
  WindowList& list_;
};
