// A screen without a terminal, for tests: scripted input goes in, and the text and attribute of
// every cell can be read after each frame. When the script has run out, the framework ends
// whatever modal view is running with cancel, so a test never hangs. A test that means its script
// to end inside a dialog, a menu or a drag says so with ExpectRunOut; otherwise the backend
// reports it when it goes (a test pressing Esc must not pass because the script simply ended).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/tui/backend.h"

namespace tui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Point size = {80, 25}) : screen_(size), size_(size) {}
  ~HeadlessBackend() override;

  // Where an unexpected run-out is reported; by default on standard error, ending the process.
  // The screen tests' main reports it as a failure of the running test.
  using RunOutReporter = std::function<void(const std::string& message)>;
  static void SetRunOutReporter(RunOutReporter reporter);

  // Script: events are delivered in order, each 300 ms after the one before, so that two clicks
  // make a double click only when DoubleClick says so. Before each event, and once the script has
  // run out, the program finds no input for a moment and does its idle work.
  void Push(const Event& event) { script_.push_back(event); }
  void PressKey(KeyEvent key) { Push(Event::Key(key)); }
  void PressCode(std::uint16_t code) { PressKey(CodeKey(code)); }
  // Types UTF-8 text character by character (converted to code page 437).
  void Type(std::string_view utf8);
  void Click(Point where, std::uint8_t button = kLeftButton);
  void DoubleClick(Point where);
  void Resize(Point size) { size_ = size; }
  // From this point of the script on, the screen keeps showing what it showed there, so a test
  // can look at a menu or dialog that later input closes.
  void Freeze();
  // The script is meant to end while a dialog, a menu or a drag still waits for input.
  void ExpectRunOut() { run_out_expected_ = true; }
  // Whether it did.
  bool RanOut() const { return ran_out_; }

  // What the last frame showed.
  const ScreenBuffer& Screen() const { return screen_; }
  // One row as UTF-8.
  std::string RowText(int y) const;
  // The whole screen as UTF-8 rows joined by line breaks (for failure messages).
  std::string Dump() const;
  // True when `utf8` appears somewhere in row `y`.
  bool RowContains(int y, std::string_view utf8) const;
  // The first screen position of `utf8`, or {-1, -1}.
  Point Find(std::string_view utf8) const;
  std::uint8_t AttrAt(Point p) const { return screen_.At(p).attr; }
  Point Cursor() const { return cursor_; }
  bool CursorVisible() const { return cursor_visible_; }
  int Frames() const { return frames_; }
  // How often the bell sounded.
  int Beeps() const { return beeps_; }

  Point Size() const override { return size_; }
  void Present(const ScreenBuffer& screen, Point cursor, bool cursor_visible) override;
  Event Poll(int timeout_ms) override;
  bool Exhausted() const override { return script_.empty() && idled_; }
  void RanOutWhileWaiting() override;
  std::uint64_t NowMs() const override { return now_ms_; }
  bool HasColours() const override { return colours_; }
  void SetColours(bool colours) { colours_ = colours; }
  void Beep() override { ++beeps_; }

 private:
  // One row of `screen` as UTF-8.
  static std::string RowOf(const ScreenBuffer& screen, int y);

  std::deque<Event> script_;
  ScreenBuffer screen_;
  ScreenBuffer live_screen_;  // the last frame, also while frozen
  Point size_;
  Point cursor_;
  bool cursor_visible_ = false;
  bool colours_ = true;
  int beeps_ = 0;
  int frames_ = 0;
  bool frozen_ = false;
  bool idled_ = false;             // the pause before each event, in which the program idles, is over
  bool ran_out_ = false;           // a wait ended for lack of input
  bool run_out_expected_ = false;  // the test said it would
  std::string ran_out_screen_;     // what the last frame showed then, for the report
  std::uint64_t now_ms_ = 1000;
};

}  // namespace tui
