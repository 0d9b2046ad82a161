/*
 * Runs argument lists through the two parsers of command_line.h and compares what they return.
 * CheckCases serves both, because they share a signature and differ in how they go on after the
 * first word: ParseCommandLine stops looking for options there, ParseCommandArguments continues.
 * The other tests cover looking up a found option and the fixed output texts.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The fields are the long name, the short letter and whether a value follows; "daten" has 0 for no
// short letter.
constexpr cli::KnownOption kKnown[] = {{"daten", 0, true}, {"help", 'h', false}, {"version", 'V', false}};

struct Case {
  std::vector<std::string> arguments;
  std::string options;  // "name=value;" for each option found
  std::vector<std::string> words;
  std::string error;
};

// Repeated options stay in order of appearance, and a switch has an empty value: "-h" gives
// "help=;".
std::string OptionsText(const cli::CommandLine& line) {
  std::string text;
  for (const auto& [name, value] : line.options) text += name + "=" + value + ";";
  return text;
}

// Reads each case's arguments with `parse` and checks what it found.
template <std::size_t N>
void CheckCases(const Case (&cases)[N],
                cli::CommandLine (*parse)(const std::vector<std::string>&, std::span<const cli::KnownOption>)) {
  for (const Case& c : cases) {
    const cli::CommandLine line = parse(c.arguments, std::span<const cli::KnownOption>(kKnown));
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.error, c.error) << shown;
    // For a refused line just the error is compared, not what was read up to it.
    if (!c.error.empty()) continue;
    EXPECT_EQ(OptionsText(line), c.options) << shown;
    EXPECT_EQ(line.words, c.words) << shown;
  }
}

// A lone "-" is itself a word and stays, while "--" is dropped after ending the options. Short
// letters cannot be joined: "-hV" is refused as a whole.
TEST(CommandLine, ReadsOptionsBeforeTheFirstWord) {
  const Case kCases[] = {
      {{}, "", {}, ""},
      {{"--help"}, "help=;", {}, ""},
      {{"-h", "-V"}, "help=;version=;", {}, ""},
      {{"--daten", "/x"}, "daten=/x;", {}, ""},
      {{"--daten=/y", "--daten", "z"}, "daten=/y;daten=z;", {}, ""},
      {{"--daten="}, "daten=;", {}, ""},
      // The first word ends the options: a command word keeps its own.
      {{"termine", "--bereich", "Raum"}, "", {"termine", "--bereich", "Raum"}, ""},
      {{"--daten", "d", "suchen", "-x"}, "daten=d;", {"suchen", "-x"}, ""},
      {{"--", "--help"}, "", {"--help"}, ""},
      {{"-", "--help"}, "", {"-", "--help"}, ""},
      {{"ntf"}, "", {"ntf"}, ""},
      // Wrong lines.
      {{"--hilfe"}, "", {}, "unbekannte Option „--hilfe“"},
      {{"--hilfe=1"}, "", {}, "unbekannte Option „--hilfe“"},
      {{"-x"}, "", {}, "unbekannte Option „-x“"},
      {{"-hV"}, "", {}, "unbekannte Option „-hV“"},
      {{"--daten"}, "", {}, "die Option „--daten“ braucht einen Wert"},
      {{"--help=ja"}, "", {}, "die Option „--help“ nimmt keinen Wert"},
  };
  CheckCases(kCases, cli::ParseCommandLine);
}

// Options are found between the words, but "-3" counts as a word, not as an unknown option, and
// after "--" even "-h" is one.
TEST(CommandLine, ACommandsArgumentsTakeOptionsAnywhere) {
  const Case kCases[] = {
      {{"16.12.", "--daten", "d", "17.12."}, "daten=d;", {"16.12.", "17.12."}, ""},
      {{"--help", "Raum 1"}, "help=;", {"Raum 1"}, ""},
      {{"-3", "-", "--", "--help", "-h"}, "", {"-3", "-", "--help", "-h"}, ""},
      {{"+3", "-h"}, "help=;", {"+3"}, ""},
      {{"Raum", "-x"}, "", {}, "unbekannte Option „-x“"},
      {{"Raum", "--daten"}, "", {}, "die Option „--daten“ braucht einen Wert"},
  };
  CheckCases(kCases, cli::ParseCommandArguments);
}

TEST(CommandLine, TheLastValueOfAnOptionCounts) {
  const cli::CommandLine line = cli::ParseCommandLine({"--daten", "a", "--daten", "b"}, kKnown);
  EXPECT_TRUE(line.Has("daten"));
  EXPECT_EQ(line.Value("daten"), "b");
  EXPECT_FALSE(line.Has("help"));
  // An option that was not given has no value at all, which differs from the empty value of a
  // switch.
  EXPECT_EQ(line.Value("help"), std::nullopt);
}

TEST(CommandLine, UsageAndVersionTexts) {
  std::ostringstream usage;
  cli::WriteUsageError(usage, "korvadex", "unbekannte Option „-x“", "Aufruf: korvadex");
  EXPECT_EQ(usage.str(), "korvadex: unbekannte Option „-x“\nAufruf: korvadex\n„korvadex --help“ zeigt mehr.\n");
  std::ostringstream version;
  cli::WriteVersion(version, "quorvel");
  EXPECT_EQ(version.str(), "quorvel (Korvadex) 1.0\n");
}

}  // namespace
