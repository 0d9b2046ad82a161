#include "platform/tui/curses_backend.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/os/process.h"
#include "platform/tui/escape_sequences.h"

namespace tui {

namespace {

// Colour numbers of the attribute byte (blue = 1, …) in curses' order (red = 1, …).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Names of the modified keys as terminfo knows them, and our codes.
struct ExtendedKey {
  const char* name;
  std::uint16_t code;
};
// How long the rest of an escape sequence may take to arrive, and so the delay of a lone Esc.
constexpr int kEscapeDelayMs = 25;
// Ctrl+Z: in raw mode the terminal hands it over as a character instead of stopping the program.
constexpr unsigned kSuspendCharacter = 0x1A;

// clang-format off
constexpr ExtendedKey kExtendedKeys[] = {
    {"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight}, {"kHOM5", kKeyCtrlHome}, {"kEND5", kKeyCtrlEnd},
    {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn}, {"kUP", kKeyShiftUp}, {"kDN", kKeyShiftDown},
};
// clang-format on

}  // namespace

CursesBackend::CursesBackend() { Start(); }

CursesBackend::~CursesBackend() { Stop(); }

void CursesBackend::Start() {
  os::GiveBackTerminalOnFatalSignals();
  std::setlocale(LC_ALL, "");
  ::setenv("ESCDELAY", std::to_string(kEscapeDelayMs).c_str(), 0);
  initscr();
  ApplyTerminalModes();
  set_escdelay(kEscapeDelayMs);
  colours_ = has_colors();
  if (colours_) {
    start_color();
    colour_count_ = COLORS >= 16 ? 16 : 8;
  }
  mouseinterval(0);
  LearnExtendedKeys();
  running_ = true;
}

// Set anew after every child program and stop: whatever they left the terminal in, the screen
// needs these.
void CursesBackend::ApplyTerminalModes() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  // Button-event tracking, so that drags arrive.
  std::printf("\033[?1002h");
  std::fflush(stdout);
}

void CursesBackend::Stop() {
  if (!running_) return;
  def_prog_mode();
  std::printf("\033[?1002l");
  std::fflush(stdout);
  endwin();
  running_ = false;
}

void CursesBackend::Beep() { ::beep(); }

// Curses' own SIGTSTP handler would draw this screen over the child's when the group is continued.
void CursesBackend::Suspend() {
  Stop();
  default_stop_.emplace();
}

void CursesBackend::Resume() {
  default_stop_.reset();
  reset_prog_mode();
  ApplyTerminalModes();
  running_ = true;
  clearok(curscr, TRUE);
  refresh();
}

void CursesBackend::RequestSize(Point size) {
  // The sequence takes rows before columns: a size of 80 by 25 is sent as 8;25;80.
  std::printf("\033[8;%d;%dt", size.y, size.x);
  std::fflush(stdout);
}

void CursesBackend::LearnExtendedKeys() {
  for (const ExtendedKey& key : kExtendedKeys) {
    const char* sequence = tigetstr(const_cast<char*>(key.name));
    // tigetstr returns null for a capability the terminal lacks and -1 for a name that is not a
    // string capability; neither may reach key_defined.
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    const int code = key_defined(sequence);
    // Zero means that no key is bound to the sequence, and a negative result that it conflicts
    // with a longer one.
    if (code > 0) extended_keys_[code] = key.code;
  }
}

Point CursesBackend::Size() const { return {COLS, LINES}; }

std::uint64_t CursesBackend::NowMs() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

short CursesBackend::PairFor(std::uint8_t attr) {
  if (!colours_) return 0;
  // One pair per colour combination the terminal can show: 8 × 8 fit the 64 pairs of the Linux
  // console only with pair 0, which stays light gray on black, so that combination and black on
  // black trade their numbers.
  const int foreground = colour_count_ >= 16 ? attr & 0x0F : attr & 0x07;
  const int background = (attr >> 4) & 0x07;
  int pair = background * colour_count_ + foreground;
  if (pair == 0 || pair == 7) pair = 7 - pair;
  if (pair != 0 && !pair_made_[pair]) {
    short fg = kCursesColour[foreground & 7];
    if (foreground >= 8) fg = static_cast<short>(fg + 8);
    init_pair(static_cast<short>(pair), fg, kCursesColour[background]);
    pair_made_[pair] = true;
  }
  return static_cast<short>(pair);
}

void CursesBackend::Present(const ScreenBuffer& screen, Point cursor, bool cursor_visible) {
  const Point size = screen.Size();
  // Clipped to both the buffer and the terminal, whose sizes can differ just after a resize.
  for (int y = 0; y < size.y && y < LINES; ++y) {
    for (int x = 0; x < size.x && x < COLS; ++x) {
      const Cell& cell = screen.At({x, y});
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch == 0 ? U' ' : cp437::ToUnicode(cell.ch)), 0};
      attr_t attrs = A_NORMAL;
      if (colours_) {
        if ((cell.attr & 0x08) && colour_count_ < 16) attrs |= A_BOLD;
      } else {
        // Monochrome: light background is reverse video, bright foreground is bold.
        if ((cell.attr & 0x70) == 0x70) attrs |= A_REVERSE;
        if (cell.attr & 0x08) attrs |= A_BOLD;
      }
      cchar_t shown;
      setcchar(&shown, text, attrs, PairFor(cell.attr), nullptr);
      mvadd_wch(y, x, &shown);
    }
  }
  if (cursor_visible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < COLS && cursor.y < LINES) {
    curs_set(1);
    // Placed after the cells are drawn, because every mvadd_wch moves the cursor.
    move(cursor.y, cursor.x);
  } else {
    curs_set(0);
  }
  refresh();
}

Event CursesBackend::TranslateMouse() {
  MEVENT mouse;
  if (getmouse(&mouse) != OK) return {};
  const Point where{mouse.x, mouse.y};
  const mmask_t state = mouse.bstate;
  // The wheel arrives as presses of buttons 4 and 5, and is reported as -1 and 1 without touching
  // buttons_down_.
  if (state & (BUTTON4_PRESSED)) {
    Event event = Event::Mouse(kEvMouseWheel, where, 0);
    event.mouse.wheel = -1;
    return event;
  }
  if (state & (BUTTON5_PRESSED)) {
    Event event = Event::Mouse(kEvMouseWheel, where, 0);
    event.mouse.wheel = 1;
    return event;
  }
  if (state & (BUTTON1_PRESSED | BUTTON3_PRESSED)) {
    const std::uint8_t button = (state & BUTTON1_PRESSED) ? kLeftButton : kRightButton;
    buttons_down_ |= button;
    return Event::Mouse(kEvMouseDown, where, button);
  }
  if (state & (BUTTON1_RELEASED | BUTTON3_RELEASED)) {
    buttons_down_ = 0;
    return Event::Mouse(kEvMouseUp, where, 0);
  }
  // Neither a press nor a release, so it is a movement; the buttons remembered from earlier
  // presses make it recognisable as a drag.
  return Event::Mouse(kEvMouseMove, where, buttons_down_);
}

// Stopped as the shell's job control expects; after fg the screen is drawn anew.
Event CursesBackend::StopForJobControl() {
  Suspend();
  os::StopForJobControl();
  Resume();
  return {};
}

Event CursesBackend::TranslateKey(int result, unsigned code) {
  if (result == KEY_CODE_YES) {
    if (code == KEY_MOUSE) return TranslateMouse();
    if (code == KEY_RESIZE) return {};
    if (code >= static_cast<unsigned>(KEY_F(1)) && code <= static_cast<unsigned>(KEY_F(60))) {
      const int n = static_cast<int>(code) - KEY_F(0);
      if (n <= 10) return Event::Key(CodeKey(FunctionKey(n)));
      if (n >= 13 && n <= 22) return Event::Key(CodeKey(ShiftFunctionKey(n - 12)));
      if (n >= 25 && n <= 34) return Event::Key(CodeKey(CtrlFunctionKey(n - 24)));
      if (n >= 49 && n <= 58) return Event::Key(CodeKey(AltFunctionKey(n - 48)));
      return {};
    }
    switch (code) {
      case KEY_UP: return Event::Key(CodeKey(kKeyUp));
      case KEY_DOWN: return Event::Key(CodeKey(kKeyDown));
      case KEY_LEFT: return Event::Key(CodeKey(kKeyLeft));
      case KEY_RIGHT: return Event::Key(CodeKey(kKeyRight));
      case KEY_SLEFT: return Event::Key(CodeKey(kKeyShiftLeft));
      case KEY_SRIGHT: return Event::Key(CodeKey(kKeyShiftRight));
      case KEY_SR: return Event::Key(CodeKey(kKeyShiftUp));
      case KEY_SF: return Event::Key(CodeKey(kKeyShiftDown));
      case KEY_HOME: return Event::Key(CodeKey(kKeyHome));
      case KEY_END: return Event::Key(CodeKey(kKeyEnd));
      case KEY_PPAGE: return Event::Key(CodeKey(kKeyPgUp));
      case KEY_NPAGE: return Event::Key(CodeKey(kKeyPgDn));
      case KEY_IC: return Event::Key(CodeKey(kKeyIns));
      case KEY_DC: return Event::Key(CodeKey(kKeyDel));
      case KEY_BTAB: return Event::Key(CodeKey(kKeyShiftTab));
      case KEY_BACKSPACE: return Event::Key(CodeKey(kKeyBackspace));
      case KEY_ENTER: return Event::Key(CodeKey(kKeyEnter));
      case KEY_SUSPEND: return StopForJobControl();  // the Linux console's description names Ctrl+Z
      default:
        if (auto it = extended_keys_.find(static_cast<int>(code)); it != extended_keys_.end()) {
          return Event::Key(CodeKey(it->second));
        }
        return {};
    }
  }
  if (code == 27) return ReadEscapeSequence();
  if (code == kSuspendCharacter) return StopForJobControl();
  if (code == 127) return Event::Key(CodeKey(kKeyBackspace));
  if (code == '\r' || code == '\n') return Event::Key(CodeKey(kKeyEnter));
  const int byte = cp437::FromUnicode(static_cast<char32_t>(code));
  if (byte < 0 || byte == 0) return {};  // no code page 437 form: dropped
  return Event::Key(CharKey(static_cast<std::uint8_t>(byte)));
}

bool CursesBackend::Read(int timeout_ms, Input* input) {
  if (!pending_.empty()) {
    *input = pending_.front();
    pending_.pop_front();
    return true;
  }
  timeout(timeout_ms);
  wint_t code = 0;
  const int result = get_wch(&code);
  if (result == ERR) {
    // Curses reports a terminal that is gone as no input, at once and for ever.
    if (os::StandardInputGone()) os::NoteTerminalGone();
    return false;
  }
  *input = {result, static_cast<unsigned>(code)};
  return true;
}

// Curses hands a sequence its terminal description does not know over as Esc and the sequence's
// characters: they are gathered here while they keep coming and decoded whatever TERM says.
Event CursesBackend::ReadEscapeSequence() {
  std::vector<Input> read = {{OK, 27}};
  std::string bytes = "\x1b";
  EscapeDecoding decoding = DecodeEscapeSequence(bytes, false);
  while (decoding.kind == EscapeDecoding::kNeedMore) {
    Input next;
    if (!Read(kEscapeDelayMs, &next)) {
      decoding = DecodeEscapeSequence(bytes, true);
      break;
    }
    read.push_back(next);
    if (next.result == KEY_CODE_YES) {  // a key curses knew: no part of the sequence
      decoding = DecodeEscapeSequence(bytes, true);
      break;
    }
    bytes.push_back(next.code < 0x80 ? static_cast<char>(next.code) : '\x80');
    decoding = DecodeEscapeSequence(bytes, false);
  }
  // What follows the sequence is input of its own.
  pending_.insert(pending_.begin(), read.begin() + static_cast<std::ptrdiff_t>(decoding.length), read.end());
  if (decoding.kind == EscapeDecoding::kKey) return Event::Key(decoding.key);
  return {};
}

Event CursesBackend::Poll(int timeout_ms) {
  Input input;
  if (!Read(timeout_ms, &input)) return {};
  return TranslateKey(input.result, input.code);
}

}  // namespace tui
