// The supplied help covers the planner's screens: every help number of a menu item and every help
// context the screens declare (planner/commands/commands.h, namespace hc) has its own page in the
// help file the build compiles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "planner/app/ui/planner_menus.h"
#include "planner/help/help_file.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<int> HelpNumbersWithPages() {
  const std::string bytes = ReadFile(std::string(KORVADEX_DATA_DIR) + "/KORVADEX.HLP");
  help::MemoryInput input(bytes);
  help::HelpFileReader reader(input);
  std::vector<help::HelpNumberEntry> entries;
  EXPECT_EQ(reader.Open(), help::ReadStatus::kOk);
  EXPECT_EQ(reader.ReadHelpNumbers(&entries), help::ReadStatus::kOk);
  std::set<int> numbers;
  for (const help::HelpNumberEntry& entry : entries) numbers.insert(entry.help_number);
  return numbers;
}

void CollectMenu(const tui::Menu& menu, std::map<int, std::string>* numbers) {
  for (const tui::MenuItem& item : menu.items) {
    if (item.IsSeparator()) continue;
    (*numbers)[item.help_context] = "menu item " + item.name;
    if (item.submenu) CollectMenu(*item.submenu, numbers);
  }
}

// The help contexts declared in namespace hc of the command header.
std::map<int, std::string> DeclaredHelpContexts() {
  const std::string header = ReadFile(std::string(KORVADEX_SOURCE_DIR) + "/planner/commands/commands.h");
  const std::size_t begin = header.find("namespace hc {");
  const std::string body = header.substr(begin, header.find("}  // namespace hc") - begin);
  std::map<int, std::string> numbers;
  const std::regex constant(R"(constexpr std::uint16_t (k\w+) = (\d+);)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), constant); it != std::sregex_iterator(); ++it) {
    numbers[std::stoi((*it)[2])] = "hc::" + (*it)[1].str();
  }
  return numbers;
}

TEST(SuppliedHelp, EveryMenuItemAndEveryDeclaredHelpContextHasAPage) {
  const std::set<int> with_pages = HelpNumbersWithPages();
  ASSERT_FALSE(with_pages.empty());
  std::map<int, std::string> used = DeclaredHelpContexts();
  ASSERT_GT(used.size(), 20u);
  CollectMenu(PlannerMenu(), &used);
  for (const auto& [number, name] : used)
    EXPECT_TRUE(with_pages.count(number)) << number << " (" << name << ") has no page";
}

// A keyword is a word of the text: no bracket or punctuation of the sentence around it.
TEST(SuppliedHelp, KeywordsCarryNoPunctuationOfTheirSentence) {
  const std::string bytes = ReadFile(std::string(KORVADEX_DATA_DIR) + "/KORVADEX.HLP");
  help::MemoryInput input(bytes);
  help::HelpFileReader reader(input);
  std::vector<help::KeywordEntry> keywords;
  ASSERT_EQ(reader.Open(), help::ReadStatus::kOk);
  ASSERT_EQ(reader.ReadKeywords(&keywords), help::ReadStatus::kOk);
  ASSERT_FALSE(keywords.empty());
  const std::string punctuation = "()[]{},;:.!?\"";
  for (const help::KeywordEntry& entry : keywords) {
    ASSERT_FALSE(entry.keyword.empty());
    EXPECT_EQ(punctuation.find(entry.keyword.front()), std::string::npos) << entry.keyword;
    EXPECT_EQ(punctuation.find(entry.keyword.back()), std::string::npos) << entry.keyword;
  }
}

}  // namespace
