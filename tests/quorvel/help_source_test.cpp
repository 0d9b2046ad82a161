/*
 * Runs small help sources through the source reader and compares what comes out for the help file
 * and for the manual. Events feeds a SourceReader whose callbacks land in a Recorder, which
 * appends them to one string, so a single comparison covers content, order and line ends. The last
 * two tests call the name parsers directly.
 */
#include "quorvel/help_source.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/cp437.h"

namespace quorvel {
namespace {

// Writes every event as text: words in brackets ("/" behind the last word of a line), directives
// as {F:argument}, links as <text=name>.
class Recorder final : public SourceHandler {
 public:
  bool Word(std::string_view word, bool end_of_line) override {
    events += "[" + std::string(word) + "]" + (end_of_line ? "/" : "");
    return true;
  }
  bool Directive(char letter, std::string_view argument) override {
    events += "{" + std::string(1, letter) + ":" + std::string(argument) + "}";
    return true;
  }
  bool Link(std::string_view text, std::string_view name) override {
    events += "<" + std::string(text) + "=" + std::string(name) + ">";
    return true;
  }
  std::string events;
};

// An empty *error stands for success, so a message from an earlier call does not survive. Only the
// message is converted from code page 437; events come back as they are.
std::string Events(const std::string& source, OutputKind kind, std::string* error = nullptr) {
  std::istringstream in(source);
  Recorder recorder;
  SourceReader reader(in, kind, recorder);
  const bool ok = reader.Read();
  if (error != nullptr) *error = ok ? std::string() : cp437::ToUtf8(reader.error());
  return recorder.events;
}

// In the last case the help skips from {$A to the brace behind b, which leaves " c} d}" with two
// literal braces. The manual reads the A region, skips the nested B region and takes the brace
// behind c as the end of A, so only the brace behind d stays text.
TEST(SourceReader, WordsBracesCommentsAndRegions) {
  struct Case {
    const char* source;
    const char* help;
    // A directive that gives no event here does not split the word around it: ab{$u}cd arrives as
    // abcd. The text of a link comes as a plain word, leading blanks included.
    const char* manual;
  };
  // clang-format off
  const Case cases[] = {
      {"zwei Worte", "[zwei ][Worte]/", "[zwei ][Worte]/"},
      {"a\r\nb\n\nc", "[a]/[b]/[]/[c]/", "[a]/[b]/[]/[c]/"},
      {"a\rb\032danach", "[a]/[b]/", "[a]/[b]/"},
      {"{{$G X}", "[{$G ][X}]/", "[{$G ][X}]/"},  // a literal brace, not a directive
      {"a {Kommentar\nüber Zeilen} b", "[a ][ ][b]/", "[a ][ ][b]/"},
      {"a{}b}c", "[ac]/", "[ac]/"},  // "{}" opens a comment up to the following "}"
      {"a{$ kein}b", "[ab]/", "[ab]/"},  // "{$" without a letter is a comment too
      {"{$Anur im Handbuch} Text}", "[ ][Text}]/", "[nur ][im ][Handbuch ][Text}]/"},
      {"{$Bnur Hilfe}!", "[nur ][Hilfe!]/", "[!]/"},
      {"ab{$F}cd", "[ab]{F:}[cd]/", "[ab]{F:}[cd]/"},
      {"ab{$u}cd", "[ab]{U:}[cd]/", "[abcd]/"},
      {"{$g Name, OTHER}x", "{G: Name, OTHER}[x]/", "[x]/"},
      {"{$H}{$S}{$I}{$M Erste Seite}", "{H:}{S:}{I:}{M: Erste Seite}[]/", "{S:}{I:}[]/"},
      {"(siehe {$V  Neuer Termin=neu}), und", "[(siehe ]<Neuer Termin=NEU>[Neuer Termin), ][und]/",
       "[(siehe ][  Neuer Termin][), ][und]/"},
      // Skipping a region ends at its first "}"; reading one counts the nested directives.
      {"{$Aa {$Bb} c} d}", "[ ][c} ][d}]/", "[a ][ ][c ][d}]/"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Events(c.source, OutputKind::kHelp), c.help) << c.source;
    EXPECT_EQ(Events(c.source, OutputKind::kManual), c.manual) << c.source;
  }
}

// The words before the bad directive are still delivered. Only the manual's message names the
// letter, in upper case even for {$q}.
TEST(SourceReader, UnknownDirectiveStopsWithTheMessageOfEachOutput) {
  std::string error;
  EXPECT_EQ(Events("vorher {$x} nachher", OutputKind::kHelp, &error), "[vorher ]");
  EXPECT_EQ(error, "\x03Ungültige Anweisung!");
  Events("{$Q}", OutputKind::kManual, &error);
  EXPECT_EQ(error, "\x03Ungültige Anweisung {$Q");
  Events("{$q}", OutputKind::kManual, &error);
  EXPECT_EQ(error, "\x03Ungültige Anweisung {$Q");
}

TEST(SourceReader, OverlongWordsArriveInPiecesOf255) {
  const std::string events = Events(std::string(600, 'x'), OutputKind::kHelp);
  EXPECT_EQ(events, "[" + std::string(255, 'x') + "][" + std::string(255, 'x') + "][" + std::string(90, 'x') + "]/");
}

TEST(HelpNames, NamesRangesAndSingleDots) {
  std::vector<HelpNameRange> ranges;
  std::string bad;
  ASSERT_TRUE(ParseHelpNames(" a..b, c ,d", &ranges, &bad));
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_TRUE(ranges[0].is_range);
  EXPECT_EQ(ranges[0].first, "a");
  EXPECT_EQ(ranges[0].last, "b");
  EXPECT_EQ(ranges[1].first, "c");
  EXPECT_FALSE(ranges[1].is_range);
  EXPECT_EQ(ranges[2].first, "d");
  // A blank separates names too, so x is accepted first and the error names a, the name in front
  // of the single dot.
  EXPECT_FALSE(ParseHelpNames("x a.b", &ranges, &bad));
  EXPECT_EQ(bad, "a");
  EXPECT_FALSE(ParseHelpNames("a.", &ranges, &bad));
}

TEST(MarkName, BlanksGoCaseFoldsAndThirtyCharactersStay) {
  EXPECT_EQ(MarkName(" Erste Seite"), "ERSTESEITE");
  // The blank goes before the cut at 30, so 20 + 10 letters remain; if it counted, only nine B
  // would be left.
  EXPECT_EQ(MarkName(std::string(20, 'a') + " " + std::string(20, 'b')), std::string(20, 'A') + std::string(10, 'B'));
}

}  // namespace
}  // namespace quorvel
