/*
 * Checks the helpers for times, dates, upper case and numbers, mostly by tables of input and
 * expected text. ParseTime reports a refusal through the current prompter, so its cases run under
 * a ScriptedPrompter.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/text_literal.h"
#include "tests/support/scripted_prompter.h"

using namespace text_literals;

// Minutes count from midnight: 485 is 8 * 60 + 5. kNoTime gives an empty text.
TEST(TimeText, WritesTwoDigitsEach) {
  struct Case {
    int minutes;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"}, {485, "08:05"}, {510, "08:30"}, {1435, "23:55"}, {kNoTime, ""}};
  for (const Case& c : cases) EXPECT_EQ(TimeText(c.minutes), c.text) << c.minutes;
}

// Letters before the hour and an x as separator are accepted: "ab8x45" is 8 * 60 + 45 = 525. An
// empty text means no time, but a single blank is refused.
TEST(ParseTime, AcceptsTheGridAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    int minutes;  // -2: refused with the message
  };
  // clang-format off
  const Case cases[] = {
      {"8.30", 510},  {"8:30", 510},   {"08 : 30", 510}, {"", kNoTime},  {"  0:00", 0},  {"23:55", 1435},
      {"ab8x45", 525}, {"8:31", -2},    {"24:00", -2},    {"8:03", -2},   {"8:60", -2},   {"8", -2},
      {"8:", -2},     {"-1:00", -2},   {"abc", -2},      {"8:3a", -2},   {"1-2:00", -2}, {" ", -2},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    // A start value that no case expects, so an accepted text whose result is not stored shows up.
    int minutes = 12345;
    const bool accepted = ParseTime(c.text, &minutes);
    if (c.minutes == -2) {
      EXPECT_FALSE(accepted) << c.text;
      ASSERT_EQ(prompter.shown().size(), 1u) << c.text;
      EXPECT_EQ(prompter.LastUtf8(), "\x03Ungültige Zeitangabe (5-Minuten-Raster)!");
      EXPECT_EQ(prompter.shown()[0].flags, kMfError | kMfOkButton);
    } else {
      EXPECT_TRUE(accepted) << c.text;
      EXPECT_EQ(minutes, c.minutes) << c.text;
      EXPECT_TRUE(prompter.shown().empty()) << c.text;
    }
  }
}

// One byte becomes one byte, so ß turns into a single S and the length stays. ó is left as it is.
TEST(UpperCase, FollowsTheGermanRuleOfTheCodePage) {
  struct Case {
    const char* text;
    const char* upper;
  };
  // clang-format off
  const Case cases[] = {
      {"straße", "STRASE"}, {"öäü", "ÖÄÜ"}, {"éêëè", "ÉÉÉÉ"}, {"âàá", "AAA"}, {"åæñ", "ÅÆÑ"},
      {"îìí ûùú", "III UUU"}, {"ó", "ó"}, {"Termin-Liste 12", "TERMIN-LISTE 12"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::ToUtf8(UpperCaseText(cp437::FromUtf8(c.text))), c.upper) << c.text;
  }
  for (int code = 0; code < 256; ++code) {  // upper case is idempotent
    const char once = UpperCaseChar(static_cast<char>(code));
    EXPECT_EQ(UpperCaseChar(once), once) << code;
  }
}

// Day and month take two places and the year five, which gives the blank before 1991.
TEST(DateNumbersText, RightAlignsEachNumber) {
  EXPECT_EQ(DateNumbersText(1, 2, 1991), " 1. 2. 1991");
  EXPECT_EQ(DateNumbersText(31, 12, 2399), "31.12. 2399");
}

TEST(SmallHelpers, DigitsBlocksAndDecimals) {
  EXPECT_TRUE(IsDigitOrMinus('0'));
  EXPECT_TRUE(IsDigitOrMinus('9'));
  EXPECT_TRUE(IsDigitOrMinus('-'));
  EXPECT_FALSE(IsDigitOrMinus('+'));
  EXPECT_FALSE(IsDigitOrMinus('a'));
  long value = 0;
  EXPECT_TRUE(ParseDecimal("-042", &value));
  EXPECT_EQ(value, -42);
  EXPECT_FALSE(ParseDecimal("", &value));
  EXPECT_FALSE(ParseDecimal("-", &value));
  // 20 digits exceed the range of a 64-bit long.
  EXPECT_FALSE(ParseDecimal("99999999999999999999", &value));
}
