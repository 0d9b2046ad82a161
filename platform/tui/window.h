// Windows and dialogs with their frame.
#pragma once

#include <set>
#include <string>

#include "platform/tui/view.h"

namespace tui {

enum WindowFlags : std::uint8_t { kWfMove = 0x01, kWfGrow = 0x02, kWfClose = 0x04, kWfZoom = 0x08 };
enum WindowPaletteKind : int { kBlueWindow = 0, kCyanWindow = 1, kGrayWindow = 2 };
inline constexpr int kNoWindowNumber = 0;

class Window;

// The frame of a window: double lines while its window is active, single lines otherwise; the
// title centred at the top, a close icon [■] at the left, the number and a zoom icon [↑] at the
// right. Dragging the top line moves the window, dragging the lower right corner resizes it.
class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x01\x01\x02\x02\x03"; }

 private:
  Window* window() const;
};

class Window : public Group {
 public:
  // `title` is code page 437; `number` 1-9 lets Alt+number select the window (0: none).
  Window(const Rect& bounds, std::string title, int number);

  void HandleEvent(Event& event) override;
  void Draw(DrawContext& context) override;
  std::string_view Palette() const override;
  void OnSelected(bool selected) override;

  // The title shown in the frame, at most `max_length` characters.
  virtual std::string Title(int max_length) const;
  void SetTitle(std::string title) {
    title_ = std::move(title);
    DrawView();
  }
  int number() const { return number_; }
  std::uint8_t flags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }
  void SetPaletteKind(int kind) { palette_kind_ = kind; }
  bool Zoomed() const;
  // Closes the window when it agrees (Valid(close)); a modal window ends with cancel instead.
  virtual void Close();
  void Zoom();
  // The smallest and largest size the window may take.
  virtual void SizeLimits(Point* min_size, Point* max_size) const;
  // True while the window is the selected one of its owner (its frame is then double).
  bool Active() const { return Selected(); }

 protected:
  std::string title_;
  int number_;
  std::uint8_t flags_ = kWfMove | kWfGrow | kWfClose | kWfZoom;
  int palette_kind_ = kBlueWindow;
  Rect zoom_rect_;
  Frame* frame_;
};

// A window of controls, run modally most of the time: Esc cancels, Enter presses the default
// button, and the commands OK, cancel, yes and no (and those added with EndOnCommand) end it.
class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override;
  bool Valid(std::uint16_t command) override;
  void EndOnCommand(std::uint16_t command) { end_commands_.insert(command); }

 private:
  std::set<std::uint16_t> end_commands_ = {kCmOk, kCmCancel, kCmYes, kCmNo};
};

}  // namespace tui
