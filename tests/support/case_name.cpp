/*
 * Builds a test name in one pass over the description, holding each separator back until another
 * character follows, so none stands at either end.
 */
#include "tests/support/case_name.h"

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string CaseName(std::string_view description) {
  std::string name;
  bool separated = false;  // a separator is owed before the next letter or digit
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    const bool starts_word = i == 0 || !IsAsciiAlnum(description[i - 1]);
    // A sign counts only before a digit and not after a letter or digit: "x -1" gives "x_minus1",
    // but "a-1" gives "a_1".
    const bool sign = (c == '-' || c == '+') && starts_word && i + 1 < description.size() &&
                      description[i + 1] >= '0' && description[i + 1] <= '9';
    if (!IsAsciiAlnum(c) && !sign) {
      separated = true;
      continue;
    }
    if (separated && !name.empty()) name += '_';
    separated = false;
    if (sign) {
      name += c == '-' ? "minus" : "plus";
    } else {
      name += c;
    }
  }
  return name.empty() ? "empty" : name;
}
