/*
 * Checks the mapping between code page 437 and Unicode, at run time for bytes and UTF-8 texts and
 * at compile time for the _cp literal.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"

using namespace text_literals;

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUnicode) {
  // The counter is an int because a std::uint8_t would wrap before reaching 256; byte 0 is left
  // out.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
}

TEST(Cp437, UnicodeFormsOfTheCharactersTheSystemUses) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {{0x81, U'ü'}, {0x84, U'ä'}, {0x94, U'ö'}, {0x8E, U'Ä'}, {0x99, U'Ö'}, {0x9A, U'Ü'},
                        {0xE1, U'ß'}, {0x15, U'§'}, {0xB0, U'░'}, {0xC4, U'─'}, {0xCD, U'═'}, {0xFE, U'■'},
                        {0xFB, U'√'}, {0xEC, U'∞'}, {0xF0, U'≡'}, {0x10, U'►'}, {0x11, U'◄'}, {0x7F, U'⌂'}};
  for (const Case& c : cases) EXPECT_EQ(cp437::ToUnicode(c.byte), c.unicode) << int(c.byte);
}

TEST(Cp437, LiteralConvertsAtCompileTime) {
  constexpr auto text = "Bestätigen: Straße §"_cp;
  // 20 is the number of characters; in UTF-8 the ä, ß and § take two bytes each, which makes 23.
  static_assert(text.view().size() == 20);
  // 0xE1 is written in octal because \xE1e would take in the e that follows; an octal escape ends
  // after three digits.
  EXPECT_EQ(text.view(), std::string_view("Best\x84tigen: Stra\341e \x15"));
  // Control characters stay themselves, so message texts can break and centre lines.
  EXPECT_EQ("a\r\003b"_cp.view(), std::string_view("a\r\003b"));
}

TEST(Cp437, Utf8ConversionBothWays) {
  EXPECT_EQ(cp437::FromUtf8("Grüße"), std::string("Gr\x81\341e"));
  EXPECT_EQ(cp437::FromUtf8("€ and 😀"), "? and ?");  // no code page 437 form
  EXPECT_EQ(cp437::FromUtf8("\xC3"), "?");           // cut UTF-8 sequence
  EXPECT_EQ(cp437::ToUtf8("Gr\x81\341e\r"), "Grüße\r");
  EXPECT_EQ(cp437::ToUtf8("\xB0\xDB"), "░█");
}
