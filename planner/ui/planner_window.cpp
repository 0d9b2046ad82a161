/*
 * Ties a window's lifetime to its place in the list: the constructor takes a number and joins, the
 * destructor leaves, and a dying list clears each window's pointer so that neither touches the
 * other afterwards.
 */
#include "planner/ui/planner_window.h"

#include <algorithm>

int WindowList::AcquireWindowNumber() {
  for (int number = 1; number <= 9; ++number) {
    if (!number_used_[number]) {
      number_used_[number] = true;
      return number;
    }
  }
  return 0;
}

WindowList::~WindowList() {
  for (PlannerWindow* window : windows_) window->list_ = nullptr;
}

void WindowList::Leave(PlannerWindow* window) {
  // A window opened when all nine numbers were taken has number 0 and holds nothing to free.
  if (window->number() >= 1 && window->number() <= 9) number_used_[window->number()] = false;
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

PlannerWindow::PlannerWindow(WindowList* list, const tui::Rect& bounds, std::string title)
    : tui::Window(bounds, std::move(title), list != nullptr ? list->AcquireWindowNumber() : tui::kNoWindowNumber),
      list_(list) {
  if (list_ != nullptr) list_->Join(this);
}

PlannerWindow::~PlannerWindow() {
  if (list_ != nullptr) list_->Leave(this);
}

std::string PlannerWindow::Title(int max_length) const {
  if (max_length <= 0) return {};
  const std::size_t length = static_cast<std::size_t>(max_length);
  // With max_length 5, "ABCDEFG" shows as "CDEFG".
  return title_.size() <= length ? title_ : title_.substr(title_.size() - length);
}
