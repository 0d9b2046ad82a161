#include "quorvel/line_builder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/cp437.h"

namespace quorvel {
namespace {

class Lines final : public LineSink {
 public:
  bool LineFinished(const std::string& line, const std::vector<int>& inserted_columns) override {
    lines.push_back(cp437::ToUtf8(line));
    inserted.push_back(inserted_columns);
    return true;
  }
  std::vector<std::string> lines;
  std::vector<std::vector<int>> inserted;
};

// Places the blank-separated words of `text` as the source reader would, as one paragraph.
std::vector<std::string> Build(const std::string& text, LineOptions options) {
  Lines sink;
  LineBuilder builder(options, sink);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string::npos ? text.size() : blank + 1;
    builder.PlaceWord(std::string_view(text).substr(start, end - start));
    start = end;
  }
  builder.EndParagraph();
  return sink.lines;
}

TEST(Justify, SpreadsBlanksFromTheMiddleOutward) {
  struct Case {
    const char* line;
    int width;
    const char* justified;
    std::vector<int> inserted;
  };
  // clang-format off
  const Case cases[] = {
      {"aa bb cc", 10, "aa  bb  cc", {6, 3}},
      {"aa bb cc", 12, "aa   bb   cc", {6, 3, 7, 4}},
      {"ein Wort", 12, "ein     Wort", {4, 5, 4, 6}},
      {"aa bb cc", 8, "aa bb cc", {}},
      {"ab", 10, "ab", {}},                      // one or two characters stay as they are
      {"abcdefgh", 12, "abcdefgh", {}},          // no blank: finished without justification
      {"abcdef ", 12, "abcdef ", {}},            // only a trailing blank: no endless loop
      {" abcdef", 12, " abcdef", {}},            // only a leading blank
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(Justify(&line, c.width), c.inserted) << c.line;
    EXPECT_EQ(line, c.justified) << c.line;
  }
}

TEST(LineBuilder, BreaksAtSyllablesAndJustifiesAllButTheLastLine) {
  struct Case {
    const char* text;
    int width;
    bool hyphenation;
    bool justification;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Viel Zucker", 9, true, false, {"Viel Zuk-", "ker"}},  // ck breaks as k-k
      {"Das Fenster ist zu", 10, true, true, {"Das   Fen-", "ster   ist", "zu"}},
      {"Das Fenster ist zu", 10, false, true, {"Das", "Fenster", "ist zu"}},
      {"Das Fenster ist zu", 12, true, true, {"Das  Fenster", "ist zu"}},
      {"Termin-Liste", 11, true, false, {"Termin-Li-", "ste"}},  // the text's own hyphen is a character
      {"Termin-Liste", 9, true, false, {"Ter-", "min-Liste"}},
      {"Sonnenschirm", 20, true, true, {"Sonnenschirm"}},
      // Without hyphenation an over-long word finishes the empty line and stands alone.
      {"Donaudampfschifffahrt", 8, false, false, {"", "Donaudampfschifffahrt"}},
      // Without any syllable a word is cut at the width.
      {"xxxxxxxxxxxxxxxxxxxx", 8, true, false, {"xxxxxxxx", "xxxxxxxx", "xxxx"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Build(c.text, {c.width, c.hyphenation, c.justification, false}), c.lines) << c.text;
  }
}

TEST(LineBuilder, FlaggedWordMovesWholeAndTheLineKeepsItsTrailingBlank) {
  Lines sink;
  LineBuilder builder({10, true, true, true}, sink);
  builder.PlaceWord("abc ");
  builder.PlaceWord("def ");
  builder.PlaceWord("Termin ", /*flagged=*/true);
  EXPECT_EQ(builder.line(), "Termin ");
  EXPECT_EQ(builder.last_word_length(), 7);
  builder.EndParagraph();
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], "abc   def ");  // justified with its trailing blank
  EXPECT_EQ(sink.inserted[0], (std::vector<int>{4, 5}));
  EXPECT_EQ(sink.lines[1], "Termin");

  // A line whose only blank is its trailing one ends instead of looping.
  Lines other;
  LineBuilder single({10, true, true, true}, other);
  single.PlaceWord("abcdef ");
  single.PlaceWord("Fenster ", true);
  ASSERT_FALSE(other.lines.empty());
  EXPECT_EQ(other.lines[0], "abcdef ");
}

TEST(LineBuilder, WithHyphenationNoLineIsWiderThanTheWidth) {
  const std::string text =
      "Ein Werkzeugartenkatalog für Streichholzschachteln und Donaudampfschifffahrtsgesellschaften "
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx   mit   Blanks  ";
  for (const bool flagged : {false, true}) {
    for (int width = 1; width <= 30; ++width) {
      Lines sink;
      LineBuilder builder({width, true, true, true}, sink);
      std::size_t start = 0;
      while (start < text.size()) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string::npos ? text.size() : blank + 1;
        builder.PlaceWord(cp437::FromUtf8(text.substr(start, end - start)), flagged);
        EXPECT_LE(builder.last_word_length(), static_cast<int>(builder.line().size()));
        start = end;
      }
      builder.EndParagraph();
      for (const std::string& line : sink.lines) {
        EXPECT_LE(cp437::FromUtf8(line).size(), static_cast<std::size_t>(width)) << width << " [" << line << "]";
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
