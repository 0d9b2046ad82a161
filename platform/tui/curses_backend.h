// The real terminal, through ncursesw in a UTF-8 locale: code page 437 cells drawn as their
// Unicode forms in 16 colours, keys with their modifiers (escape sequences the terminal
// description does not know decoded by escape_sequences.h), and xterm mouse reporting with
// button-event tracking. After a child program or Ctrl+Z it sets its terminal modes anew; a
// terminal that is gone ends the program as SIGHUP does.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>

#include "platform/os/process.h"
#include "platform/tui/backend.h"

namespace tui {

class CursesBackend : public Backend {
 public:
  CursesBackend();
  ~CursesBackend() override;
  CursesBackend(const CursesBackend&) = delete;
  CursesBackend& operator=(const CursesBackend&) = delete;

  Point Size() const override;
  void Present(const ScreenBuffer& screen, Point cursor, bool cursor_visible) override;
  Event Poll(int timeout_ms) override;
  std::uint64_t NowMs() const override;
  bool HasColours() const override { return colours_; }
  void RequestSize(Point size) override;
  void Beep() override;
  void Suspend() override;
  void Resume() override;

 private:
  void Start();
  void Stop();
  void ApplyTerminalModes();
  // One result of get_wch: OK with a character or KEY_CODE_YES with a key code.
  struct Input {
    int result = 0;
    unsigned code = 0;
  };
  void LearnExtendedKeys();
  // The next input, from what an escape sequence left over first; false when none came within
  // `timeout_ms`.
  bool Read(int timeout_ms, Input* input);
  Event ReadEscapeSequence();
  Event StopForJobControl();
  Event TranslateKey(int result, unsigned code);
  Event TranslateMouse();
  short PairFor(std::uint8_t attr);

  bool colours_ = false;
  bool running_ = false;
  int colour_count_ = 8;
  std::map<int, std::uint16_t> extended_keys_;  // curses key codes of modified keys
  std::deque<Input> pending_;                   // read after an escape sequence, not yet handled
  std::uint8_t buttons_down_ = 0;
  std::array<bool, 128> pair_made_{};            // colour pairs by number (PairFor)
  std::optional<os::DefaultStop> default_stop_;  // while the terminal is handed over
};

}  // namespace tui
