#include "platform/tui/escape_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace tui {
namespace {

std::string Describe(const EscapeDecoding& d) {
  switch (d.kind) {
    case EscapeDecoding::kNeedMore: return "need more";
    case EscapeDecoding::kDropped: return "dropped " + std::to_string(d.length);
    case EscapeDecoding::kKey: break;
  }
  return "key " + std::to_string(d.key.code) + "/" + std::to_string(d.key.ch) + " length " + std::to_string(d.length);
}

EscapeDecoding Key(std::uint16_t code, std::size_t length) { return {EscapeDecoding::kKey, CodeKey(code), length}; }
EscapeDecoding Char(char ch, std::size_t length) {
  return {EscapeDecoding::kKey, CharKey(static_cast<std::uint8_t>(ch)), length};
}
EscapeDecoding Dropped(std::size_t length) { return {EscapeDecoding::kDropped, {}, length}; }
const EscapeDecoding kNeedMore = {};

// Complete sequences as the terminals send them, each followed by nothing more.
TEST(EscapeSequences, KeysOfCommonTerminals) {
  struct Case {
    const char* bytes;
    EscapeDecoding expected;
  };
  // clang-format off
  const Case cases[] = {
      // Home and End in all their forms: VT220 / tmux / Linux console, rxvt, xterm, application mode.
      {"\x1b[1~", Key(kKeyHome, 4)},
      {"\x1b[4~", Key(kKeyEnd, 4)},
      {"\x1b[7~", Key(kKeyHome, 4)},
      {"\x1b[8~", Key(kKeyEnd, 4)},
      {"\x1b[H", Key(kKeyHome, 3)},
      {"\x1b[F", Key(kKeyEnd, 3)},
      {"\x1bOH", Key(kKeyHome, 3)},
      {"\x1bOF", Key(kKeyEnd, 3)},
      {"\x1b[2~", Key(kKeyIns, 4)},
      {"\x1b[3~", Key(kKeyDel, 4)},
      {"\x1b[5~", Key(kKeyPgUp, 4)},
      {"\x1b[6~", Key(kKeyPgDn, 4)},
      // Arrows, normal and application mode.
      {"\x1b[A", Key(kKeyUp, 3)},
      {"\x1b[B", Key(kKeyDown, 3)},
      {"\x1b[C", Key(kKeyRight, 3)},
      {"\x1b[D", Key(kKeyLeft, 3)},
      {"\x1bOA", Key(kKeyUp, 3)},
      {"\x1bOD", Key(kKeyLeft, 3)},
      // Function keys: xterm, VT220, Linux console.
      {"\x1bOP", Key(FunctionKey(1), 3)},
      {"\x1bOS", Key(FunctionKey(4), 3)},
      {"\x1b[11~", Key(FunctionKey(1), 5)},
      {"\x1b[15~", Key(FunctionKey(5), 5)},
      {"\x1b[17~", Key(FunctionKey(6), 5)},
      {"\x1b[21~", Key(FunctionKey(10), 5)},
      {"\x1b[[A", Key(FunctionKey(1), 4)},
      {"\x1b[[E", Key(FunctionKey(5), 4)},
      {"\x1b[23~", Dropped(5)},  // F11: no code of ours
      {"\x1b[24~", Dropped(5)},
      // xterm's modifiers: 2 Shift, 3 Alt, 5 Ctrl.
      {"\x1b[1;5D", Key(kKeyCtrlLeft, 6)},
      {"\x1b[1;5C", Key(kKeyCtrlRight, 6)},
      {"\x1b[1;5H", Key(kKeyCtrlHome, 6)},
      {"\x1b[1;5F", Key(kKeyCtrlEnd, 6)},
      {"\x1b[5;5~", Key(kKeyCtrlPgUp, 6)},
      {"\x1b[6;5~", Key(kKeyCtrlPgDn, 6)},
      {"\x1b[1;2A", Key(kKeyShiftUp, 6)},
      {"\x1b[1;2B", Key(kKeyShiftDown, 6)},
      {"\x1b[1;2D", Key(kKeyShiftLeft, 6)},
      {"\x1b[1;2P", Key(ShiftFunctionKey(1), 6)},
      {"\x1b[1;5Q", Key(CtrlFunctionKey(2), 6)},
      {"\x1b[1;3R", Key(AltFunctionKey(3), 6)},
      {"\x1b[15;2~", Key(ShiftFunctionKey(5), 7)},
      {"\x1b[21;3~", Key(AltFunctionKey(10), 7)},
      {"\x1b[1;5A", Dropped(6)},  // Ctrl+Up: no code of ours
      {"\x1b[1;6D", Dropped(6)},  // Ctrl+Shift+Left
      {"\x1bO5D", Key(kKeyCtrlLeft, 4)},  // an old xterm's form
      {"\x1bO2P", Key(ShiftFunctionKey(1), 4)},
      // rxvt's own forms.
      {"\x1b[7^", Key(kKeyCtrlHome, 4)},
      {"\x1b[8^", Key(kKeyCtrlEnd, 4)},
      {"\x1b[11^", Key(CtrlFunctionKey(1), 5)},
      {"\x1b[12$", Key(ShiftFunctionKey(2), 5)},
      {"\x1b[d", Key(kKeyShiftLeft, 3)},
      {"\x1bOd", Key(kKeyCtrlLeft, 3)},
      {"\x1b\x1b[A", Dropped(4)},  // Alt+Up
      // Shift+Tab and the keypad in application mode.
      {"\x1b[Z", Key(kKeyShiftTab, 3)},
      {"\x1bOM", Key(kKeyEnter, 3)},
      {"\x1bOp", Char('0', 3)},
      {"\x1bOy", Char('9', 3)},
      {"\x1bOk", Char('+', 3)},
      {"\x1bOm", Char('-', 3)},
      // Alt with a letter or digit, a lone Esc, Esc twice.
      {"\x1bx", Key(AltLetter('x'), 2)},
      {"\x1bX", Key(AltLetter('X'), 2)},
      {"\0331", Key(AltDigit(1), 2)},
      {"\0330", Key(AltDigit(0), 2)},
      {"\x1bO", Key(AltLetter('O'), 2)},
      {"\x1b", Key(kKeyEsc, 1)},
      {"\x1b\x1b", Key(kKeyEsc, 1)},
      {"\x1b\x1bx", Key(kKeyEsc, 1)},
      // Whatever else is dropped whole, never Esc or typed characters.
      {"\x1b[", Dropped(2)},
      {"\x1b[1", Dropped(3)},
      {"\x1b[1;5", Dropped(5)},
      {"\x1b[99~", Dropped(5)},
      {"\x1b[E", Dropped(3)},
      {"\x1b[I", Dropped(3)},               // focus report
      {"\x1b[?6c", Dropped(5)},             // a terminal's answer
      {"\x1b[<0;10;5M", Dropped(10)},       // SGR mouse report
      {"\x1b[M !!", Dropped(6)},            // X10 mouse report
      {"\x1b[1 q", Dropped(5)},             // an intermediate byte
      {"\x1b-", Dropped(2)},
      {"\x1b\r", Dropped(2)},
      {"\x1b\x80", Dropped(2)},             // Alt with a character outside ASCII
  };
  // clang-format on
  for (const Case& c : cases) {
    const EscapeDecoding got = DecodeEscapeSequence(c.bytes, true);
    EXPECT_EQ(Describe(got), Describe(c.expected)) << "bytes: " << (c.bytes + 1);
  }
}

// What follows a sequence is left to be read on its own; a sequence broken off by a control
// character is dropped up to it.
TEST(EscapeSequences, StopsAtTheEndOfTheSequence) {
  struct Case {
    const char* bytes;
    EscapeDecoding expected;
  };
  const Case cases[] = {
      {"\x1b[1~abc", Key(kKeyHome, 4)},
      {"\x1b[4~\x1b[1~", Key(kKeyEnd, 4)},
      {"\x1bxy", Key(AltLetter('x'), 2)},
      {"\x1b[1\x1b[A", Dropped(3)},
      {"\x1b[\r", Dropped(2)},
      {"\x1bO\r", Key(AltLetter('O'), 2)},
      {"\x1b[[\r", Dropped(3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(DecodeEscapeSequence(c.bytes, false)), Describe(c.expected)) << "bytes: " << (c.bytes + 1);
  }
}

// While more may come, every beginning of a sequence waits for the rest, and every prefix of a
// known sequence is such a beginning; a lone Esc waits too.
TEST(EscapeSequences, WaitsForTheRestOfASequence) {
  const char* const sequences[] = {"\x1b[1;5D", "\x1b[15;2~", "\x1bO5D",      "\x1b[[A",
                                   "\x1b[M !!", "\x1b\x1b[A", "\x1b[<0;10;5M"};
  for (const std::string sequence : sequences) {
    for (std::size_t length = 1; length < sequence.size(); ++length) {
      EXPECT_EQ(Describe(DecodeEscapeSequence(sequence.substr(0, length), false)), Describe(kNeedMore))
          << "prefix " << length << " of " << sequence.substr(1);
    }
    EXPECT_NE(DecodeEscapeSequence(sequence, false).kind, EscapeDecoding::kNeedMore) << sequence.substr(1);
  }
}

// Bytes that never end a sequence are dropped after a bounded length.
TEST(EscapeSequences, EndlessParametersAreDropped) {
  std::string bytes = "\x1b[";
  EscapeDecoding decoding;
  while ((decoding = DecodeEscapeSequence(bytes, false)).kind == EscapeDecoding::kNeedMore) {
    ASSERT_LT(bytes.size(), 100u);
    bytes += '1';
  }
  EXPECT_EQ(decoding.kind, EscapeDecoding::kDropped);
  // Decided on what has come, whatever follows.
  EXPECT_EQ(Describe(DecodeEscapeSequence(bytes + "2222~", false)), Describe(decoding));
}

}  // namespace
}  // namespace tui
