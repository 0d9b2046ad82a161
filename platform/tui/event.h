// Events: keys, mouse actions, commands and broadcasts.
//
// Keys carry a key code for everything that is not a plain character (function keys with their
// modifiers, Alt+letter, arrows …) and the code page 437 character for typed characters. Ctrl
// with a letter arrives as the control character (Ctrl+U is character 21, the section sign).
#pragma once

#include <cstdint>

#include "common/standard_commands.h"
#include "platform/tui/geometry.h"

namespace tui {

enum EventType : std::uint16_t {
  kEvNothing = 0,
  kEvMouseDown = 0x0001,
  kEvMouseUp = 0x0002,
  kEvMouseMove = 0x0004,
  kEvMouseWheel = 0x0008,
  kEvKeyDown = 0x0010,
  kEvCommand = 0x0100,
  kEvBroadcast = 0x0200,
  kEvMouse = kEvMouseDown | kEvMouseUp | kEvMouseMove | kEvMouseWheel,
};

// Key codes. Characters have code kKeyNone and their code page 437 byte in KeyEvent::ch;
// control characters keep their code (Enter 13, Tab 9, Esc 27, Backspace 8) as named here.
enum KeyCode : std::uint16_t {
  kKeyNone = 0,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyShiftTab = 0x100,
  // clang-format off
  kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn, kKeyIns, kKeyDel,
  kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlHome, kKeyCtrlEnd, kKeyCtrlPgUp, kKeyCtrlPgDn,
  kKeyShiftUp, kKeyShiftDown, kKeyShiftLeft, kKeyShiftRight,
  kKeyF1 = 0x200,                    // kKeyF1 + n - 1 for Fn, n = 1 … 10
  kKeyShiftF1 = 0x210,
  kKeyCtrlF1 = 0x220,
  kKeyAltF1 = 0x230,
  kKeyAltA = 0x300,                  // kKeyAltA + letter - 'A'
  kKeyAlt0 = 0x320,                  // kKeyAlt0 + digit
  // clang-format on
};

constexpr std::uint16_t FunctionKey(int n) { return static_cast<std::uint16_t>(kKeyF1 + n - 1); }
constexpr std::uint16_t ShiftFunctionKey(int n) { return static_cast<std::uint16_t>(kKeyShiftF1 + n - 1); }
constexpr std::uint16_t CtrlFunctionKey(int n) { return static_cast<std::uint16_t>(kKeyCtrlF1 + n - 1); }
constexpr std::uint16_t AltFunctionKey(int n) { return static_cast<std::uint16_t>(kKeyAltF1 + n - 1); }
constexpr std::uint16_t AltLetter(char letter) {
  return static_cast<std::uint16_t>(kKeyAltA + ((letter >= 'a' ? letter - 'a' + 'A' : letter) - 'A'));
}
constexpr std::uint16_t AltDigit(int digit) { return static_cast<std::uint16_t>(kKeyAlt0 + digit); }

struct KeyEvent {
  std::uint16_t code = kKeyNone;  // a KeyCode, or kKeyNone for a character
  std::uint8_t ch = 0;            // the code page 437 character when code is kKeyNone

  bool IsChar() const { return code == kKeyNone && ch >= 32; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A key event for a plain character or for a key code.
constexpr KeyEvent CharKey(std::uint8_t ch) {
  // Control characters that have names travel as key codes.
  if (ch == kKeyEnter || ch == kKeyTab || ch == kKeyEsc || ch == kKeyBackspace) return {ch, 0};
  return {kKeyNone, ch};
}
constexpr KeyEvent CodeKey(std::uint16_t code) { return {code, 0}; }

enum MouseButton : std::uint8_t { kLeftButton = 1, kRightButton = 2 };

struct MouseEvent {
  Point where;                // screen position
  std::uint8_t buttons = 0;   // MouseButton bits held (for a press: the one pressed)
  bool double_click = false;  // a press that completes a double click
  int wheel = 0;              // -1 up, +1 down for wheel events
};

struct MessageEvent {
  std::uint16_t command = 0;
  void* info = nullptr;  // what a broadcast carries; owned by the sender
};

struct Event {
  std::uint16_t what = kEvNothing;
  KeyEvent key;
  MouseEvent mouse;
  MessageEvent message;

  static Event Key(KeyEvent key) {
    Event e;
    e.what = kEvKeyDown;
    e.key = key;
    return e;
  }
  static Event Command(std::uint16_t command, void* info = nullptr) {
    Event e;
    e.what = kEvCommand;
    e.message = {command, info};
    return e;
  }
  static Event Broadcast(std::uint16_t command, void* info = nullptr) {
    Event e;
    e.what = kEvBroadcast;
    e.message = {command, info};
    return e;
  }
  static Event Mouse(std::uint16_t what, Point where, std::uint8_t buttons = kLeftButton) {
    Event e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    return e;
  }
  // Marks the event as handled.
  void Clear() {
    what = kEvNothing;
    message.info = nullptr;
  }
};

// The framework's own commands besides the standard ones (quit, close, help, OK, cancel, yes,
// no in common/standard_commands.h).
enum FrameworkCommand : std::uint16_t {
  kCmMenu = 3,
  kCmZoom = 5,
  kCmResize = 6,
  kCmNext = 7,
  kCmPrev = 8,
  kCmDefault = 14,
  kCmTile = 25,
  kCmCascade = 26,
  // Broadcasts of the framework.
  kCmCommandSetChanged = 52,
  kCmScrollBarChanged = 53,
  kCmSelectWindowNum = 55,
  kCmListItemSelected = 56,
};

}  // namespace tui
