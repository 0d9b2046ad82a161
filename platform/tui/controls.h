// The controls of dialogs: buttons, static texts, labels, input lines, check boxes and radio
// buttons. Titles and texts are code page 437 with ~hot~ keys where they have one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tui/view.h"

namespace tui {

enum ButtonFlags : std::uint8_t { kBfNormal = 0, kBfDefault = 1 };

// What a button is: its title (code page 437, with ~hot~ key), the command it issues, whether it
// is the default button, and its help context. Applications keep their standard buttons as
// constants of this type, so that every dialog shows them alike.
struct ButtonDef {
  std::string_view title;
  std::uint16_t command;
  std::uint8_t flags = kBfNormal;
  std::uint16_t help_context = kHcNoContext;

  // The same button under the title a dialog's layout gives it.
  constexpr ButtonDef Titled(std::string_view other) const { return {other, command, flags, help_context}; }
};

// A button: Enter or the space bar while focused, its hot key, a click, or Enter anywhere in the
// dialog for the default button, issue its command. Disabled while its command is.
class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags = kBfNormal);
  Button(const Rect& bounds, const ButtonDef& button);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F"; }
  void Press();
  std::uint16_t command() const { return command_; }
  const std::string& title() const { return title_; }

 private:
  std::string title_;
  std::uint16_t command_;
  std::uint8_t flags_;
};

// Text that wraps at word boundaries; a carriage return starts a new line, the byte 3 at the
// start of a line centres it with every part it wraps into. Blanks at the end of a part that
// fills the width are dropped, never carried to a line of their own.
class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);
  void Draw(DrawContext& context) override;
  std::string_view Palette() const override { return "\x06"; }
  void SetText(std::string text) {
    text_ = std::move(text);
    DrawView();
  }
  // The lines the text takes in `width` columns, each with its centring decided.
  static std::vector<std::string> Layout(std::string_view text, int width);

 private:
  std::string text_;
};

// A label for a control: its hot key or a click focuses the control (an input line with its whole
// text selected, also when it had the focus already); it lights up while the control is focused.
class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x07\x08\x09\x09"; }

 private:
  std::string text_;
  View* link_;
};

// A line of text to edit: arrows, Home, End, Backspace, Del, Ins (insert or overwrite); the text
// scrolls with ◄ ► when longer than the line; focusing it selects the whole text, so typing
// replaces it. An optional filter decides which characters may be typed; Ctrl+U types §.
class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int max_length);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  void OnSelected(bool selected) override;
  std::string_view Palette() const override { return "\x13\x13\x14\x15"; }

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetFilter(std::function<bool(std::uint8_t)> accept) { accept_ = std::move(accept); }
  // Selects the whole text with the cursor after it, so that typing replaces it.
  void SelectAll();
  int max_length() const { return max_length_; }
  // The cursor position in the text and the start of the selection (equal: nothing selected).
  int CursorIndex() const { return cursor_index_; }
  bool AllSelected() const { return select_all_; }

 private:
  void Insert(std::uint8_t ch);
  void DeleteSelection();
  void Scroll();

  std::string text_;
  int max_length_;
  int cursor_index_ = 0;
  int first_ = 0;  // first character shown
  bool select_all_ = false;
  bool overwrite_ = false;
  std::function<bool(std::uint8_t)> accept_;
};

// The planner's input line that also takes the section sign: every input line here does.
using SectionInputLine = InputLine;

// Items in a column, one per row: arrows move between them, the space bar or a click presses
// the focused one, a hot key presses its item.
class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x10\x11\x12\x12\x1F"; }
  std::uint32_t Value() const { return value_; }
  void SetValue(std::uint32_t value) {
    value_ = value;
    ValueSet();
    DrawView();
  }
  int FocusedItem() const { return selected_; }

 protected:
  virtual void Press(int item) = 0;
  virtual bool Mark(int item) const = 0;
  // The marker between the brackets: "[X]" or "(•)".
  virtual std::string Icon(bool marked) const = 0;
  // Moving with the arrows also presses (radio buttons).
  virtual void MovedTo(int item) { (void)item; }
  // After SetValue (radio buttons: the chosen item gets the cursor).
  virtual void ValueSet() {}

  std::vector<std::string> items_;
  std::uint32_t value_ = 0;
  int selected_ = 0;
};

// Check boxes: bit i of Value() tells whether item i is checked.
class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;

 protected:
  void Press(int item) override {
    value_ ^= 1u << item;
    DrawView();
  }
  bool Mark(int item) const override { return (value_ >> item) & 1u; }
  std::string Icon(bool marked) const override { return marked ? "[X]" : "[ ]"; }
};

// Radio buttons: Value() is the index of the chosen item.
class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;

 protected:
  void Press(int item) override {
    value_ = static_cast<std::uint32_t>(item);
    DrawView();
  }
  bool Mark(int item) const override { return value_ == static_cast<std::uint32_t>(item); }
  std::string Icon(bool marked) const override { return marked ? "(\x07)" : "( )"; }
  void MovedTo(int item) override { Press(item); }
  void ValueSet() override {
    if (value_ < items_.size()) selected_ = static_cast<int>(value_);
  }
};

}  // namespace tui
