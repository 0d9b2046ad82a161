// The format dialog's numbers as text: what it shows and the check of what was typed.
#pragma once

#include <string>

#include "quorvel/manual_formatter.h"

namespace quorvel {

struct FormatFields {
  std::string page_lines;
  std::string line_width;
  std::string margin_left;
  std::string margin_top;
  std::string margin_bottom;
};

FormatFields FieldsOf(const FormatSettings& settings);

// Takes the numbers into *settings when each is a number from 0 to 255 and returns "";
// otherwise returns the message of the first field that is not (code page 437) and leaves
// *settings as it was. No other relation between the values is checked.
std::string ApplyFields(const FormatFields& fields, FormatSettings* settings);

// The characters the format dialog's number fields take besides editing keys.
bool IsNumberFieldCharacter(unsigned char ch);

}  // namespace quorvel
