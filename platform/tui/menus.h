// The menu bar with its pull-down menus, and the status line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tui/view.h"

namespace tui {

struct Menu;

// One entry of a menu: a command item, a submenu or (with an empty name) a separator line.
struct MenuItem {
  std::string name;  // code page 437 with a ~hot~ key; empty for a separator
  std::uint16_t command = 0;
  KeyEvent key;          // the shortcut the item binds (none when code and ch are 0)
  std::string key_text;  // what the menu shows right of the name
  std::uint16_t help_context = 0;
  std::shared_ptr<Menu> submenu;

  bool IsSeparator() const { return name.empty(); }
  bool HasKey() const { return key.code != kKeyNone || key.ch != 0; }
};

struct Menu {
  std::vector<MenuItem> items;

  Menu& Item(std::string name, std::uint16_t command, std::uint16_t help_context, std::string key_text = {},
             KeyEvent key = {});
  Menu& Sub(std::string name, std::uint16_t help_context, Menu submenu);
  Menu& Separator();
};

// The top line. F10 (the menu command), Alt with a hot key or a click opens a pull-down menu;
// while one is open the arrows, hot keys, Enter and Esc work in it. Shortcut keys of enabled
// items issue their commands from anywhere.
class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, Menu menu);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x02\x03\x04\x05\x06\x07"; }
  std::uint16_t HelpContext() const override { return session_help_; }
  const Menu& menu() const { return menu_; }
  // True while a pull-down menu is open.
  bool Open() const { return open_index_ >= 0; }

  // Opens the pull-down menu `index` and runs it; returns the chosen command or 0. F1 closes
  // the menu and asks the help handler for the highlighted item's help context.
  std::uint16_t Execute(int index);
  void SetHelpHandler(std::function<void(std::uint16_t help_context)> handler) { help_ = std::move(handler); }

 private:
  // The menu item bound to `key`, searched through every submenu, or nullptr.
  const MenuItem* FindShortcut(const Menu& menu, const KeyEvent& key) const;
  int ItemX(int index) const;
  int TopItemAt(Point global) const;
  // The item of the bar whose hot key (with Alt) `key` is (the last such), or -1.
  int TopItemOfHotKey(const KeyEvent& key) const;

  class Session;  // one run of Execute

  Menu menu_;
  int open_index_ = -1;
  std::uint16_t session_help_ = 0;
  std::function<void(std::uint16_t)> help_;  // F1 while a menu is open
};

// One status line item: shown text (with a ~hot~ part, may be empty), its key and command.
struct StatusItem {
  std::string text;
  KeyEvent key;
  std::uint16_t command;
};

// The items shown while the help context of the focused view lies in [min, max].
struct StatusDef {
  std::uint16_t min;
  std::uint16_t max;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x02\x03\x04\x05\x06\x07"; }
  // Chooses the definition for `help_context`.
  void Update(std::uint16_t help_context);
  // Where the hint text for a help context comes from.
  void SetHintProvider(std::function<std::string(std::uint16_t)> hint) { hint_ = std::move(hint); }
  // A note at the right end of the line (code page 437), over the end of the hint; "" for none.
  void SetNote(std::string note);

 private:
  const StatusDef* Current() const;

  std::vector<StatusDef> defs_;
  std::uint16_t help_context_ = 0;
  std::function<std::string(std::uint16_t)> hint_;
  std::string note_;
};

}  // namespace tui
