/*
 * Converts the format dialog's five numbers to text for its fields and takes the edited text back.
 * ApplyFields runs each field through FieldValue, collects the results in a copy of the settings
 * and stores that copy once no field has failed.
 */
#include "quorvel/format_fields.h"

#include "common/text_literal.h"

using namespace text_literals;

namespace quorvel {

namespace {

constexpr int kLimit = 256;

// The number of `text`, or -1 when it is not a number below 256 (blanks around it are allowed).
int FieldValue(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  const std::size_t last = text.find_last_not_of(' ');
  int value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so `value` never exceeds 2559 (255 * 10 + 9) and a long run of
    // digits cannot overflow.
    if (value >= kLimit) return -1;
  }
  return value;
}

}  // namespace

FormatFields FieldsOf(const FormatSettings& settings) {
  return {std::to_string(settings.page_lines), std::to_string(settings.line_width),
          std::to_string(settings.margin_left), std::to_string(settings.margin_top),
          std::to_string(settings.margin_bottom)};
}

std::string ApplyFields(const FormatFields& fields, FormatSettings* settings) {
  // The order of the rows decides which message is returned when several fields are bad.
  const struct {
    const std::string& text;
    int FormatSettings::*target;
    std::string message;
  } checks[] = {
      {fields.page_lines, &FormatSettings::page_lines, "Zeilen pro Blatt: ungültiger Wert!"_cp},
      {fields.line_width, &FormatSettings::line_width, "Zeichen pro Zeile: ungültiger Wert!"_cp},
      {fields.margin_left, &FormatSettings::margin_left, "Rand links: ungültiger Wert!"_cp},
      {fields.margin_top, &FormatSettings::margin_top, "Rand oben: ungültiger Wert!"_cp},
      {fields.margin_bottom, &FormatSettings::margin_bottom, "Rand unten: ungültiger Wert!"_cp},
  };
  FormatSettings result = *settings;
  for (const auto& check : checks) {
    const int value = FieldValue(check.text);
    if (value < 0) return check.message;
    result.*check.target = value;
  }
  *settings = result;
  return {};
}

// '-' and ':' may be typed although FieldValue turns them down, so this filter does not replace
// the check in ApplyFields.
bool IsNumberFieldCharacter(unsigned char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == ':'; }

}  // namespace quorvel
