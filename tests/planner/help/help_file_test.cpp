/*
 * Checks the help file format from both sides: pages and tables go through HelpFileWriter into a
 * string, and HelpFileReader reads them back from that string. The writer needs Begin, then the
 * pages in order, then Finish with the three tables; the reader needs Open before anything else.
 * Further tests pin single bytes of the header, damage encoded bytes to see which status or cut
 * follows, and fix the order of keywords.
 */
#include "planner/help/help_file.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"

using namespace text_literals;

namespace help {
namespace {

HelpPage SamplePage(int width, int height, int links) {
  HelpPage page;
  page.lines.assign(height, "");
  page.lines[0] = "Termine";
  page.lines[height - 1] = std::string(width, 'x');
  for (int k = 0; k < links; ++k) {
    page.record.links[k] = {static_cast<std::uint8_t>(k % height + 1), 3, 4, static_cast<std::int16_t>(k + 2)};
  }
  page.record.highlights[0] = {1, 1, 7};
  page.record.headings[0] = 1;
  return page;
}

TEST(HelpFile, WrittenAndReadBackGivesTheSamePagesAndTables) {
  const WindowRect rect;  // 5, 5, 75, 20: 66 x 13
  StringOutput output;
  HelpFileWriter writer(output, rect);
  ASSERT_TRUE(writer.Begin());
  const HelpPage first = SamplePage(66, 13, 15);
  const HelpPage second = SamplePage(66, 13, 3);
  ASSERT_TRUE(writer.WritePage(first));
  ASSERT_TRUE(writer.WritePage(second));
  const std::vector<ContentsEntry> contents = {{"Termine"_cp.str(), 1}, {"Übersicht"_cp.str(), 2}};
  // One entry has a single page and the other uses all 20 slots, so reading must work with and
  // without an empty slot after the last page.
  const std::vector<KeywordEntry> keywords = {
      {"Bereich", {2}}, {"Termine", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}};
  const std::vector<HelpNumberEntry> numbers = {{1002, 1}, {1419, 2}};
  ASSERT_TRUE(writer.Finish(contents, keywords, numbers));

  // With the default rectangle a page occupies 141 + 13 * 67 = 1012 bytes.
  EXPECT_EQ(PageSize(66, 13), 1012);
  // Header, two pages, then two entries in each table: 294 + 2024 + 166 + 142 + 8 = 2634 bytes.
  EXPECT_EQ(output.bytes().size(), 294u + 2 * 1012 + 2 * 83 + 2 * 71 + 2 * 4);

  MemoryInput input(output.bytes());
  HelpFileReader reader(input);
  ASSERT_EQ(reader.Open(), ReadStatus::kOk);
  EXPECT_EQ(reader.header().page_count, 2);
  EXPECT_EQ(reader.header().rect, rect);
  EXPECT_EQ(reader.header().width, 66);
  EXPECT_EQ(reader.header().height, 13);
  EXPECT_EQ(reader.header().contents_offset, 294 + 2 * 1012);

  HelpPage page;
  ASSERT_EQ(reader.ReadPage(1, &page), ReadStatus::kOk);
  HelpPage expected = first;
  // The writer numbers pages in the order they are written, so the page read back differs from the
  // one passed in by this field alone.
  expected.record.page_number = 1;
  EXPECT_EQ(page, expected);
  EXPECT_EQ(LinkCount(page.record), 15);  // no terminating empty slot after 15 links
  ASSERT_EQ(reader.ReadPage(2, &page), ReadStatus::kOk);
  EXPECT_EQ(page.record.page_number, 2);
  EXPECT_EQ(LinkCount(page.record), 3);
  // A page number above the page count is refused as corrupt, although the tables behind the pages
  // would supply bytes to read.
  EXPECT_EQ(reader.ReadPage(3, &page), ReadStatus::kCorrupt);

  std::vector<ContentsEntry> read_contents;
  std::vector<KeywordEntry> read_keywords;
  std::vector<HelpNumberEntry> read_numbers;
  ASSERT_EQ(reader.ReadContents(&read_contents), ReadStatus::kOk);
  ASSERT_EQ(reader.ReadKeywords(&read_keywords), ReadStatus::kOk);
  ASSERT_EQ(reader.ReadHelpNumbers(&read_numbers), ReadStatus::kOk);
  EXPECT_EQ(read_contents, contents);
  EXPECT_EQ(read_keywords, keywords);  // 20 pages fill every slot
  EXPECT_EQ(read_numbers, numbers);
}

TEST(HelpFile, HeaderFieldsSitAtTheirOffsets) {
  HelpHeader header;
  header.page_count = 7;
  header.contents_offset = 0x01020304;
  header.rect = {1, 2, 40, 12};
  header.width = 35;
  header.height = 8;
  const std::string bytes = EncodeHeader(header);
  ASSERT_EQ(bytes.size(), 294u);
  // The magic is a string with a length byte in front: 14 characters, 17 spaces and 1Ah make 32.
  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(bytes.substr(1, 32), std::string("ZE4 Hilfedatei") + std::string(17, ' ') + "\x1A");
  EXPECT_EQ(bytes.substr(33, 223), std::string(223, '\0'));
  EXPECT_EQ(bytes.substr(256, 4), std::string("\x26\x01\x8D\x00", 4));  // 294, 141
  // Numbers are stored low byte first: the page count takes two bytes, the offset 01020304h four.
  EXPECT_EQ(bytes.substr(260, 6), std::string("\x07\x00\x04\x03\x02\x01", 6));
  EXPECT_EQ(bytes.substr(266, 2), std::string("\x53\x00", 2));  // 83
  EXPECT_EQ(bytes.substr(270, 2), std::string("\x47\x00", 2));  // 71
  // The rectangle takes four two-byte numbers, width and height one byte each: 35 is 23h.
  EXPECT_EQ(bytes.substr(284, 10), std::string("\x01\x00\x02\x00\x28\x00\x0C\x00\x23\x08", 10));
}

TEST(HelpFile, ReaderRefusesWhatIsNoHelpFile) {
  const std::string zero_header(294, '\0');  // what an interrupted compiler run leaves
  std::string other_magic = EncodeHeader({});
  // Index 5 is the H of Hilfedatei, behind the length byte and four characters; the comparison
  // respects case.
  other_magic[5] = 'h';
  std::string wrong_sizes = EncodeHeader({});
  // Byte 258 is the low byte of the page record size 141, which becomes 0. A wrong size gives the
  // same status as a wrong magic.
  wrong_sizes[258] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    ReadStatus status;
  };
  const Case cases[] = {
      {"empty", "", ReadStatus::kReadError},
      {"short", EncodeHeader({}).substr(0, 200), ReadStatus::kReadError},
      {"zero header", zero_header, ReadStatus::kBadMagic},
      {"other magic", other_magic, ReadStatus::kBadMagic},
      {"wrong record size", wrong_sizes, ReadStatus::kBadMagic},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.bytes);
    HelpFileReader reader(input);
    EXPECT_EQ(reader.Open(), c.status) << c.name;
  }
}

TEST(HelpFile, EmptyTablesAndTablesBeyondTheEnd) {
  const WindowRect rect{0, 0, 34, 9};  // 30 x 7
  StringOutput output;
  HelpFileWriter writer(output, rect);
  ASSERT_TRUE(writer.Begin());
  ASSERT_TRUE(writer.WritePage(SamplePage(30, 7, 0)));
  ASSERT_TRUE(writer.Finish({}, {}, {}));
  MemoryInput input(output.bytes());
  HelpFileReader reader(input);
  ASSERT_EQ(reader.Open(), ReadStatus::kOk);
  // 294 + 141 + 7 * 31 = 652. With no entries the three tables all start there.
  const std::int64_t end_of_pages = 294 + PageSize(30, 7);
  EXPECT_EQ(reader.header().contents_offset, end_of_pages);
  EXPECT_EQ(reader.header().keyword_offset, end_of_pages);
  EXPECT_EQ(reader.header().help_number_offset, end_of_pages);
  // The old entry shows that reading an empty table also clears the caller's vector.
  std::vector<ContentsEntry> contents{{"old", 1}};
  EXPECT_EQ(reader.ReadContents(&contents), ReadStatus::kOk);
  EXPECT_TRUE(contents.empty());

  // A keyword count that reaches past the end of the file is a read error, not a crash.
  std::string bytes = output.bytes();
  // Byte 272 is the low byte of the keyword count. 50 entries of 71 bytes would need 3550 bytes
  // behind offset 652, where the file ends. Open does not compare the counts with the file's
  // length, so the error appears only when the table is read.
  bytes[272] = 50;
  MemoryInput damaged(bytes);
  HelpFileReader damaged_reader(damaged);
  ASSERT_EQ(damaged_reader.Open(), ReadStatus::kOk);
  std::vector<KeywordEntry> keywords;
  EXPECT_EQ(damaged_reader.ReadKeywords(&keywords), ReadStatus::kReadError);
}

TEST(HelpFile, DecodersCutOverlongLengthBytes) {
  std::string bytes = EncodePage(SamplePage(10, 2, 0), 10, 2);
  // The first line's length byte follows the 141 bytes of the page record. Each line has room for
  // 10 characters here, so the claimed 200 must be cut or decoding would run past the page.
  bytes[141] = static_cast<char>(200);  // first line claims 200 characters
  const HelpPage page = DecodePage(bytes, 10, 2);
  EXPECT_EQ(page.lines[0].size(), 10u);
  std::string keyword = EncodeKeywordEntry({"Termin", {3}});
  keyword[0] = static_cast<char>(255);
  EXPECT_EQ(DecodeKeywordEntry(keyword).keyword.size(), 30u);
}

TEST(HelpFile, KeywordOrderIgnoresCaseAndLooksAtThirtyCharacters) {
  EXPECT_TRUE(KeywordsEqual("Termine", "termine"));
  // For the comparison ß counts as a single S, not as SS.
  EXPECT_TRUE(KeywordsEqual("straße"_cp, "STRASE"));
  EXPECT_TRUE(KeywordLess("Abteilung", "bereich"));
  EXPECT_TRUE(KeywordLess("Zeit", "Übersicht"_cp));  // Ü (9Ah) sorts after Z by code
  // The strings differ only in character 31, which a stored keyword has no room for.
  EXPECT_TRUE(KeywordsEqual(std::string(30, 'a') + "x", std::string(30, 'A') + "y"));
}

}  // namespace
}  // namespace help
