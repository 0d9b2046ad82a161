/*
 * Builds a dialog from chained declarations and moves values between it and the caller's
 * variables. Controls pass through Place, which hands them to the dialog and notes them in
 * declaration order; bound ones also leave load, store and restore functions in bindings_. Run
 * loads all bindings, executes the dialog modally, then stores or restores. Meanwhile FormDialog
 * handles the events, and its Valid stores the values early for the validation hook. The form
 * keeps owning the dialog, so Run may be called again.
 */
#include "platform/tui/form.h"

#include <memory>

namespace tui {

namespace {

// A cluster that tells of each choice of the user, also of the item already chosen.
template <typename ClusterKind>
class ReportingCluster : public ClusterKind {
 public:
  ReportingCluster(const Rect& bounds, std::vector<std::string> items, std::function<void(std::uint32_t)> changed)
      : ClusterKind(bounds, std::move(items)), changed_(std::move(changed)) {}

 protected:
  // The base class acts first, so that Value() already gives the new choice when the callback is
  // told.
  void Press(int item) override {
    ClusterKind::Press(item);
    changed_(this->Value());
  }

 private:
  std::function<void(std::uint32_t)> changed_;
};

}  // namespace

// The dialog of a form: keys that issue commands, the form's validation, the lists' reports of a
// new focus and the limits of a placeable dialog.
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
    // This comes before the controls see the key, so in a placeable dialog the arrows move or
    // resize it instead of reaching a control. The dragging test keeps the keys of a running move
    // from starting another.
    if (event.what == kEvKeyDown && placeable_ && !GetState(kSfDragging) && owner() != nullptr &&
        StartsPlacing(event.key.code)) {
      // The key itself already moves: it is handed to the move mode as its first key.
      program()->PutEvent(event);
      event = Event::Command(kCmResize);
    }
    Dialog::HandleEvent(event);
    // The scroll bar's address in the broadcast tells which list moved; a bar without a registered
    // report is ignored.
    if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged) {
      const auto report = focus_reports_.find(event.message.info);
      if (report != focus_reports_.end()) report->second();
      return;
    }
    // A key that was handled and cleared is kEvNothing by now, so key commands get only what is
    // left over.
    if (event.what != kEvKeyDown) return;
    const auto command = key_commands_.find(event.key.code);
    if (command == key_commands_.end()) return;
    event.Clear();
    PostCommand(command->second);
  }

  // Stores every bound value before asking the hook, so after a refusal the caller's variables
  // hold the user's entries while the dialog stays open. Run puts the originals back if the dialog
  // is cancelled later. Cancel itself skips the hook.
  bool Valid(std::uint16_t command) override {
    if (!Dialog::Valid(command)) return false;
    if (command == kCmCancel || !form_.validate_) return true;
    form_.StoreAll();
    return form_.validate_(command);
  }

  void SizeLimits(Point* min_size, Point* max_size) const override {
    Dialog::SizeLimits(min_size, max_size);
    if (placeable_) *min_size = min_size_;
  }

  void MakePlaceable(Point min_size) {
    placeable_ = true;
    min_size_ = min_size;
    SetFlags(kWfMove | kWfGrow | kWfClose);
  }

  std::map<std::uint16_t, std::uint16_t> key_commands_;
  std::map<std::uint16_t, std::function<void()>> actions_;
  std::map<const void*, std::function<void()>> focus_reports_;  // by the list's scroll bar

 private:
  // Relies on the order of KeyCode: the arrows are 0x101 to 0x104 and the Shift arrows 0x111 to
  // 0x114, so a code inserted among them would change what counts here.
  static bool StartsPlacing(std::uint16_t key) {
    return (key >= kKeyUp && key <= kKeyRight) || (key >= kKeyShiftUp && key <= kKeyShiftRight);
  }

  Form& form_;
  bool placeable_ = false;
  Point min_size_;
};

// The dialog may only keep the reference to the form here, as the form's other members are not
// built yet.
Form::Form(Point size, std::string title) : dialog_(std::make_unique<FormDialog>(*this, size, std::move(title))) {}

// Defined here because unique_ptr can delete FormDialog only where that class is complete.
Form::~Form() = default;

// The control goes in before its label, since the label needs the pointer Insert returns. Noting
// the label as a companion lets Show hide both together.
void Form::Place(std::unique_ptr<View> control, std::uint16_t help_context, const LabelAt& label,
                 std::uint8_t grow_mode) {
  control->SetHelpContext(help_context);
  if (grow_mode != 0) control->SetGrowMode(grow_mode);
  View* raw = dialog_->Insert(std::move(control));
  controls_.push_back(raw);
  if (!label.text.empty()) {
    companions_[raw].push_back(dialog_->Insert(std::make_unique<tui::Label>(label.bounds, label.text, raw)));
  }
}

// Makes the binding of one value; a null target gets none. The original lives in shared storage
// because load and restore are separate function objects that must see the same copy. Each load
// saves anew: with 5 in the target at Run, 8 stored by a refused validation and then cancel,
// restore writes 5.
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

Form& Form::Text(const Rect& bounds, std::string text, const Options<StaticText>& options) {
  Add(std::make_unique<StaticText>(bounds, std::move(text)), options);
  return *this;
}

Form& Form::Input(const Rect& bounds, int max_length, std::string* value, const InputOptions& options) {
  auto* input = Add(std::make_unique<InputLine>(bounds, max_length), options);
  if (options.filter) input->SetFilter(options.filter);
  Bind(
      value, [input](const std::string& text) { input->SetText(text); }, [input] { return input->Text(); });
  return *this;
}

Form& Form::List(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items, int* focused,
                 const ListOptions& options) {
  auto* bar = dialog_->Insert(std::make_unique<ScrollBar>(scroll_bar));
  auto* list = Add(std::make_unique<ListBox>(bounds, options.columns, bar), options);
  companions_[list].push_back(bar);
  if (!options.horizontal_bar.Empty()) {
    auto* horizontal = dialog_->Insert(std::make_unique<ScrollBar>(options.horizontal_bar));
    list->SetHorizontalScrollBar(horizontal);
    companions_[list].push_back(horizontal);
  }
  if (options.focus_changed) {
    dialog_->focus_reports_[bar] = [list, report = options.focus_changed] { report(list->FocusedItem()); };
  }
  // Items are loaded ahead of the focus, since bindings run in order and an index needs a filled
  // list. Reading *items at each Run lets the caller change the vector between runs. The empty
  // functions are needed because store and restore are called on every binding.
  bindings_.push_back({[list, items] { list->SetItems(*items); }, [] {}, [] {}});
  Bind(
      focused, [list](int index) { list->FocusItem(index); }, [list] { return list->FocusedItem(); });
  return *this;
}

Form& Form::CheckList(const Rect& bounds, const Rect& scroll_bar, const std::vector<std::string>* items,
                      std::vector<bool>* marks, const Options<CheckListBox>& options) {
  auto* bar = dialog_->Insert(std::make_unique<ScrollBar>(scroll_bar));
  auto* list = Add(std::make_unique<CheckListBox>(bounds, bar), options);
  companions_[list].push_back(bar);
  // As in List, the items go in before the marks that belong to them.
  bindings_.push_back({[list, items] { list->SetItems(*items); }, [] {}, [] {}});
  Bind(
      marks, [list](const std::vector<bool>& value) { list->SetMarks(value); }, [list] { return list->Marks(); });
  return *this;
}

// The reporting class is chosen only with a callback, since calling an empty std::function would
// throw.
template <typename ClusterKind>
Form& Form::AddCluster(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                       const ClusterOptions<ClusterKind>& options) {
  ClusterKind* cluster = nullptr;
  if (options.changed) {
    cluster = Add(std::make_unique<ReportingCluster<ClusterKind>>(bounds, std::move(items), options.changed), options);
  } else {
    cluster = Add(std::make_unique<ClusterKind>(bounds, std::move(items)), options);
  }
  Bind(
      value, [cluster](std::uint32_t bits) { cluster->SetValue(bits); }, [cluster] { return cluster->Value(); });
  return *this;
}

Form& Form::CheckBoxes(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                       const ClusterOptions<tui::CheckBoxes>& options) {
  return AddCluster(bounds, std::move(items), value, options);
}

Form& Form::RadioButtons(const Rect& bounds, std::vector<std::string> items, std::uint32_t* value,
                         const ClusterOptions<tui::RadioButtons>& options) {
  return AddCluster(bounds, std::move(items), value, options);
}

Form& Form::Focused() {
  // Needs a control declared before it; back() on an empty vector is undefined.
  focused_ = controls_.back();
  return *this;
}

Form& Form::Button(const Rect& bounds, const ButtonDef& button, const Options<tui::Button>& options) {
  // The copy lets the ButtonDef's help context replace whatever the options held.
  Options<tui::Button> with_help = options;
  with_help.help_context = button.help_context;
  Add(std::make_unique<tui::Button>(bounds, button), with_help);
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
  // Two buttons 10 wide with a gap of 2 take 22 columns; in a dialog 60 wide they start at columns
  // 19 and 31.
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

Form& Form::Placeable(Point min_size) {
  dialog_->MakePlaceable(min_size);
  return *this;
}

Rect Form::Bounds() const { return dialog_->Bounds(); }

void Form::Show(View* control, bool visible) {
  control->SetState(kSfVisible, visible);
  for (View* companion : companions_[control]) companion->SetState(kSfVisible, visible);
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
    // Counts only when Focused() named no control; once one is found, later ones leave it alone.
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
    // Cancel has to restore, not merely skip the store, because Valid may have stored entries in
    // an earlier attempt that was refused.
    if (result == kCmCancel) {
      binding.restore();
    } else {
      binding.store();
    }
  }
  return result;
}

}  // namespace tui
