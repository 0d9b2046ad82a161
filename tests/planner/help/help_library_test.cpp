/*
 * Checks the library that finds the help file along a list of directories, maps help numbers to
 * pages and reads the hints from fixed-size records. A failed hint read changes all later answers,
 * so the order of the HintFor calls matters.
 */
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
