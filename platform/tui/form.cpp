#include "platform/tui/form.h"

#include <map>
#include <memory>

namespace tui {

// The dialog of a form: keys that issue commands, and the form's validation.
class Form::FormDialog : public Dialog {
 public:
  FormDialog(Form& form, Point size, std::string title) : Dialog({{0, 0}, size}, std::move(title)), form_(form) {
    options_ |= kOfCentered;
  }

  void HandleEvent(Event& event) override {
    // A command with an action of its own runs it before the dialog could end on it (OK too).
    if (event.what == kEvCommand) {
      const auto action = actions_.find(event.message.command);
      if (action != actions_.end()) {
        event.Clear();
        action->second();
        return;
      }
    }
    Dialog::HandleEvent(event);
    if (event.what != kEvKeyDown) return;
    const auto command = key_commands_.find(event.key.code);
    if (command == key_commands_.end()) return;
    event.Clear();
    PostCommand(command->second);
  }

  bool Valid(std::uint16_t command) override {
    if (!Dialog::Valid(command)) return false;
    if (command == kCmCancel || !form_.validate_) return true;
    form_.StoreAll();
    return form_.validate_(command);
  }

  std::map<std::uint16_t, std::uint16_t> key_commands_;
  std::map<std::uint16_t, std::function<void()>> actions_;

 private:
  Form& form_;
};

Form::Form(Point size, std::string title) : dialog_(std::make_unique<FormDialog>(*this, size, std::move(title))) {}

Form::~Form() = default;

template <typename Control>
Control* Form::Add(std::unique_ptr<Control> control, std::uint16_t help_context) {
  control->SetHelpContext(help_context);
  Control* raw = dialog_->Insert(std::move(control));
  controls_.push_back(raw);
  return raw;
}

template <typename Value, typename Load, typename Store>
void Form::Bind(Value* target, Load load, Store store) {
  if (target == nullptr) return;
  auto original = std::make_shared<Value>();
  bindings_.push_back({[=] {
                         *original = *target;
                         load(*target);
                       },
                       [=] { *target = store(); }, [=] { *target = *original; }});
}

Form& Form::Text(const Rect& bounds, std::string text) {
  Add(std::make_unique<StaticText>(bounds, std::move(text)), kHcNoContext);
  return *this;
}

Form& Form::Input(const Rect& bounds, int max_length, std::string* value, std::uint16_t help_context) {
  auto* input = Add(std::make_unique<InputLine>(bounds, max_length), help_context);
  Bind(
      value, [input](const std::string& text) { input->SetText(text); }, [input] { return input->Text(); });
  return *this;
}

Form& Form::List(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items, int* focused,
                 std::uint16_t help_context, int columns) {
  auto* bar = dialog_->Insert(std::make_unique<ScrollBar>(scroll_bar));
  auto* list = Add(std::make_unique<ListBox>(bounds, columns, bar), help_context);
  bindings_.push_back({[list, items] { list->SetItems(*items); }, [] {}, [] {}});
  Bind(
      focused, [list](int index) { list->FocusItem(index); }, [list] { return list->FocusedItem(); });
  return *this;
}

Form& Form::CheckList(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items,
                      std::vector<bool>* marks, std::uint16_t help_context) {
  auto* bar = dialog_->Insert(std::make_unique<ScrollBar>(scroll_bar));
  auto* list = Add(std::make_unique<CheckListBox>(bounds, bar), help_context);
  bindings_.push_back({[list, items] { list->SetItems(*items); }, [] {}, [] {}});
  Bind(
      marks, [list](const std::vector<bool>& value) { list->SetMarks(value); }, [list] { return list->Marks(); });
  return *this;
}

template <typename ClusterKind>
Form& Form::AddCluster(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                       std::uint16_t help_context) {
  auto* cluster = Add(std::make_unique<ClusterKind>(bounds, std::move(items)), help_context);
  Bind(
      value, [cluster](std::uint32_t bits) { cluster->SetValue(bits); }, [cluster] { return cluster->Value(); });
  return *this;
}

Form& Form::CheckBoxes(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                       std::uint16_t help_context) {
  return AddCluster<tui::CheckBoxes>(bounds, std::move(items), value, help_context);
}

Form& Form::RadioButtons(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                         std::uint16_t help_context) {
  return AddCluster<tui::RadioButtons>(bounds, std::move(items), value, help_context);
}

Form& Form::Custom(std::unique_ptr<View> view, std::uint16_t help_context) {
  Add(std::move(view), help_context);
  return *this;
}

Form& Form::Focused() {
  focused_ = controls_.back();
  return *this;
}

Form& Form::Label(const Rect& bounds, std::string text) {
  View* link = controls_.empty() ? nullptr : controls_.back();
  dialog_->Insert(std::make_unique<tui::Label>(bounds, std::move(text), link));
  return *this;
}

Form& Form::Button(const Rect& bounds, const ButtonDef& button) {
  Add(std::make_unique<tui::Button>(bounds, button), button.help_context);
  return *this;
}

Form& Form::Buttons(Point first, Point size, Point step, const std::vector<ButtonDef>& buttons) {
  Point at = first;
  for (const ButtonDef& button : buttons) {
    Button({at, at + size}, button);
    at = at + step;
  }
  return *this;
}

Form& Form::ButtonRow(int y, Point size, int gap, const std::vector<ButtonDef>& buttons) {
  const int count = static_cast<int>(buttons.size());
  const int row_width = count * size.x + (count - 1) * gap;
  return Buttons({(dialog_->Size().x - row_width) / 2, y}, size, {size.x + gap, 0}, buttons);
}

Form& Form::HelpContext(std::uint16_t help_context) {
  dialog_->SetHelpContext(help_context);
  return *this;
}

Form& Form::At(Point origin) {
  dialog_->SetOptions(dialog_->options() & ~kOfCentered);
  dialog_->MoveTo(origin);
  return *this;
}

Form& Form::KeyCommand(std::uint16_t key, std::uint16_t command) {
  dialog_->key_commands_[key] = command;
  return *this;
}

Form& Form::OnCommand(std::uint16_t command, std::function<void()> action) {
  dialog_->actions_[command] = std::move(action);
  return *this;
}

Form& Form::EndOn(std::uint16_t command) {
  dialog_->EndOnCommand(command);
  return *this;
}

Form& Form::Validate(std::function<bool(std::uint16_t command)> check) {
  validate_ = std::move(check);
  return *this;
}

void Form::StoreAll() {
  for (const Binding& binding : bindings_) binding.store();
}

std::uint16_t Form::Run(Program& program) {
  for (const Binding& binding : bindings_) binding.load();
  View* first = focused_;
  for (View* control : controls_) {
    if (first == nullptr && (control->options() & kOfSelectable)) first = control;
  }
  if (first != nullptr) first->Select();
  std::uint16_t result = kCmCancel;
  try {
    result = program.desktop()->ExecView(dialog_.get());
  } catch (...) {
    for (const Binding& binding : bindings_) binding.restore();  // a failed run changes nothing
    throw;
  }
  for (const Binding& binding : bindings_) {
    if (result == kCmCancel) {
      binding.restore();
    } else {
      binding.store();
    }
  }
  return result;
}

}  // namespace tui
