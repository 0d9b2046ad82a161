// Escape sequences of terminals as keys, whatever the terminal description says.
//
// The terminal backend recognises the sequences its terminal description names. A sequence the
// description does not know (Home as `ESC [ 1 ~` under TERM=xterm-256color in tmux, rxvt's
// `ESC [ 7 ~`, xterm's modified keys under TERM=screen …) reaches the backend as Esc followed by
// the sequence's characters. DecodeEscapeSequence turns such bytes into the key they stand for:
//
//   ESC letter / ESC digit               Alt+letter / Alt+digit
//   ESC [ A…D, ESC O A…D                 arrows (rxvt: ESC [ a…d Shift, ESC O a…d Ctrl)
//   ESC [ H / F, ESC O H / F             Home / End
//   ESC [ n ~  (n = 1…8)                 Home, Ins, Del, End, PgUp, PgDn, Home, End
//   ESC [ n ~  (n = 11…15, 17…21, 23, 24), ESC O P…S, ESC [ [ A…E (Linux console)   F1…F12
//   ESC [ 1 ; m X, ESC [ n ; m ~         xterm's modifiers m: 2 Shift, 3 Alt, 5 Ctrl
//   ESC [ n ^ / $                        rxvt's Ctrl / Shift forms of ESC [ n ~
//   ESC [ Z                              Shift+Tab
//   ESC O M, ESC O j…y, ESC O X          the keypad's Enter and characters
//
// Combinations the framework has no key code for (Ctrl+Up, Shift+Home, F11 …) and every other
// complete sequence (mouse reports, focus reports, terminal answers) are dropped whole: a
// sequence never turns into the Esc key or into typed characters. A lone Esc is the Esc key once
// no further byte follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/tui/event.h"

namespace tui {

struct EscapeDecoding {
  enum Kind : std::uint8_t {
    kNeedMore,  // the bytes begin a sequence that has not ended yet: read on
    kKey,       // the first `length` bytes are `key`
    kDropped,   // the first `length` bytes are a sequence without a key of ours
  };
  Kind kind = kNeedMore;
  KeyEvent key;            // for kKey
  std::size_t length = 0;  // bytes used (kKey, kDropped); the rest is input of its own
};

// Decodes the sequence at the start of `bytes`. A byte of 128 or more stands for a character
// outside ASCII, which is never part of a sequence. `complete` tells that no further byte is
// coming (the wait for one ran out): then the result is never kNeedMore.
// REQUIRES: `bytes` starts with Esc (27).
EscapeDecoding DecodeEscapeSequence(std::string_view bytes, bool complete);

}  // namespace tui
