// Dialogs declared as a table of controls.
//
// A form is a dialog described by a short chain of declarations, one per control: its kind, its
// position (the dialog's own cells, right and bottom exclusive), its text with ~hot~ key, its
// help context and the value it is bound to. Run() shows the bound values, runs the dialog
// modally and writes the values back unless the result is cancel. A validation hook decides
// whether the dialog may end; it sees the values already written back, so the checks themselves
// live in the logic. Buttons come as ButtonDefs, so that every dialog takes the same standard
// buttons from one place.
//
//   std::string name = "alt";
//   tui::Form form({60, 8}, "Titel");
//   form.Input({10, 2, 57, 3}, 30, &name, kHcName).Label({2, 2, 9, 3}, "~N~ame:")
//       .Buttons({36, 4}, {10, 2}, {12, 0}, {kOkButton, kCancelButton});
//   if (form.Run(program) == kCmOk) Use(name);
//
// Bound values must live until Run() returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tui/controls.h"
#include "platform/tui/lists.h"
#include "platform/tui/program.h"
#include "platform/tui/window.h"

namespace tui {

class Form {
 public:
  // A dialog of `size`, centred on the desktop, titled `title` (code page 437).
  Form(Point size, std::string title);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Controls, in the order Tab visits them.
  Form& Text(const Rect& bounds, std::string text);
  Form& Input(const Rect& bounds, int max_length, std::string* value, std::uint16_t help_context = kHcNoContext);
  // A list box of `items` with its vertical scroll bar; `*focused` is the focused item.
  Form& List(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items, int* focused,
             std::uint16_t help_context = kHcNoContext, int columns = 1);
  // A list box of `items` whose check marks are `*marks` (one per item), with its scroll bar.
  Form& CheckList(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items,
                  std::vector<bool>* marks, std::uint16_t help_context = kHcNoContext);
  Form& CheckBoxes(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                   std::uint16_t help_context = kHcNoContext);
  Form& RadioButtons(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                     std::uint16_t help_context = kHcNoContext);
  // A view of the caller's own kind as the next control (the form owns it from now on; the
  // caller may keep a pointer to it while the form lives).
  Form& Custom(std::unique_ptr<View> view, std::uint16_t help_context = kHcNoContext);
  // The control declared just before has the focus when the dialog opens (instead of the first
  // one that takes the focus).
  Form& Focused();
  // A label for the control declared just before it.
  Form& Label(const Rect& bounds, std::string text);
  Form& Button(const Rect& bounds, const ButtonDef& button);
  // Buttons of `size` from `first` on, each `step` cells further: a column for a step in y, a
  // row for a step in x (see ButtonRow for a centred row).
  Form& Buttons(Point first, Point size, Point step, const std::vector<ButtonDef>& buttons);
  // A row of buttons of `size` with `gap` columns between them, centred in the dialog on row `y`.
  Form& ButtonRow(int y, Point size, int gap, const std::vector<ButtonDef>& buttons);

  // The dialog's own help context.
  Form& HelpContext(std::uint16_t help_context);
  // Places the dialog at `origin` of the desktop instead of centring it.
  Form& At(Point origin);
  // `key` anywhere in the dialog, when no control takes it, issues `command`.
  Form& KeyCommand(std::uint16_t key, std::uint16_t command);
  // A command that runs `action` and leaves the dialog open (a button that asks for something
  // further, over the dialog); also one that would end it, such as OK.
  Form& OnCommand(std::uint16_t command, std::function<void()> action);
  // A command besides OK, cancel, yes and no that ends the dialog.
  Form& EndOn(std::uint16_t command);
  // Decides whether the dialog may end with a command other than cancel; the bound values hold
  // what the user entered when it is asked. A refusal keeps the dialog open.
  Form& Validate(std::function<bool(std::uint16_t command)> check);

  // Shows the bound values, focuses the first control that takes the focus, runs the dialog on
  // the desktop and returns the command it ended with. The bound values keep what the user
  // entered unless that command is cancel; after cancel they are as they were before.
  std::uint16_t Run(Program& program);

  // The control declared last (for dialogs that look at a control itself).
  View* Last() const { return controls_.back(); }

 private:
  class FormDialog;
  // Loads a value into its control before the run, stores it back, and restores the original.
  struct Binding {
    std::function<void()> load;
    std::function<void()> store;
    std::function<void()> restore;
  };

  template <typename Control>
  Control* Add(std::unique_ptr<Control> control, std::uint16_t help_context);
  template <typename Value, typename Load, typename Store>
  void Bind(Value* target, Load load, Store store);
  template <typename ClusterKind>
  Form& AddCluster(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                   std::uint16_t help_context);
  void StoreAll();

  std::unique_ptr<FormDialog> dialog_;
  std::vector<View*> controls_;
  std::vector<Binding> bindings_;
  std::function<bool(std::uint16_t)> validate_;
  View* focused_ = nullptr;  // the control focused first, nullptr for the first that takes it
};

}  // namespace tui
