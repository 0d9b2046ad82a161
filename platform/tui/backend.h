// Where the framework draws and where its input comes from: a real terminal (curses_backend.h)
// or the headless screen of the tests (headless_backend.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/event.h"
#include "platform/tui/geometry.h"

namespace tui {

// One screen cell: a code page 437 character and its attribute byte (bits 0-3 foreground,
// 4-6 background, 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The picture of the whole screen the views draw into.
class ScreenBuffer {
 public:
  explicit ScreenBuffer(Point size = {80, 25}) { Resize(size); }

  void Resize(Point size) {
    size_ = size;
    cells_.assign(static_cast<std::size_t>(size.x * size.y), Cell{});
  }
  Point Size() const { return size_; }
  bool Inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < size_.x && p.y < size_.y; }
  Cell& At(Point p) { return cells_[static_cast<std::size_t>(p.y * size_.x + p.x)]; }
  const Cell& At(Point p) const { return cells_[static_cast<std::size_t>(p.y * size_.x + p.x)]; }
  // The characters of one row, code page 437.
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < size_.x; ++x) row.push_back(static_cast<char>(At({x, y}).ch));
    return row;
  }

 private:
  Point size_;
  std::vector<Cell> cells_;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The screen size in cells.
  virtual Point Size() const = 0;
  // Shows `screen`; the cursor at `cursor` when `cursor_visible`.
  virtual void Present(const ScreenBuffer& screen, Point cursor, bool cursor_visible) = 0;
  // Waits up to `timeout_ms` for input. Mouse positions are screen cells; kEvNothing when
  // nothing came. Double clicks are decided by the framework, not here.
  virtual Event Poll(int timeout_ms) = 0;
  // True when no more input will ever come (a test's script has run out).
  virtual bool Exhausted() const { return false; }
  // Told when the framework gave up waiting because no input will come: a modal run other than
  // the program's own loop was cancelled, or a menu or a drag ended. A test's script should
  // normally end the dialogs it opens itself.
  virtual void RanOutWhileWaiting() {}
  // Milliseconds on a steady clock, for double clicks.
  virtual std::uint64_t NowMs() const = 0;
  // Whether the screen shows colours (otherwise the monochrome palette applies).
  virtual bool HasColours() const { return true; }
  // Asks the terminal for another size; the screen adapts to whatever size it then gets.
  virtual void RequestSize(Point size) { (void)size; }
  // Sounds the terminal's bell.
  virtual void Beep() {}
  // Hands the terminal to a child program and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}
};

}  // namespace tui
