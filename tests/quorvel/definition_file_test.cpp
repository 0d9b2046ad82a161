#include "quorvel/definition_file.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"

using namespace text_literals;

namespace quorvel {
namespace {

TEST(DefinitionFile, WrittenAndReadBack) {
  const std::vector<HelpDefinition> written = {
      {"desktop", 1401}, {"Übersicht"_cp.str(), 1405}, {std::string(45, 'n'), -2}};
  const std::string bytes = EncodeDefinitionFile(written);
  ASSERT_EQ(bytes.size(), 43u + 3 * 43);
  EXPECT_EQ(bytes.substr(0, 33), std::string("\x20ZE4 Hilfedefinition Version 4.0\x1A"));
  EXPECT_EQ(bytes.substr(41, 2), std::string("\x03\x00", 2));
  std::vector<HelpDefinition> read;
  ASSERT_EQ(ParseDefinitionFile(bytes, &read), DefinitionStatus::kOk);
  const std::vector<HelpDefinition> expected = {
      {"DESKTOP", 1401}, {"ÜBERSICHT"_cp.str(), 1405}, {std::string(40, 'N'), -2}};  // upper case, 40 at most
  EXPECT_EQ(read, expected);
  EXPECT_EQ(FindDefinition(read, "DESKTOP")->help_number, 1401);
  EXPECT_EQ(FindDefinition(read, "desktop"), nullptr);  // callers upper-case first
}

TEST(DefinitionFile, MagicCountAndTrailingBytes) {
  std::string bytes = EncodeDefinitionFile({{"A", 1}, {"B", 2}});
  std::vector<HelpDefinition> read;
  // The count is only a capacity hint: a wrong one changes nothing, a piece of an entry is ignored.
  std::string odd = bytes;
  odd[41] = '\x7F';
  odd += "partial";
  ASSERT_EQ(ParseDefinitionFile(odd, &read), DefinitionStatus::kOk);
  EXPECT_EQ(read.size(), 2u);
  // A name length byte beyond 40 is cut to the field.
  std::string long_name = bytes;
  long_name[43] = static_cast<char>(200);
  ASSERT_EQ(ParseDefinitionFile(long_name, &read), DefinitionStatus::kOk);
  EXPECT_EQ(read[0].name.size(), 40u);
  std::string other = bytes;
  other[4] = 'x';
  EXPECT_EQ(ParseDefinitionFile(other, &read), DefinitionStatus::kBadMagic);
  EXPECT_EQ(ParseDefinitionFile(bytes.substr(0, 42), &read), DefinitionStatus::kBadMagic);
  EXPECT_EQ(ParseDefinitionFile("", &read), DefinitionStatus::kBadMagic);
}

}  // namespace
}  // namespace quorvel
