/*
 * Converts between typed or stored values and their code page 437 text. Upper-casing works byte by
 * byte, so a text keeps its length. Reading a time goes from ParseTime, which alone handles empty
 * text and shows the message, through TimeFromText, which splits hours from minutes, to
 * ParseDecimal for each number. The functions share no state, and both parsers write their result
 * only on success.
 */
#include "common/text.h"

#include <cstdio>

#include "common/prompter.h"
#include "common/text_literal.h"

using namespace text_literals;

char UpperCaseChar(char c) {
  // Where char is signed, bytes from 128 up are negative and would match none of the cases below.
  const auto code = static_cast<unsigned char>(c);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  switch (code) {
    // clang-format off
    case 129: return static_cast<char>(154);                                        // ü → Ü
    // The code page has no capital Ê, Ë or È, so all four fall together on É.
    case 130: case 136: case 137: case 138: return static_cast<char>(144);          // é ê ë è → É
    case 131: case 133: case 160: return 'A';                                       // â à á
    case 132: return static_cast<char>(142);                                        // ä → Ä
    case 134: return static_cast<char>(143);                                        // å → Å
    case 140: case 141: case 161: return 'I';                                       // î ì í
    case 145: return static_cast<char>(146);                                        // æ → Æ
    case 148: return static_cast<char>(153);                                        // ö → Ö
    case 150: case 151: case 163: return 'U';                                       // û ù ú
    case 164: return static_cast<char>(165);                                        // ñ → Ñ
    case 225: return 'S';                                                           // ß
    // clang-format on
    default: return c;
  }
}

std::string UpperCaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseChar(c);
  return result;
}

std::string TimeText(int minutes) {
  // Without this test -1 would come out as "00:-1".
  if (minutes == kNoTime) return {};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes / 60, minutes % 60);
  return buffer;
}

bool IsDigitOrMinus(char c) { return (c >= '0' && c <= '9') || c == '-'; }

bool ParseDecimal(std::string_view text, long* value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  if (pos == text.size()) return false;
  long result = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return false;
    // Tested before multiplying: from 100000000 the next step gives at most 1000000009, which
    // still fits a 32-bit long.
    if (result > 100000000) return false;  // far beyond anything a caller accepts
    result = result * 10 + (text[pos] - '0');
  }
  *value = negative ? -result : result;
  return true;
}

namespace {

// The arithmetic of ParseTime without its message; kNoTime on a refused text.
bool TimeFromText(std::string_view text, int* minutes) {
  // Blanks go wherever they stand, so "1 2:30" reads as 12:30.
  std::string compact;
  for (const char c : text) {
    if (c != ' ') compact.push_back(c);
  }
  std::size_t start = 0;
  while (start < compact.size() && !IsDigitOrMinus(compact[start])) ++start;
  std::size_t hour_end = start;
  while (hour_end < compact.size() && IsDigitOrMinus(compact[hour_end])) ++hour_end;
  long hours = 0;
  long mins = 0;
  // A minus belongs to the hour run, so "-8:05" is refused as negative instead of being read as
  // 8:05, and "8-30" fails as one malformed number.
  if (!ParseDecimal(std::string_view(compact).substr(start, hour_end - start), &hours)) return false;
  if (hour_end >= compact.size()) return false;  // no separator, no minutes
  if (!ParseDecimal(std::string_view(compact).substr(hour_end + 1), &mins)) return false;
  if (hours < 0 || hours > 23 || mins < 0 || mins > 59 || mins % 5 != 0) return false;
  *minutes = static_cast<int>(hours * 60 + mins);
  return true;
}

}  // namespace

bool ParseTime(std::string_view text, int* minutes) {
  // A text of blanks only is not empty here; it finds no digits and is refused.
  if (text.empty()) {
    *minutes = kNoTime;
    return true;
  }
  if (TimeFromText(text, minutes)) return true;
  MessageBox("\x03Ungültige Zeitangabe (5-Minuten-Raster)!"_cp, kMfError | kMfOkButton);
  return false;
}

std::string DateNumbersText(int day, int month, int year) {
  char buffer[32];
  // The widths are minimums: a longer number shifts the rest to the right.
  std::snprintf(buffer, sizeof buffer, "%2d.%2d.%5d", day, month, year);
  return buffer;
}
