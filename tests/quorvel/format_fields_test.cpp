/*
 * Feeds sets of five text fields to ApplyFields. A rejected set must yield the message for its
 * first bad field and leave the settings untouched; an accepted one must come back through
 * FieldsOf.
 */
#include "quorvel/format_fields.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace quorvel {
namespace {

TEST(FormatFields, EachFieldMustBeANumberBelow256) {
  struct Case {
    FormatFields fields;
    const char* message;  // "" when accepted
  };
  // The fields are checked in order: with "999" followed by "-", only Rand oben is reported. 255
  // is still accepted, 256 is not, and blanks around a number do no harm.
  const Case cases[] = {
      {{"60", "90", "0", "0", "0"}, ""},
      {{"255", " 80 ", "5", "2", "2"}, ""},
      {{"256", "80", "5", "2", "2"}, "Zeilen pro Blatt: ungültiger Wert!"},
      {{"", "80", "5", "2", "2"}, "Zeilen pro Blatt: ungültiger Wert!"},
      {{"72", "-1", "5", "2", "2"}, "Zeichen pro Zeile: ungültiger Wert!"},
      {{"72", "80", "1:2", "2", "2"}, "Rand links: ungültiger Wert!"},
      {{"72", "80", "5", "999", "-"}, "Rand oben: ungültiger Wert!"},
      {{"72", "80", "5", "2", "-"}, "Rand unten: ungültiger Wert!"},
  };
  for (const Case& c : cases) {
    FormatSettings settings;
    settings.hyphenation = false;
    const std::string message = ApplyFields(c.fields, &settings);
    EXPECT_EQ(cp437::ToUtf8(message), c.message) << c.fields.page_lines;
    if (message.empty()) {
      EXPECT_EQ(FieldsOf(settings).page_lines, c.fields.page_lines);
      EXPECT_FALSE(settings.hyphenation);  // the switches are not the fields' business
    } else {
      EXPECT_EQ(settings.page_lines, FormatSettings{}.page_lines);  // nothing taken over
    }
  }
}

}  // namespace
}  // namespace quorvel
