#include "planner/app/ui/window_list.h"

#include <algorithm>

#include "common/text_literal.h"
#include "planner/app/commands.h"
#include "platform/tui/controls.h"
#include "platform/tui/lists.h"

using namespace text_literals;

namespace {

constexpr int kTitleWidth = 44;

// The Fenster-Liste dialog's list box: Del acts as "~L~öschen".
class WindowListBox : public tui::ListBox {
 public:
  using tui::ListBox::ListBox;
  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEvKeyDown && event.key.code == tui::kKeyDel) {
      event.Clear();
      PostCommand(cm::kWindowListDelete);
      return;
    }
    tui::ListBox::HandleEvent(event);
  }
};

}  // namespace

int WindowList::AcquireWindowNumber() {
  for (int number = 1; number <= 9; ++number) {
    if (!number_used_[number]) {
      number_used_[number] = true;
      return number;
    }
  }
  return 0;
}

void WindowList::Leave(tui::Window* window) {
  if (window->number() >= 1 && window->number() <= 9) number_used_[window->number()] = false;
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

PlannerWindow::PlannerWindow(WindowList& list, const tui::Rect& bounds, std::string title)
    : tui::Window(bounds, std::move(title), list.AcquireWindowNumber()), list_(list) {
  list_.Join(this);
}

PlannerWindow::~PlannerWindow() { list_.Leave(this); }

void WindowListCommand(tui::Program& program, const WindowList& list) {
  tui::Dialog dialog({0, 0, 61, 10}, "Fenster-Liste");
  dialog.SetOptions(dialog.options() | tui::kOfCentered);
  dialog.EndOnCommand(cm::kWindowListDelete);
  auto* bar = dialog.Insert(std::make_unique<tui::ScrollBar>(tui::Rect{46, 1, 47, 9}));
  auto* box = dialog.Insert(std::make_unique<WindowListBox>(tui::Rect{1, 1, 46, 9}, 1, bar));
  box->SetHelpContext(1305);
  auto* ok = dialog.Insert(std::make_unique<tui::Button>(tui::Rect{48, 2, 59, 4}, "O~k~", tui::kCmOkCommand, tui::kBfDefault));
  ok->SetHelpContext(hc::kOk);
  auto* remove = dialog.Insert(std::make_unique<tui::Button>(tui::Rect{48, 4, 59, 6}, "~L~öschen"_cp, cm::kWindowListDelete));
  remove->SetHelpContext(1306);
  auto* back = dialog.Insert(std::make_unique<tui::Button>(tui::Rect{48, 6, 59, 8}, "~Z~urück"_cp, tui::kCmCancelCommand));
  back->SetHelpContext(hc::kCancel);
  std::vector<std::string> titles;
  for (const tui::Window* window : list.Windows()) titles.push_back(window->Title(kTitleWidth));
  box->SetItems(titles);
  box->Select();

  const std::uint16_t result = program.desktop()->ExecView(&dialog);
  const int index = box->FocusedItem();
  if (index < 0 || index >= static_cast<int>(list.Windows().size())) return;
  tui::Window* window = list.Windows()[static_cast<std::size_t>(index)];
  if (result == tui::kCmOkCommand) {
    window->Select();
  } else if (result == cm::kWindowListDelete) {
    window->Destroy();
  }
}

void CloseAppointmentViews(const WindowList& list) {
  std::vector<tui::Window*> views;
  for (tui::Window* window : list.Windows()) {
    const auto* planner_window = dynamic_cast<PlannerWindow*>(window);
    if (planner_window != nullptr && planner_window->IsAppointmentView()) views.push_back(window);
  }
  for (tui::Window* view : views) view->Destroy();
}
