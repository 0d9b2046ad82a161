#include "platform/tui/escape_sequences.h"

#include <vector>

#include "common/contract.h"

namespace tui {

namespace {

constexpr char kEsc = '\x1b';
// Longer sequences are no key of any terminal: they are dropped once this long.
constexpr std::size_t kLongestSequence = 32;

// A key and its modified forms; 0 where the framework has no code for the combination.
struct KeyForms {
  std::uint16_t plain = 0;
  std::uint16_t shift = 0;
  std::uint16_t ctrl = 0;
  std::uint16_t alt = 0;
};

constexpr KeyForms kUp = {kKeyUp, kKeyShiftUp, 0, 0};
constexpr KeyForms kDown = {kKeyDown, kKeyShiftDown, 0, 0};
constexpr KeyForms kLeft = {kKeyLeft, kKeyShiftLeft, kKeyCtrlLeft, 0};
constexpr KeyForms kRight = {kKeyRight, kKeyShiftRight, kKeyCtrlRight, 0};
constexpr KeyForms kHome = {kKeyHome, 0, kKeyCtrlHome, 0};
constexpr KeyForms kEnd = {kKeyEnd, 0, kKeyCtrlEnd, 0};
constexpr KeyForms kPgUp = {kKeyPgUp, 0, kKeyCtrlPgUp, 0};
constexpr KeyForms kPgDn = {kKeyPgDn, 0, kKeyCtrlPgDn, 0};
constexpr KeyForms kIns = {kKeyIns, 0, 0, 0};
constexpr KeyForms kDel = {kKeyDel, 0, 0, 0};
constexpr KeyForms kNone = {};

// F1 … F10 with their modified forms; F11 and F12 have no codes.
constexpr KeyForms Function(int n) {
  if (n > 10) return kNone;
  return {FunctionKey(n), ShiftFunctionKey(n), CtrlFunctionKey(n), AltFunctionKey(n)};
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
enum Modifier : int { kPlain = 1, kShift = 2, kAlt = 3, kCtrl = 5 };

EscapeDecoding Key(KeyEvent key, std::size_t length) { return {EscapeDecoding::kKey, key, length}; }
EscapeDecoding Dropped(std::size_t length) { return {EscapeDecoding::kDropped, {}, length}; }
EscapeDecoding NeedMore() { return {}; }

// The key of `forms` under `modifier`, or the sequence dropped.
EscapeDecoding Modified(const KeyForms& forms, int modifier, std::size_t length) {
  std::uint16_t code = 0;
  switch (modifier) {
    case kPlain: code = forms.plain; break;
    case kShift: code = forms.shift; break;
    case kCtrl: code = forms.ctrl; break;
    case kAlt: code = forms.alt; break;
    default: break;
  }
  return code != 0 ? Key(CodeKey(code), length) : Dropped(length);
}

// The keys of the letters that end `ESC [ …` and `ESC O …` (xterm, VT100).
KeyForms LetterKey(char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return Function(1);
    case 'Q': return Function(2);
    case 'R': return Function(3);
    case 'S': return Function(4);
    default: return kNone;
  }
}

// The keys of `ESC [ n ~` (VT220, rxvt, Linux console).
KeyForms TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4:
    case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return Function(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return Function(n - 11);
    case 23:
    case 24: return Function(n - 12);
    default: return kNone;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The numbers of a parameter text "n;m" (an empty one counts as 0); false when it holds anything
// but digits and semicolons (private forms such as mouse reports).
bool Numbers(std::string_view text, std::vector<int>* numbers) {
  numbers->assign(1, 0);
  for (const char c : text) {
    if (c == ';') {
      numbers->push_back(0);
    } else if (IsDigit(c) && numbers->back() < 10000) {
      numbers->back() = numbers->back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// `ESC [ …`: parameter bytes, intermediate bytes, one final byte.
EscapeDecoding DecodeCsi(std::string_view bytes, bool complete) {
  const std::size_t size = bytes.size();
  const auto unfinished = [&](std::size_t length) { return complete ? Dropped(length) : NeedMore(); };
  if (size < 3) return unfinished(size);
  if (bytes[2] == '[') {  // Linux console: ESC [ [ A … E are F1 … F5
    if (size < 4) return unfinished(size);
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return Modified(Function(bytes[3] - 'A' + 1), kPlain, 4);
    return Dropped(bytes[3] > ' ' && bytes[3] < 0x7F ? 4 : 3);
  }
  if (bytes[2] == 'M') return size < 6 ? unfinished(size) : Dropped(6);  // a mouse report: three bytes follow
  std::size_t end = 2;
  while (end < size && end < kLongestSequence && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
  if (end == kLongestSequence) return Dropped(end);
  const std::string_view parameters = bytes.substr(2, end - 2);
  // rxvt ends its Shift forms with '$', which is otherwise an intermediate byte.
  if (end < size && bytes[end] == '$' && !parameters.empty() && IsDigit(parameters.back())) {
    std::vector<int> numbers;
    Numbers(parameters, &numbers);
    return Modified(TildeKey(numbers[0]), kShift, end + 1);
  }
  while (end < size && end < kLongestSequence && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
  if (end == kLongestSequence) return Dropped(end);
  if (end == size) return unfinished(size);
  const char final = bytes[end];
  const std::size_t length = end + 1;
  if (final < 0x40 || final > 0x7E) return Dropped(end);  // broken off: what follows is input of its own
  std::vector<int> numbers;
  if (end != 2 + parameters.size() || !Numbers(parameters, &numbers)) return Dropped(length);
  const int modifier = numbers.size() > 1 && numbers[1] != 0 ? numbers[1] : kPlain;
  switch (final) {
    case '~': return Modified(TildeKey(numbers[0]), modifier, length);
    case '^': return Modified(TildeKey(numbers[0]), kCtrl, length);  // rxvt
    case 'Z': return Key(CodeKey(kKeyShiftTab), length);
    case 'a': return Modified(kUp, kShift, length);  // rxvt's Shift+arrows
    case 'b': return Modified(kDown, kShift, length);
    case 'c': return Modified(kRight, kShift, length);
    case 'd': return Modified(kLeft, kShift, length);
    default:
      if (numbers.size() > 2 || numbers[0] > 1) return Dropped(length);
      return Modified(LetterKey(final), modifier, length);
  }
}

// The keypad's characters in application mode: ESC O j … y and ESC O X.
int KeypadCharacter(char final) {
  if (final >= 'j' && final <= 'y') return "*+,-./0123456789"[final - 'j'];
  if (final == 'X') return '=';
  return 0;
}

// `ESC O` and one letter, with an old xterm's modifier between them (ESC O 5 D).
EscapeDecoding DecodeSs3(std::string_view bytes, bool complete) {
  const std::size_t size = bytes.size();
  std::size_t end = 2;
  while (end < size && end < kLongestSequence && (IsDigit(bytes[end]) || bytes[end] == ';')) ++end;
  if (end == size) {
    if (!complete) return NeedMore();
    return size == 2 ? Key(CodeKey(AltLetter('O')), 2) : Dropped(size);
  }
  const char final = bytes[end];
  if (final < 0x40 || final > 0x7E) {
    return end == 2 ? Key(CodeKey(AltLetter('O')), 2) : Dropped(end);  // Alt+O, then input of its own
  }
  const std::size_t length = end + 1;
  std::vector<int> numbers;
  Numbers(bytes.substr(2, end - 2), &numbers);
  const int modifier = numbers.back() != 0 ? numbers.back() : kPlain;
  if (final == 'M') return Key(CodeKey(kKeyEnter), length);
  if (final >= 'a' && final <= 'd') return Modified(LetterKey(static_cast<char>(final - 'a' + 'A')), kCtrl, length);
  if (const int ch = KeypadCharacter(final); ch != 0) return Key(CharKey(static_cast<std::uint8_t>(ch)), length);
  return Modified(LetterKey(final), modifier, length);
}

}  // namespace

EscapeDecoding DecodeEscapeSequence(std::string_view bytes, bool complete) {
  KORVADEX_ASSERT(!bytes.empty() && bytes[0] == kEsc);
  if (bytes.size() < 2) return complete ? Key(CodeKey(kKeyEsc), 1) : NeedMore();
  const char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, complete);
  if (next == 'O') return DecodeSs3(bytes, complete);
  if (next == kEsc) {
    // Esc before a sequence is Alt with its key (rxvt), for which there are no codes; before
    // anything else it was the Esc key itself.
    if (bytes.size() < 3) return complete ? Key(CodeKey(kKeyEsc), 1) : NeedMore();
    if (bytes[2] != '[' && bytes[2] != 'O') return Key(CodeKey(kKeyEsc), 1);
    const EscapeDecoding inner = DecodeEscapeSequence(bytes.substr(1), complete);
    if (inner.kind == EscapeDecoding::kNeedMore) return inner;
    return Dropped(1 + inner.length);
  }
  if (IsDigit(next)) return Key(CodeKey(AltDigit(next - '0')), 2);
  if (IsLetter(next)) return Key(CodeKey(AltLetter(next)), 2);
  return Dropped(2);
}

}  // namespace tui
