#include "planner/help/help_library.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace help {
namespace {

TEST(HelpLibrary, AHintRecordBeyondTheFileEndsTheHintsForTheRun) {
  TempDir dir;
  std::string hints(HelpLibrary::kHintRecordSize * 3, '\0');
  // Help number 1000 + n uses record n: a length byte, then the text. Record 2 thus holds the hint
  // for 1002.
  hints[HelpLibrary::kHintRecordSize * 2] = 4;
  hints.replace(HelpLibrary::kHintRecordSize * 2 + 1, 4, "Neu!");
  HelpLibrary library;
  library.OpenHints(dir.Write("KORVADEX.HLQ", hints));
  EXPECT_EQ(library.HintFor(1002), "Neu!");
  EXPECT_EQ(library.HintFor(2), "");     // up to 1000 no hints
  EXPECT_EQ(library.HintFor(1001), "");  // an empty record
  EXPECT_EQ(library.HintFor(1007), "");  // beyond the end
  EXPECT_EQ(library.HintFor(1002), "");  // and from now on none
}

TEST(HelpLibrary, OpensTheFirstHelpFileAlongTheDirectoriesAndMapsHelpNumbers) {
  TempDir empty;
  TempDir dir;
  StringOutput output;
  HelpFileWriter writer(output, WindowRect{});
  ASSERT_TRUE(writer.Begin());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(writer.WritePage(HelpPage{{}, std::vector<std::string>(13)}));
  ASSERT_TRUE(writer.Finish({}, {}, {{1401, 2}}));
  dir.Write("KORVADEX.HLP", output.bytes());
  HelpLibrary library;
  EXPECT_FALSE(library.Open({empty.path()}));
  ASSERT_TRUE(library.Open({empty.path(), dir.path()}));
  EXPECT_EQ(library.PageOf(1401), 2);
  // A number missing from the table leads to page 1.
  EXPECT_EQ(library.PageOf(1402), 1);
  dir.Write("KORVADEX.HLP", "kein Hilfetext");
  EXPECT_FALSE(library.Open({dir.path()}));
}

}  // namespace
}  // namespace help

namespace {

// The keyword dialog's order: upper case (code page 437 umlauts too), the first 30 characters,
// character codes; equal keys keep the file's order.
TEST(SortKeywords, ByTheirFirstThirtyCharactersInUpperCase) {
  const std::string long_a = std::string(30, 'A') + "z";
  const std::string long_b = std::string(30, 'a') + "b";
  std::vector<help::KeywordEntry> entries = {
      {"zeta", {1}}, {"Alpha", {2}}, {"\x84rger", {3}},  // ärger: Ä sorts after Z by its code
      {"beta", {4}}, {"Beta", {5}},  {long_a, {6}},     {long_b, {7}}, {"1. Jahr", {8}}};
  help::SortKeywords(&entries);
  std::vector<int> order;
  for (const help::KeywordEntry& entry : entries) order.push_back(entry.pages.front());
  EXPECT_EQ(order, (std::vector<int>{8, 6, 7, 2, 4, 5, 1, 3}));
}

}  // namespace
