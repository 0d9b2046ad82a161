// The program: the root group with the menu bar, the desktop and the status line; the event
// loop with its one put-back event, idle processing, modal runs and the command set.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tui/backend.h"
#include "platform/tui/palette.h"
#include "platform/tui/view.h"

namespace tui {

class MenuBar;
class StatusLine;
class Window;

// The desktop's background: filled with ░ in palette entry 1.
class Background : public View {
 public:
  explicit Background(const Rect& bounds);
  void Draw(DrawContext& context) override;
  std::string_view Palette() const override { return "\x01"; }
};

// The area between menu bar and status line where windows live.
class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);
  void HandleEvent(Event& event) override;
  // Arranges the tileable windows side by side over the whole desktop, or stacked each one
  // line and column further in.
  void Tile();
  void Cascade();
  // The windows in drawing order (back to front).
  std::vector<Window*> Windows() const;
  // Brings the window behind the front one to the front (next), or sends the front one back.
  void SelectNextWindow(bool backwards);
};

// Mouse settings that the application may change at any time.
struct MouseSettings {
  int double_click_ticks = 8;  // ticks of 1/18.2 s
  bool buttons_reversed = false;
};

class Program : public Group {
 public:
  // The smallest screen the views are laid out for. On a smaller terminal the program keeps this
  // size, shows a note asking for a larger one instead of its views, and lets no key or click
  // reach them until the terminal is large enough again.
  static constexpr Point kMinimumSize{80, 25};

  // Creates the screen on `backend` (kept by reference; it must outlive the program).
  explicit Program(Backend& backend);
  ~Program() override;

  // Runs the event loop until the quit command; returns it.
  std::uint16_t Run();

  // Events: the next event to handle (the put-back event first), waiting for input and doing
  // idle work whenever nothing is queued. Mouse events come with double clicks decided and buttons exchanged.
  Event GetEvent();
  // The same without idle work and status line, for drag loops and menus.
  Event GetRawEvent();
  // The input waiting now, without waiting, idle work or redrawing; kEvNothing when there is
  // none. For long actions that look for Esc now and then (what is not theirs goes back with
  // PutEvent); the screen stays as it was until the action ends.
  Event PollEvent();
  // Puts one event back; it is handled next.
  void PutEvent(const Event& event) {
    pending_ = event;
    has_pending_ = true;
  }
  bool InputExhausted() const { return backend_.Exhausted() && !has_pending_; }
  // For a loop that waits for input inside a modal run, a menu or a drag: true when it must end
  // because no input will come, which the backend is told.
  bool WaitEndsForLackOfInput();
  // Runs `view` modally (it is inserted and selected already). Whether the run ends or throws,
  // the view loses its modal flag and the view that was modal before is modal again.
  std::uint16_t RunModal(Group* view);
  // The view whose modal run is innermost (the program itself while its loop runs), or nullptr.
  Group* modal_view() const { return modal_; }

  // Command set.
  bool CommandEnabled(std::uint16_t command) const { return !disabled_[command]; }
  void EnableCommand(std::uint16_t command) { SetCommand(command, true); }
  void DisableCommand(std::uint16_t command) { SetCommand(command, false); }
  void SetCommand(std::uint16_t command, bool enabled);

  // Palettes: the three application palettes (colour, black-and-white, monochrome) and which
  // one is in use; index 0 of each palette is entry 1.
  void SetPalettes(const std::array<std::string, 3>& palettes) {
    palettes_ = palettes;
    Invalidate();
  }
  void SetPaletteKind(int kind) {
    palette_kind_ = kind;
    Invalidate();
  }
  int PaletteKind() const { return palette_kind_; }
  std::string_view Palette() const override { return palettes_[palette_kind_]; }

  MouseSettings& mouse() { return mouse_; }
  Desktop* desktop() const { return desktop_; }
  MenuBar* menu_bar() const { return menu_bar_; }
  StatusLine* status_line() const { return status_line_; }
  Backend& backend() const { return backend_; }

  // Redraws the whole screen before waiting for the next input.
  void Invalidate() { dirty_ = true; }
  void Redraw();
  // Frees a view taken out of the tree once the current event is done.
  void DisposeLater(std::unique_ptr<View> view) { graveyard_.push_back(std::move(view)); }
  // Gives the terminal to a child program and takes it back.
  void Suspend();
  void Resume();

  void HandleEvent(Event& event) override;
  void Draw(DrawContext& context) override;
  // The help context of the focused view, or of the highlighted menu item while a menu is open.
  std::uint16_t HelpContext() const override;

 protected:
  // Builds the three parts; called once by the derived class's constructor so that its own
  // versions are used. The default menu bar and status line are empty.
  void InitScreen();
  virtual std::unique_ptr<MenuBar> CreateMenuBar(const Rect& bounds);
  virtual std::unique_ptr<StatusLine> CreateStatusLine(const Rect& bounds);
  virtual std::unique_ptr<Desktop> CreateDesktop(const Rect& bounds);
  // Runs whenever there is no input.
  virtual void Idle();
  // Runs on every event right after it was fetched (before it is handled).
  virtual void OnEventFetched(Event& event) { (void)event; }

 private:
  Event ReadInput(int timeout_ms);
  // The put-back event, or what the backend has within `timeout_ms`.
  Event TakeInput(int timeout_ms);
  void ApplyMouseSettings(Event& event);
  void CheckScreenSize();
  // The program's size on the terminal's: never below kMinimumSize.
  static Point LayoutSize(Point terminal);
  bool TerminalTooSmall() const;
  void PresentSizeNote();

  Backend& backend_;
  ScreenBuffer screen_;
  std::array<std::string, 3> palettes_;
  int palette_kind_ = 0;
  std::bitset<65536> disabled_;
  bool commands_changed_ = false;
  MouseSettings mouse_;
  Event pending_;
  bool has_pending_ = false;
  bool dirty_ = true;
  Group* modal_ = nullptr;
  std::vector<std::unique_ptr<View>> graveyard_;
  Desktop* desktop_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  StatusLine* status_line_ = nullptr;
  // The last press, for double clicks.
  std::uint64_t last_press_ms_ = 0;
  Point last_press_where_{-1, -1};
  std::uint8_t last_press_buttons_ = 0;
};

// The framework's standard application palettes (entries 1-63), for colour, black-and-white and
// monochrome screens.
std::array<std::string, 3> StandardPalettes();
// The attribute of `entry` in the standard colour palette.
std::uint8_t StandardColour(PaletteEntry entry);

}  // namespace tui
