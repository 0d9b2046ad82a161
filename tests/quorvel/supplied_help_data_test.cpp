// The help data the build supplies beside the programs: the help file compiled from the supplied
// help text must serve every help number of the definition file, and its tables must hang together.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "planner/help/help_file.h"
#include "quorvel/definition_file.h"

namespace quorvel {
namespace {

// A file that can't be opened gives an empty string, so callers need a check that fails on empty
// data.
std::string ReadSupplied(const std::string& name) {
  std::ifstream in(std::string(KORVADEX_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SuppliedHelpData, EveryHelpNumberReachesAPageAndEveryReferenceIsInTheFile) {
  std::vector<HelpDefinition> definitions;
  ASSERT_EQ(ParseDefinitionFile(ReadSupplied("KVHLP.DEF"), &definitions), DefinitionStatus::kOk);
  // Guards the loop over the definitions below, which would pass without testing anything if the
  // list were empty.
  ASSERT_GT(definitions.size(), 100u);

  const std::string bytes = ReadSupplied("KORVADEX.HLP");
  help::MemoryInput input(bytes);
  help::HelpFileReader reader(input);
  ASSERT_EQ(reader.Open(), help::ReadStatus::kOk);
  const int pages = reader.header().page_count;
  // The supplied file carries the default window rectangle.
  EXPECT_EQ(reader.header().rect, help::WindowRect{});
  // Pages count from 1, so 0 is outside the file and page_count itself is inside.
  const auto in_file = [&](int page) { return page >= 1 && page <= pages; };

  std::vector<help::HelpNumberEntry> numbers;
  ASSERT_EQ(reader.ReadHelpNumbers(&numbers), help::ReadStatus::kOk);
  // Only membership matters here: every defined number must be in the set, while a number in the
  // file without a definition is not reported.
  std::set<int> served;
  for (const help::HelpNumberEntry& entry : numbers) {
    EXPECT_TRUE(in_file(entry.page)) << entry.help_number;
    served.insert(entry.help_number);
  }
  for (const HelpDefinition& definition : definitions) {
    EXPECT_TRUE(served.count(definition.help_number)) << definition.name << " has no page";
  }

  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  ASSERT_EQ(reader.ReadContents(&contents), help::ReadStatus::kOk);
  ASSERT_EQ(reader.ReadKeywords(&keywords), help::ReadStatus::kOk);
  EXPECT_GT(contents.size(), 30u);
  for (const help::ContentsEntry& entry : contents) EXPECT_TRUE(in_file(entry.page)) << entry.title;
  // Equal neighbours pass; only a keyword that sorts before its predecessor fails. The order is
  // that of KeywordLess, not of plain string comparison.
  EXPECT_TRUE(std::is_sorted(keywords.begin(), keywords.end(),
                             [](const auto& a, const auto& b) { return help::KeywordLess(a.keyword, b.keyword); }));
  for (const help::KeywordEntry& entry : keywords) {
    EXPECT_TRUE(std::all_of(entry.pages.begin(), entry.pages.end(), in_file)) << entry.keyword;
  }
  for (int page = 1; page <= pages; ++page) {
    help::HelpPage read;
    ASSERT_EQ(reader.ReadPage(page, &read), help::ReadStatus::kOk);
    // Only the first LinkCount entries of `links` are looked at.
    for (int k = 0; k < help::LinkCount(read.record); ++k) {
      EXPECT_TRUE(in_file(read.record.links[k].target_page)) << "page " << page;
    }
  }
}

TEST(SuppliedHelpData, HintsAreWholeRecordsOfAtMost80Characters) {
  const std::string hints = ReadSupplied("KORVADEX.HLQ");
  ASSERT_FALSE(hints.empty());
  // A record is a length byte followed by room for 80 characters, so 420 records make 34020 bytes.
  ASSERT_EQ(hints.size() % 81, 0u);
  // Counted back from 1419, 420 records begin with number 1000.
  EXPECT_EQ(hints.size() / 81, 420u);  // up to the help window, 1419
  // Without the cast a length of 200 would be negative where char is signed, and would pass.
  for (std::size_t at = 0; at < hints.size(); at += 81) EXPECT_LE(static_cast<unsigned char>(hints[at]), 80) << at / 81;
}

TEST(SuppliedHelpData, ManualEndsWithItsIndexes) {
  const std::string manual = ReadSupplied("KORVADEX.DOC");
  EXPECT_NE(manual.find("Stichwortverzeichnis"), std::string::npos);
  EXPECT_NE(manual.rfind("Inhalt"), std::string::npos);
  // The last page closes with a line end and not with a form feed.
  EXPECT_EQ(manual.substr(manual.size() - 2), "\r\n");
}

}  // namespace
}  // namespace quorvel
