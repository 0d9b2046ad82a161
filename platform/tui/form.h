// Dialogs declared as a table of controls.
//
// A form is a dialog described by a short chain of declarations, one per control: its kind, its
// position (the dialog's own cells, right and bottom exclusive), its text with ~hot~ key, the
// value it is bound to and its options (help context, label, …). Run() shows the bound values, runs the dialog
// modally and writes the values back unless the result is cancel. A validation hook decides
// whether the dialog may end; it sees the values already written back, so the checks themselves
// live in the logic. Buttons come as ButtonDefs, so that every dialog takes the same standard
// buttons from one place.
//
//   std::string name = "alt";
//   tui::Form form({60, 8}, "Titel");
//   form.Input({10, 2, 57, 3}, 30, &name, {.help_context = kHcName, .label = {{2, 2, 9, 3}, "~N~ame:"}})
//       .Buttons({36, 4}, {10, 2}, {12, 0}, {kOkButton, kCancelButton});
//   if (form.Run(program) == kCmOk) Use(name);
//
// Bound values must live until Run() returns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tui/controls.h"
#include "platform/tui/lists.h"
#include "platform/tui/program.h"
#include "platform/tui/window.h"

namespace tui {

// A label placed with its control: its cells and its text with ~hot~ key.
struct LabelAt {
  Rect bounds{};
  std::string text{};  // no label when empty
};

// What a control may have besides its place and its value: its help context, its label, how it
// follows a dialog that is resized (kGf…; 0 keeps the control's own way), and `handle`, which
// receives the control for the dialog's own actions (valid while the form lives).
template <typename Control>
struct Options {
  std::uint16_t help_context = kHcNoContext;
  LabelAt label{};
  std::uint8_t grow_mode = 0;
  Control** handle = nullptr;
};

// An input line's options; `filter` decides which characters may be typed (all without one).
struct InputOptions {
  std::uint16_t help_context = kHcNoContext;
  LabelAt label{};
  std::function<bool(std::uint8_t)> filter{};
  InputLine** handle = nullptr;
};

// Check boxes' and radio buttons' options; `changed` hears of each choice of the user (also of
// the radio button already chosen) with the value it gives.
template <typename ClusterKind>
struct ClusterOptions {
  std::uint16_t help_context = kHcNoContext;
  LabelAt label{};
  std::function<void(std::uint32_t value)> changed{};
  ClusterKind** handle = nullptr;
};

// A list's options: `columns` of items, a horizontal scroll bar at `horizontal_bar` besides the
// vertical one (none when empty), and `focus_changed`, which hears of each item the focus moves to.
struct ListOptions {
  std::uint16_t help_context = kHcNoContext;
  LabelAt label{};
  int columns = 1;
  Rect horizontal_bar{};
  std::function<void(int item)> focus_changed{};
  ListBox** handle = nullptr;
};

class Form {
 public:
  // A dialog of `size`, centred on the desktop, titled `title` (code page 437).
  Form(Point size, std::string title);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Controls, in the order Tab visits them.
  Form& Text(const Rect& bounds, std::string text, const Options<StaticText>& options = {});
  Form& Input(const Rect& bounds, int max_length, std::string* value, const InputOptions& options = {});
  // A list box of `items` with its vertical scroll bar; `*focused` is the focused item.
  Form& List(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items, int* focused,
             const ListOptions& options = {});
  // A list box of `items` whose check marks are `*marks` (one per item), with its scroll bar.
  Form& CheckList(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items,
                  std::vector<bool>* marks, const Options<CheckListBox>& options = {});
  Form& CheckBoxes(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                   const ClusterOptions<tui::CheckBoxes>& options = {});
  Form& RadioButtons(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                     const ClusterOptions<tui::RadioButtons>& options = {});
  // A view of the caller's own kind as the next control; the form owns it, the caller may use
  // the pointer returned while the form lives.
  template <typename ViewKind>
  ViewKind* Custom(std::unique_ptr<ViewKind> view, const Options<ViewKind>& options = {}) {
    return Add(std::move(view), options);
  }
  // The control declared just before has the focus when the dialog opens (instead of the first
  // one that takes the focus).
  Form& Focused();
  // A button; its help context is the ButtonDef's.
  Form& Button(const Rect& bounds, const ButtonDef& button, const Options<tui::Button>& options = {});
  // Buttons of `size` from `first` on, each `step` cells further: a column for a step in y, a
  // row for a step in x (see ButtonRow for a centred row).
  Form& Buttons(Point first, Point size, Point step, const std::vector<ButtonDef>& buttons);
  // A row of buttons of `size` with `gap` columns between them, centred in the dialog on row `y`.
  Form& ButtonRow(int y, Point size, int gap, const std::vector<ButtonDef>& buttons);

  // The dialog's own help context.
  Form& HelpContext(std::uint16_t help_context);
  // Places the dialog at `origin` of the desktop instead of centring it.
  Form& At(Point origin);
  // The user may move and resize the dialog, to no less than `min_size`: by the mouse on its top
  // line and its lower right corner, or starting with an arrow key (moving) or Shift+arrow
  // (resizing). Bounds() tells where it stands afterwards.
  Form& Placeable(Point min_size);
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

  // Where the dialog stands on the desktop.
  Rect Bounds() const;
  // Shows or hides `control` together with its label and scroll bars.
  void Show(View* control, bool visible);

 private:
  class FormDialog;
  // Loads a value into its control before the run, stores it back, and restores the original.
  struct Binding {
    std::function<void()> load;
    std::function<void()> store;
    std::function<void()> restore;
  };

  // Inserts `control` as the next one with what `options` give it.
  template <typename Control, typename ControlOptions>
  Control* Add(std::unique_ptr<Control> control, const ControlOptions& options) {
    Control* raw = control.get();
    std::uint8_t grow_mode = 0;
    if constexpr (requires { options.grow_mode; }) grow_mode = options.grow_mode;
    Place(std::move(control), options.help_context, options.label, grow_mode);
    if (options.handle != nullptr) *options.handle = raw;
    return raw;
  }
  void Place(std::unique_ptr<View> control, std::uint16_t help_context, const LabelAt& label, std::uint8_t grow_mode);
  template <typename Value, typename Load, typename Store>
  void Bind(Value* target, Load load, Store store);
  template <typename ClusterKind>
  Form& AddCluster(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                   const ClusterOptions<ClusterKind>& options);
  void StoreAll();

  std::unique_ptr<FormDialog> dialog_;
  std::vector<View*> controls_;
  std::map<const View*, std::vector<View*>> companions_;  // a control's label and scroll bars
  std::vector<Binding> bindings_;
  std::function<bool(std::uint16_t)> validate_;
  View* focused_ = nullptr;  // the control focused first, nullptr for the first that takes it
};

}  // namespace tui
