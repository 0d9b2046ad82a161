/*
 * Formats whole manuals in memory and compares the text page by page. Format converts the source
 * to code page 437, runs FormatManual into a string and cuts the result at form feeds and CR LF,
 * so a test can address a line as pages[page][line]. Behind the text pages come the keyword index
 * and the contents, which count in the page totals even when nothing was marked for them. The
 * error tests look at the message in the result instead.
 */
#include "quorvel/manual_formatter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/cp437.h"
#include "tests/quorvel/broken_io.h"

namespace quorvel {
namespace {

struct Manual {
  CompileResult result;
  std::string text;                             // UTF-8
  std::vector<std::vector<std::string>> pages;  // lines of each page, without CR LF
};

Manual Format(const std::string& source_utf8, const FormatSettings& settings = {}) {
  std::istringstream source(cp437::FromUtf8(source_utf8));
  help::StringOutput output;
  Manual manual;
  manual.result = FormatManual(source, settings, output, nullptr);
  manual.text = cp437::ToUtf8(output.bytes());
  std::stringstream pages(manual.text);
  // getline yields no further page when the text ends with a form feed, so a surplus one there
  // does not change the page count and needs its own check on the text.
  for (std::string page; std::getline(pages, page, '\f');) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(page.substr(start, end - start));
    }
    // Text behind the last CR LF would otherwise be missing from lines unnoticed.
    EXPECT_EQ(start, page.size()) << "every line ends with CR LF";
    manual.pages.push_back(lines);
  }
  return manual;
}

TEST(ManualFormatter, PageHeadingsAndTheIndexesAtTheEnd) {
  const Manual manual = Format("{$I}Erste Seite\nText{$F}\n{$I}Zweite Seite\n{$S}Termine, und mehr");
  ASSERT_TRUE(manual.result.ok);
  ASSERT_EQ(manual.pages.size(), 4u);  // two pages of text, keyword index, contents
  // With the default settings two empty lines and the heading come before the text. This heading
  // has 70 + 9 = 79 characters, one less than that of page 2.
  const std::vector<std::string> first = {"", "", std::string(70, ' ') + "Seite   1", "     Erste Seite", "     Text"};
  EXPECT_EQ(manual.pages[0], first);
  EXPECT_EQ(manual.pages[1][2], std::string(70, ' ') + "Seite    2");  // 80 characters
  EXPECT_EQ(manual.pages[1][3], "     Zweite Seite");
  EXPECT_EQ(manual.pages[2][2], std::string(70, ' ') + "Seite    3");
  // The title is centred in the 75 columns behind the margin: 75 - 20 = 55 blanks, with the odd
  // one on the left.
  EXPECT_EQ(manual.pages[2][3], "     " + std::string(28, ' ') + "Stichwortverzeichnis" + std::string(27, ' '));
  // The keyword ends at the comma in the source. Ten blanks, 7 letters, 62 dots and the page
  // number make 80 columns.
  EXPECT_EQ(manual.pages[2][4], std::string(10, ' ') + "Termine" + std::string(62, '.') + "2");
  EXPECT_EQ(manual.pages[3][3], "     " + std::string(35, ' ') + "Inhalt" + std::string(34, ' '));
  EXPECT_EQ(manual.pages[3][4], std::string(10, ' ') + "Erste Seite" + std::string(58, '.') + "1");
  EXPECT_EQ(manual.pages[3][5], std::string(10, ' ') + "Zweite Seite" + std::string(57, '.') + "2");
  EXPECT_NE(manual.text.back(), '\f');  // the last page ends without a form feed
}

TEST(ManualFormatter, KeywordLineWithDotsAndItsPages) {
  std::string source;
  for (int page = 1; page <= 12; ++page) {
    source += page == 3 || page == 7 || page == 12 ? "{$S}Termin\n" : "x\n";
    if (page < 12) source += "{$F}\n";
  }
  const Manual manual = Format(source);
  ASSERT_TRUE(manual.result.ok);
  const std::vector<std::string>& index = manual.pages[12];
  ASSERT_GE(index.size(), 5u);
  // The dots take what is left of the 75 columns: 5 go to the indent, 6 to the word and 8 to the
  // page list, so 56 remain.
  const std::string line = std::string(5, ' ') + "Termin" + std::string(75 - 5 - 6 - 8, '.') + "3, 7, 12";
  ASSERT_EQ(line.size(), 75u);
  EXPECT_EQ(index[4], std::string(5, ' ') + line);
}

TEST(ManualFormatter, PagesHoldTheirShareOfLinesAndPageBreaksNeverMakeEmptyPages) {
  FormatSettings small;
  small.page_lines = 10;
  small.margin_top = 1;
  small.margin_bottom = 1;
  small.line_width = 20;
  small.margin_left = 2;
  std::string source = "{$F}\n\n";  // a page break and an empty line at the head of page 1: nothing
  for (int i = 1; i <= 8; ++i) source += "Zeile " + std::to_string(i) + "\n";
  source += "{$F}{$F}\nNeu";
  const Manual manual = Format(source, small);
  ASSERT_TRUE(manual.result.ok);
  ASSERT_EQ(manual.pages.size(), 5u);
  // One top line, the heading, then lines 3 to 8 of the counter: six text lines.
  EXPECT_EQ(manual.pages[0].size(), 8u);
  EXPECT_EQ(manual.pages[0][1], std::string(10, ' ') + "Seite   1");
  EXPECT_EQ(manual.pages[0][2], "  Zeile 1");
  EXPECT_EQ(manual.pages[0][7], "  Zeile 6");
  EXPECT_EQ(manual.pages[1][2], "  Zeile 7");
  EXPECT_EQ(manual.pages[2][2], "  Neu");
}

TEST(ManualFormatter, RegionsLinksAndOverlongWords) {
  FormatSettings plain;
  plain.hyphenation = false;
  plain.justification = false;
  // The width includes the left margin: 25 - 5 leaves 20 characters, exactly the length of "Text
  // nur im Handbuch".
  plain.line_width = 25;
  const Manual manual = Format(
      "Text {$Anur im Handbuch}{$Bnur in der Hilfe}\n{$VNeuer Termin=NEU}, siehe oben\n"
      "Davor\nDonaudampfschifffahrtsgesellschaft",
      plain);
  ASSERT_TRUE(manual.result.ok);
  // The last word is wider than a line. It first ends the line it would start on, still empty,
  // which gives the line holding just the margin, and then runs over the width.
  const std::vector<std::string> expected = {"     Text nur im Handbuch",
                                             "     Neuer Termin, siehe",
                                             "     oben",
                                             "     Davor",
                                             "     ",
                                             "     Donaudampfschifffahrtsgesellschaft"};
  EXPECT_EQ(std::vector<std::string>(manual.pages[0].begin() + 3, manual.pages[0].end()), expected);
}

TEST(ManualFormatter, ErrorsStopWithTheirMessages) {
  std::string many_pages;
  for (int i = 0; i < 21; ++i) many_pages += "{$S}Wort\n{$F}\n";
  FormatSettings no_width;
  // Leaves no column for text, as the default line of 80 characters counts the margin too.
  no_width.margin_left = 80;
  struct Case {
    std::string source;
    FormatSettings settings;
    const char* message;
  };
  const Case cases[] = {
      {"Text {$x}", {}, "\x03Ungültige Anweisung {$X"},
      {many_pages, {}, "\x03Zuviele Verweise auf Stichwort Wort!"},
      {"Text", no_width, "\x03Zeichen pro Zeile: ungültiger Wert!"},
  };
  for (const Case& c : cases) {
    const Manual manual = Format(c.source, c.settings);
    EXPECT_FALSE(manual.result.ok) << c.source;
    EXPECT_EQ(cp437::ToUtf8(manual.result.message), c.message) << c.source;
  }
}

TEST(ManualFormatter, ReadAndWriteErrors) {
  BrokenBuffer buffer;
  std::istream broken(&buffer);
  help::StringOutput output;
  CompileResult result = FormatManual(broken, {}, output, nullptr);
  EXPECT_FALSE(result.ok);
  // The octal \003 is needed here: after \x03 the letters F and e would be read as further hex
  // digits.
  EXPECT_EQ(cp437::ToUtf8(result.message), "\003Fehler beim Lesen aus KORVADEX.HSD!");

  // The finished text has to be longer than the largest limit. Page 1 takes 118 bytes and each of
  // the two index pages 250, so a limit of 400 is reached in the contents.
  for (const std::size_t limit : {0, 100, 400}) {
    std::istringstream source("{$I}eins\n{$S}zwei\ndrei");
    FailingOutput failing(limit);
    result = FormatManual(source, {}, failing, nullptr);
    EXPECT_FALSE(result.ok) << limit;
    EXPECT_EQ(cp437::ToUtf8(result.message), "\003Fehler beim Schreiben in KORVADEX.DOC!") << limit;
  }
}

}  // namespace
}  // namespace quorvel
