/*
 * Checks that the collections report a bad index through the prompter and carry on, and that the
 * sorted one keeps equal items in order of arrival.
 */
#include "common/checked_collection.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_prompter.h"

namespace {

// Compares lengths only, so "bb" and "dd" count as equal.
struct ByLength {
  bool operator()(const std::string& a, const std::string& b) const { return a.size() < b.size(); }
};

std::vector<std::string> Items(const CheckedCollection<std::string>& collection) {
  std::vector<std::string> items;
  for (const auto& item : collection) items.push_back(*item);
  return items;
}

}  // namespace

TEST(CheckedCollection, IndexErrorsReportListenfehlerAndGoOn) {
  ScriptedPrompter prompter;
  InsertionOrderList list;
  list.Insert(std::make_unique<std::string>("b"));
  list.Insert(std::make_unique<std::string>("a"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "a"}));

  // With two items the valid indexes are 0 and 1. Each of these four calls fails and shows one
  // message, hence the count of 4.
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.AtRemove(5), nullptr);
  EXPECT_FALSE(list.AtInsert(3, std::make_unique<std::string>("x")));
  EXPECT_EQ(prompter.shown().size(), 4u);
  EXPECT_EQ(prompter.LastUtf8(), "\x03Listenfehler!");
  EXPECT_EQ(prompter.shown().back().flags, kMfError | kMfOkButton);

  // Inserting at the index just past the end is allowed; 3 above was one too far.
  EXPECT_TRUE(list.AtInsert(2, std::make_unique<std::string>("c")));
  EXPECT_TRUE(list.AtFree(0));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(prompter.shown().size(), 4u);
}

TEST(CheckedSortedCollection, KeepsOrderAndEqualItemsInArrivalOrder) {
  CheckedSortedCollection<std::string, ByLength> sorted;
  for (const char* text : {"ccc", "a", "bb", "x", "dd", "y"}) sorted.Insert(std::make_unique<std::string>(text));
  EXPECT_EQ(Items(sorted), (std::vector<std::string>{"a", "x", "y", "bb", "dd", "ccc"}));
  bool found = false;
  // The first of the equal items is found: "bb" at index 3. Length 4 exceeds them all, which gives
  // the end position, 6.
  EXPECT_EQ(sorted.Search("zz", &found), 3);
  EXPECT_TRUE(found);
  EXPECT_EQ(sorted.Search("zzzz", &found), 6);
  EXPECT_FALSE(found);
}
