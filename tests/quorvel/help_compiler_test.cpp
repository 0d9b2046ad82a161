/*
 * Compiles small help sources in memory and reads the resulting file back through the help file
 * reader, so compiler and reader are checked against each other. Compile does this round trip and
 * gathers pages, contents, keywords and help numbers for the tests to compare. Sources are written
 * in UTF-8 and turned into code page 437 before the compiler sees them; texts are turned back
 * where they are compared with umlauts. The error tests look at the result's message instead, with
 * streams and outputs that fail on purpose.
 */
#include "quorvel/help_compiler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/cp437.h"
#include "common/prompter.h"
#include "common/text_literal.h"
#include "tests/quorvel/broken_io.h"

using namespace text_literals;

namespace quorvel {
namespace {

// Names are in upper case because sources are matched without regard to case. FIRST to LAST spans
// four numbers, of which 1101 and 1102 have no name, so a range has something to fill in.
const std::vector<HelpDefinition> kDefinitions = {
    {"DESKTOP", 1401}, {"CMD_NEW_APPOINTMENT", 1021}, {"FIRST", 1100}, {"LAST", 1103}, {"ÜBERSICHT"_cp.str(), 1405}};

// A 10 x 3 page makes breaks happen early.
const help::WindowRect kSmall{0, 0, 14, 5};

// After a failed compilation only `result` and `bytes` are filled; the other members stay as they
// were built.
struct Compiled {
  CompileResult result;
  help::HelpHeader header;
  std::vector<help::HelpPage> pages;
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  std::vector<help::HelpNumberEntry> numbers;
  std::string bytes;

  // Page and line count from 1, as in the file's own entries; a number out of range throws from
  // at().
  std::string Row(int page, int line) const { return cp437::ToUtf8(pages.at(page - 1).lines.at(line - 1)); }
};

Compiled Compile(const std::string& source_utf8, const help::WindowRect& rect = kSmall) {
  Compiled compiled;
  std::istringstream source(cp437::FromUtf8(source_utf8));
  help::StringOutput output;
  compiled.result = CompileHelp(source, kDefinitions, rect, output, nullptr);
  compiled.bytes = output.bytes();
  if (!compiled.result.ok) return compiled;
  help::MemoryInput input(compiled.bytes);
  help::HelpFileReader reader(input);
  EXPECT_EQ(reader.Open(), help::ReadStatus::kOk);
  compiled.header = reader.header();
  // Pages are numbered from 1, and page n lands at index n - 1 of `pages`.
  for (int page = 1; page <= compiled.header.page_count; ++page) {
    help::HelpPage read;
    EXPECT_EQ(reader.ReadPage(page, &read), help::ReadStatus::kOk);
    compiled.pages.push_back(read);
  }
  reader.ReadContents(&compiled.contents);
  reader.ReadKeywords(&compiled.keywords);
  reader.ReadHelpNumbers(&compiled.numbers);
  return compiled;
}

TEST(HelpCompiler, PageBreaks) {
  struct Case {
    const char* name;
    const char* source;
    int pages;
    std::vector<std::string> first_page;
  };
  // Pages have three rows of ten columns. Three full rows already open the next page, hence two
  // pages for "eins", "zwei", "drei". A {$F} on a page that is still empty breaks nothing, so its
  // four-line case also has two. In the long paragraph the blanks are widened until a row fills:
  // "Das" and "Fen-" take seven columns, so three blanks go between them.
  const Case cases[] = {
      {"one page", "Hallo Welt", 1, {"Hallo Welt", "", ""}},
      {"ends at a page boundary", "eins\nzwei\ndrei", 2, {"eins", "zwei", "drei"}},
      {"empty lines at the head vanish", "\n\neins\n\nzwei", 2, {"eins", "", "zwei"}},
      {"{$F} on a first line", "{$F}eins{$F}\n{$F}\nzwei", 2, {"eins", "", ""}},
      {"{$U} breaks too", "eins\n{$U}zwei", 2, {"eins", "", ""}},
      {"a long paragraph", "Das Fenster ist zu und bleibt zu", 2, {"Das   Fen-", "ster   ist", "zu     und"}},
  };
  for (const Case& c : cases) {
    const Compiled compiled = Compile(c.source);
    // Stops the test at a failure, since there would be no pages for the checks below to index.
    ASSERT_TRUE(compiled.result.ok) << c.name << ": " << cp437::ToUtf8(compiled.result.message);
    EXPECT_EQ(compiled.header.page_count, c.pages) << c.name;
    for (int line = 1; line <= 3; ++line) EXPECT_EQ(compiled.Row(1, line), c.first_page[line - 1]) << c.name;
    for (int page = 1; page <= c.pages; ++page) EXPECT_EQ(compiled.pages[page - 1].record.page_number, page);
  }
}

TEST(HelpCompiler, DefaultRectangleGivesPagesOf1012Bytes) {
  const Compiled compiled = Compile("{$I}Inhalt\nText", help::WindowRect{});
  ASSERT_TRUE(compiled.result.ok);
  EXPECT_EQ(compiled.header.width, 66);
  EXPECT_EQ(compiled.header.height, 13);
  // The contents follow straight after the single page, so the offset also fixes the size of a
  // page on disk.
  EXPECT_EQ(compiled.header.contents_offset, 294 + 1012);
  EXPECT_EQ(compiled.bytes.size(), 294u + 1012 + 83);
}

TEST(HelpCompiler, LinksReachTheMarksPageAlsoWhenPushedOntoTheNextPage) {
  // The link text does not fit behind "aaaaaa" on the third row, so it starts page 2; the row
  // it leaves keeps its trailing blank.
  const Compiled compiled =
      Compile("{$M anfang}eins\nzwei\naaaaaa {$V Ziel=ende}!\n{$F}{$M Ende}Das Ende\nvorher {$V zurück=ANFANG}");
  ASSERT_TRUE(compiled.result.ok) << cp437::ToUtf8(compiled.result.message);
  ASSERT_EQ(compiled.header.page_count, 4);  // the last row ends page 3, so an empty page 4 follows
  EXPECT_EQ(compiled.Row(1, 3), "aaaaaa ");
  // The link moved to page 2 together with its text and must leave no entry behind here.
  EXPECT_EQ(help::LinkCount(compiled.pages[0].record), 0);
  EXPECT_EQ(compiled.Row(2, 1), "Ziel!");
  ASSERT_EQ(help::LinkCount(compiled.pages[1].record), 1);
  // An entry is line, column, length and target page. The length is 5 because the whole word
  // "Ziel!" counts, with its mark. The target is written "ende" but found as "Ende", and its page
  // is not yet known when the link is read.
  EXPECT_EQ(compiled.pages[1].record.links[0], (help::LinkEntry{1, 1, 5, 3}));  // forward to page 3
  EXPECT_EQ(compiled.Row(3, 2), "vorher ");
  ASSERT_EQ(help::LinkCount(compiled.pages[2].record), 1);
  // "vorher zurück" would need 13 columns, so the link text goes to row 3 of the page.
  EXPECT_EQ(compiled.pages[2].record.links[0], (help::LinkEntry{3, 1, 6, 1}));  // back to page 1
}

TEST(HelpCompiler, HighlightsFollowTheBlanksThatJustificationInserts) {
  // "ab {$H}cd ef" breaks before "gh": the row is justified to 10 and the highlight moves right.
  const Compiled compiled = Compile("ab {$H}cd {$H}ef ghijklmno\n{$H}Ende");
  ASSERT_TRUE(compiled.result.ok);
  EXPECT_EQ(compiled.Row(1, 1), "ab  cd  ef");
  const auto& highlights = compiled.pages[0].record.highlights;
  // "ab cd ef" has 8 columns, and the two blanks added to reach 10 go one into each gap. So "cd"
  // moves from column 4 to 5 and "ef" from 7 to 9.
  EXPECT_EQ(highlights[0], (help::HighlightEntry{1, 5, 2}));
  EXPECT_EQ(highlights[1], (help::HighlightEntry{1, 9, 2}));
  EXPECT_EQ(compiled.Row(1, 3), "Ende");
  EXPECT_EQ(highlights[2], (help::HighlightEntry{3, 1, 4}));  // the last word of a line: the whole word
}

TEST(HelpCompiler, ContentsHeadingsKeywordsAndHelpNumbers) {
  const Compiled compiled = Compile(
      "{$I}Titel\n{$G desktop, First..LAST}{$S}Termine, mehr\n{$F}{$I}Zweiter\n{$g übersicht}{$S}termine\n"
      "{$S}!!\n{$S}Abteilung.");
  ASSERT_TRUE(compiled.result.ok) << cp437::ToUtf8(compiled.result.message);
  ASSERT_EQ(compiled.contents.size(), 2u);
  EXPECT_EQ(compiled.contents[0], (help::ContentsEntry{"Titel", 1}));
  EXPECT_EQ(compiled.contents[1], (help::ContentsEntry{"Zweiter", 2}));
  // A page has room for four headings; places not used are 0.
  EXPECT_EQ(compiled.pages[0].record.headings, (std::array<std::uint8_t, 4>{1, 0, 0, 0}));
  ASSERT_EQ(compiled.keywords.size(), 2u);
  // "{$S}!!" fills the third row of page 2, so this keyword falls on page 3. Punctuation is
  // dropped from keywords, and "!!" leaves nothing to enter. The entries come sorted, not in
  // source order.
  EXPECT_EQ(compiled.keywords[0], (help::KeywordEntry{"Abteilung", {3}}));
  EXPECT_EQ(compiled.keywords[1], (help::KeywordEntry{"Termine", {1, 2}}));  // merged, spelled as first written
  // The range gives each number from 1100 to 1103 its own entry, and the list is sorted by number
  // although DESKTOP comes first in the source.
  const std::vector<help::HelpNumberEntry> numbers = {{1100, 1}, {1101, 1}, {1102, 1}, {1103, 1}, {1401, 1}, {1405, 2}};
  EXPECT_EQ(compiled.numbers, numbers);
}

TEST(HelpCompiler, EveryErrorStopsWithItsMessage) {
  std::string many_highlights, many_links, many_headings, many_pages = "{$M z}";
  for (int i = 0; i < 21; ++i) many_highlights += "{$H}a ";
  for (int i = 0; i < 16; ++i) many_links += "{$V x=z}\n";
  // Each piece is 7 characters long, so the first 4 * 7 characters used below are exactly four
  // headings.
  for (int i = 0; i < 5; ++i) many_headings += "{$I}K" + std::to_string(i) + "\n";
  // Each round ends its page, so one keyword collects 21 different pages.
  for (int i = 0; i < 21; ++i) many_pages += "{$S}Wort{$F}\n";
  struct Case {
    std::string source;
    const char* message;
    bool centred;
  };
  // The case with headings A and B shows that the count starts anew on each page: carried over,
  // the fifth heading would be K2, not K4.
  const Case cases[] = {
      {"{$X}", "Ungültige Anweisung!", true},
      {"{$G NIX}", "Ungültige Hilfebezeichnung ({$G NIX}", true},
      {"{$G desktop.last}", "Ungültige Hilfebezeichnung ({$G desktop}", true},
      {"{$G LAST..FIRST}", "Ungültige Hilfebezeichnung ({$G FIRST}", true},  // backwards: never ends
      {"{$V hier=erste seite}{$M Erste Seite}", "Ungültiger Verweis {$V hier=ERSTE SEITE}!", true},
      {"{$M a}x\n{$M A}", "Doppelte Markierung!", true},
      {"{$G DESKTOP}\n{$G desktop}", "Hilfenummer doppelt vergeben!", false},
      {"{$G FIRST..LAST}{$G LAST}", "Hilfenummer doppelt vergeben!", false},
      {many_headings.substr(0, 4 * 7) + "\n\n", "", true},  // four headings on a page are fine
      {"x\n{$I}A\n{$I}B\n{$F}" + many_headings, "Zu viele Überschriften! (K4)", true},
      {many_highlights, "Zu viele Hervorhebungen (a )", true},
      {"{$M z}" + many_links, "Zuviele Verweise {$V x=Z}!", true},
      {many_pages, "Zuviele Verweise auf Stichwort Wort!", true},
  };
  for (const Case& c : cases) {
    // Pages of 23 rows keep the 21 highlights or 16 links together on one page; on the small page
    // they would be spread out and reach no limit.
    const Compiled compiled = Compile(c.source, help::WindowRect{0, 0, 14, 25});
    if (*c.message == '\0') {
      EXPECT_TRUE(compiled.result.ok) << c.source;
      continue;
    }
    EXPECT_FALSE(compiled.result.ok) << c.source;
    // A leading byte 3 marks a message as centred; the two about help numbers given twice come
    // without it.
    EXPECT_EQ(cp437::ToUtf8(compiled.result.message), (c.centred ? "\x03" : "") + std::string(c.message)) << c.source;
    EXPECT_EQ(compiled.result.flags, kMfError | kMfOkButton);
  }
}

TEST(HelpCompiler, ReadAndWriteErrors) {
  BrokenBuffer buffer;
  // The buffer throws after a few characters. The read functions of std::istream catch that and
  // set badbit, so the compiler meets a failed stream.
  std::istream broken(&buffer);
  help::StringOutput output;
  CompileResult result = CompileHelp(broken, kDefinitions, kSmall, output, nullptr);
  EXPECT_FALSE(result.ok);
  // The byte 3 is written in octal because in "\x03F" the F of "Fehler" would be read as another
  // hex digit.
  EXPECT_EQ(cp437::ToUtf8(result.message), "\003Fehler beim Lesen von KORVADEX.HSD!");

  // 0 refuses the first bytes offered, while 300 and 700 let some through, so the error comes up
  // at different stages of writing. Stream and output are made anew each time, as both keep their
  // position.
  for (const std::size_t limit : {0, 300, 700}) {
    std::istringstream source("eins\n{$I}zwei\ndrei\nvier");
    FailingOutput failing(limit);
    result = CompileHelp(source, kDefinitions, kSmall, failing, nullptr);
    EXPECT_FALSE(result.ok) << limit;
    EXPECT_EQ(cp437::ToUtf8(result.message), "\003Fehler beim Schreiben in KORVADEX.HLP!") << limit;
  }
}

TEST(HelpCompiler, ProgressTexts) {
  // The page is padded to three places and the byte count to six, so the text keeps its width
  // while the numbers change. Pass 0 leaves out the part about the pass.
  EXPECT_EQ(ProgressText(1, 12, 123456), "1.Pass,  12. Seite, 123456 Bytes frei");
  EXPECT_EQ(ProgressText(0, 3, 42), "  3. Seite,     42 Bytes frei");
}

}  // namespace
}  // namespace quorvel
