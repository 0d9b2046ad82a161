/*
 * Lets the user pick an open window to select or destroy, and destroys the appointment views in
 * one go.
 */
#include "planner/app/ui/window_list.h"

#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr int kTitleWidth = 44;
constexpr auto kDeleteTitle = "~L~öschen"_cp;
constexpr tui::ButtonDef kDeleteButton{kDeleteTitle, cm::kWindowListDelete, tui::kBfNormal, hc::kWindowListDelete};

}  // namespace

void WindowListCommand(tui::Program& program, const WindowList& list) {
  std::vector<std::string> titles;
  for (const tui::Window* window : list.Windows()) titles.push_back(window->Title(kTitleWidth));
  // The form gets pointers to titles and index, so both must live until Run returns.
  int index = 0;
  tui::Form form({61, 10}, "Fenster-Liste");
  form.List({1, 1, 46, 9}, {46, 1, 47, 9}, &titles, &index, {.help_context = hc::kWindowListBox})
      .Buttons({48, 2}, {11, 2}, {0, 2}, {buttons::kOk, kDeleteButton, buttons::kCancel})
      .KeyCommand(tui::kKeyDel, cm::kWindowListDelete)
      .EndOn(cm::kWindowListDelete);
  const std::uint16_t result = form.Run(program);
  // With no window open, index 0 already fails against size 0, so nothing is looked up. Titles
  // were added in the order of list.Windows(), which is why the index fits both.
  if (index < 0 || index >= static_cast<int>(list.Windows().size())) return;
  tui::Window* window = list.Windows()[static_cast<std::size_t>(index)];
  if (result == kCmOk) {
    window->Select();
  } else if (result == cm::kWindowListDelete) {
    window->Destroy();
  }
}

void CloseAppointmentViews(const WindowList& list) {
  // The views are collected first, so that no window is destroyed while list.Windows() is being
  // walked.
  std::vector<tui::Window*> views;
  for (PlannerWindow* window : list.Windows()) {
    if (window->IsAppointmentView()) views.push_back(window);
  }
  for (tui::Window* view : views) view->Destroy();
}
