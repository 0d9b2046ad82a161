#include "quorvel/hyphenation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace quorvel {
namespace {

// The word with a "-" at every hyphenation position.
std::string Hyphenated(std::string_view word) {
  std::string result;
  const HyphenPositions positions = Hyphenate(word);
  std::size_t next = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (static_cast<int>(next) < positions.size() && positions.begin()[next] == static_cast<int>(i) + 1) {
      result += '-';
      ++next;
    }
    result += word[i];
  }
  return cp437::ToUtf8(result);
}

TEST(Hyphenate, GermanExamples) {
  struct Case {
    std::string word;
    const char* hyphenated;
  };
  // clang-format off
  const Case cases[] = {
      {"FENSTER", "FEN-STER"},
      {"Fenster", "Fen-ster"},
      {"ZUCKER", "ZUC-KER"},  // the line builder sets it as Zuk-ker
      {"HAUSEINGANG", "HAUS-EIN-GANG"},  // S before EINGA is no syllable start
      {"WERKZEUGARTEN", "WERK-ZEUG-ARTEN"},  // the exception table
      {"Werkzeugartenkatalog", "Werk-zeug-artenkatalog"},  // the exception covers the whole run
      {"Termin-Liste", "Ter-min-Li-ste"},  // each letter run on its own
      {"Tag", "Tag"},  // three letters are never broken
      {"Uhr", "Uhr"},
      {"Abteilung", "Ab-tei-lung"},
      {"Übersicht"_cp.str(), "Über-sicht"},
      {"Straße"_cp.str(), "Stra-ße"},
      {"Wiedervorlage", "Wie-der-vor-la-ge"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Hyphenated(c.word), c.hyphenated) << c.word;
}

TEST(Hyphenate, EveryHyphenKeepsTwoLettersOfItsRunOnEachSide) {
  const char* words[] = {"Abteilungsleiterin", "Bereichsübersicht",    "Aa",         "Eiei",    "Ausgangsbasis",
                         "xy-Termin-Liste-ab", "Streichholzschachtel", "Donnerstag", "Zeitraum"};
  for (const char* utf8 : words) {
    const std::string word = cp437::FromUtf8(utf8);
    for (const int p : Hyphenate(word)) {
      ASSERT_GE(p, 3) << utf8;
      ASSERT_LE(p, static_cast<int>(word.size()) - 1) << utf8;
      const auto letter = [&](int index) {
        return std::isalpha(static_cast<unsigned char>(word[index])) != 0 ||
               static_cast<unsigned char>(word[index]) >= 0x80;
      };
      EXPECT_TRUE(letter(p - 2) && letter(p - 3) && letter(p - 1) && letter(p)) << utf8 << " at " << p;
    }
  }
}

TEST(Hyphenate, AtMostFortyPositions) {
  std::string word;
  for (int i = 0; i < 15; ++i) word += "Abteilungsleiter";  // 240 letters, about 75 syllables
  EXPECT_EQ(Hyphenate(word).size(), kMaxHyphenPositions);
  const HyphenPositions positions = Hyphenate(word);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST(ListMatch, FirstMatchWinsAndTheScanStopsAtAGreaterFirstCharacter) {
  struct Case {
    WordList list;
    const char* text;
    int position;
    int length;
  };
  // clang-format off
  const Case cases[] = {
      {WordList::kCoda, "CHTSX", 0, 4},  // CHTS stands before CH
      {WordList::kCoda, "CHX", 0, 2},
      {WordList::kOnset, "SCHLAF", 0, 4},  // SCHL before SCH
      {WordList::kOnset, "SCHAF", 0, 3},
      {WordList::kOnset, "XSTE", 1, 2},
      {WordList::kPrefix1, "VERLAG", 0, 3},
      {WordList::kPrefix1, "ZAUN", 0, 0},
      {WordList::kEnding, "UNGS", 0, 4},
      {WordList::kStem2, "UHR", 0, 3},
      {WordList::kNoStart, "SEINGANG", 0, 6},
      {WordList::kHiatus, "AE", 0, 0},  // the first entry (EA) already has a greater first character
      {WordList::kDiphthong, "EI", -1, 0},  // before the text: the character 0
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ListMatch(c.list, c.text, c.position), c.length) << c.text;
}

}  // namespace
}  // namespace quorvel
