// The compiled help file KORVADEX.HLP: help text laid out in pages of one fixed size, so that the
// viewer shows any page with one seek and two reads. Quorvel's help compiler writes it, the
// planner's help viewer reads it. All numbers little-endian; i16/i32 signed; a string[n] is a
// length byte and n character bytes (code page 437), zero beyond the length.
//
// File: header, pages 1..N (all the same size), contents table, keyword table, help-number table.
//
// HelpHeader (294 bytes, offset 0):
//   OFFSET SIZE DESCRIPTION
//        0  256 magic, string[255]: length 32, "ZE4 Hilfedatei", 17 blanks, 1Ah; rest zero
//      256    2 header size, always 294 (offset of page 1)
//      258    2 page record size, always 141
//      260    2 number of pages N
//      262    4 offset of the contents table
//      266    2 contents entry size, always 83
//      268    2 number of contents entries
//      270    2 keyword entry size, always 71
//      272    2 number of keyword entries
//      274    4 offset of the keyword table
//      278    2 number of help-number entries
//      280    4 offset of the help-number table
//      284    8 help window rectangle: left, top, right, bottom (exclusive), 4 x i16
//      292    1 page width W = right - left - 4
//      293    1 page height H = bottom - top - 2
//
// Page n (at 294 + (n - 1) * (141 + H * (W + 1))): a PageRecord, then H lines of string[W].
//   PageRecord (141 bytes):
//        0    2 the page's own number
//        2   75 15 LinkEntry: line (u8, 0 = empty), column (u8), length (u8), target page (i16);
//               used entries first, the first empty one ends the list
//       77   60 20 HighlightEntry: line (u8, 0 = empty), column (u8), length (u8)
//      137    4 line numbers of heading lines, 0 = empty slot
//
// ContentsEntry (83 bytes): title string[80], page i16 — in the order of the help source.
// KeywordEntry (71 bytes): keyword string[30], 20 x i16 pages ascending, 0 = empty slot — sorted
//   by KeywordLess.
// HelpNumberEntry (4 bytes): help number i16, page i16 — ascending help number, no duplicates.
//
// Lines, columns and pages count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr int kHeaderSize = 294;
inline constexpr int kPageRecordSize = 141;
inline constexpr int kContentsEntrySize = 83;
inline constexpr int kKeywordEntrySize = 71;
inline constexpr int kHelpNumberEntrySize = 4;
inline constexpr int kLinksPerPage = 15;
inline constexpr int kHighlightsPerPage = 20;
inline constexpr int kHeadingSlots = 4;
inline constexpr int kPagesPerKeyword = 20;
inline constexpr std::size_t kTitleLimit = 80;    // characters of a contents title
inline constexpr std::size_t kKeywordLimit = 30;  // characters of a keyword

// The help window in screen coordinates; right and bottom are exclusive.
struct WindowRect {
  int left = 5;
  int top = 5;
  int right = 75;
  int bottom = 20;

  int PageWidth() const { return right - left - 4; }
  int PageHeight() const { return bottom - top - 2; }
  bool operator==(const WindowRect&) const = default;
};

struct HelpHeader {
  int page_count = 0;
  std::int32_t contents_offset = 0;
  int contents_count = 0;
  int keyword_count = 0;
  std::int32_t keyword_offset = 0;
  int help_number_count = 0;
  std::int32_t help_number_offset = 0;
  WindowRect rect;
  int width = 0;   // W, characters per page line
  int height = 0;  // H, lines per page
};

struct LinkEntry {
  std::uint8_t line = 0;  // 0: empty slot
  std::uint8_t column = 0;
  std::uint8_t length = 0;
  std::int16_t target_page = 0;
  bool operator==(const LinkEntry&) const = default;
};

struct HighlightEntry {
  std::uint8_t line = 0;  // 0: empty slot
  std::uint8_t column = 0;
  std::uint8_t length = 0;
  bool operator==(const HighlightEntry&) const = default;
};

struct PageRecord {
  std::int16_t page_number = 0;
  std::array<LinkEntry, kLinksPerPage> links{};
  std::array<HighlightEntry, kHighlightsPerPage> highlights{};
  std::array<std::uint8_t, kHeadingSlots> headings{};  // line numbers, 0 = empty slot
  bool operator==(const PageRecord&) const = default;
};

// A page as the viewer shows it: its record and its H lines (each at most W characters).
struct HelpPage {
  PageRecord record;
  std::vector<std::string> lines;
  bool operator==(const HelpPage&) const = default;
};

struct ContentsEntry {
  std::string title;  // at most kTitleLimit characters
  int page = 0;
  bool operator==(const ContentsEntry&) const = default;
};

struct KeywordEntry {
  std::string keyword;     // at most kKeywordLimit characters, as first written
  std::vector<int> pages;  // ascending, at most kPagesPerKeyword
  bool operator==(const KeywordEntry&) const = default;
};

struct HelpNumberEntry {
  int help_number = 0;
  int page = 0;
  bool operator==(const HelpNumberEntry&) const = default;
};

// The order of the keyword table: both keywords upper-cased by the German rule and cut to 30
// characters, then compared character by character by code.
bool KeywordLess(std::string_view a, std::string_view b);
bool KeywordsEqual(std::string_view a, std::string_view b);

// The number of links in use: the leading entries whose line is not 0 (at most 15).
int LinkCount(const PageRecord& record);

// Bytes of one page (record and text) and the file offset of page `page` (from 1).
std::int64_t PageSize(int width, int height);
std::int64_t PageOffset(const HelpHeader& header, int page);

// Encoders and decoders of the single records. Decoders take exactly the record's bytes and
// accept any bytes: lengths beyond the field are cut to it.
std::string EncodeHeader(const HelpHeader& header);
// False when the magic differs or the sizes in the header are not the ones of this format.
bool DecodeHeader(std::string_view bytes, HelpHeader* header);
std::string EncodePage(const HelpPage& page, int width, int height);
HelpPage DecodePage(std::string_view bytes, int width, int height);
std::string EncodeContentsEntry(const ContentsEntry& entry);
ContentsEntry DecodeContentsEntry(std::string_view bytes);
std::string EncodeKeywordEntry(const KeywordEntry& entry);
KeywordEntry DecodeKeywordEntry(std::string_view bytes);
std::string EncodeHelpNumberEntry(const HelpNumberEntry& entry);
HelpNumberEntry DecodeHelpNumberEntry(std::string_view bytes);

// Where the reader gets its bytes from (the viewer: the open help file with its retry protocol).
class RandomAccessInput {
 public:
  virtual ~RandomAccessInput() = default;
  // Reads exactly `size` bytes at `offset` into *bytes; returns 0 or a DOS status code (a short
  // read is 100).
  virtual int ReadAt(std::int64_t offset, std::size_t size, std::string* bytes) = 0;
};

// A help file held in memory.
class MemoryInput final : public RandomAccessInput {
 public:
  explicit MemoryInput(std::string_view bytes) : bytes_(bytes) {}
  int ReadAt(std::int64_t offset, std::size_t size, std::string* bytes) override;

 private:
  std::string_view bytes_;  // owned by the caller, who keeps it alive while this input is used
};

// Where the writer puts its bytes.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Appends at the end; false on a write error.
  virtual bool Append(std::string_view bytes) = 0;
  // Overwrites bytes that were appended before; false on a write error.
  virtual bool WriteAt(std::int64_t offset, std::string_view bytes) = 0;
};

class StringOutput final : public ByteOutput {
 public:
  bool Append(std::string_view bytes) override;
  bool WriteAt(std::int64_t offset, std::string_view bytes) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

enum class ReadStatus {
  kOk,
  kReadError,  // the input failed (status())
  kBadMagic,   // not a help file, or one of another format
  kCorrupt,    // a count, offset or page number outside the file's own bounds
};

// Reads a help file. Every read checks its bounds against the header, so any bytes are safe.
class HelpFileReader {
 public:
  // `input` must outlive the reader.
  explicit HelpFileReader(RandomAccessInput& input) : input_(input) {}

  // Reads and checks the header.
  ReadStatus Open();
  const HelpHeader& header() const { return header_; }
  // The input's status code after kReadError.
  int status() const { return status_; }

  // REQUIRES: Open() returned kOk.
  ReadStatus ReadPage(int page, HelpPage* result);
  ReadStatus ReadContents(std::vector<ContentsEntry>* entries);
  ReadStatus ReadKeywords(std::vector<KeywordEntry>* entries);
  ReadStatus ReadHelpNumbers(std::vector<HelpNumberEntry>* entries);

 private:
  ReadStatus ReadTable(std::int32_t offset, int count, int entry_size, std::string* bytes);

  RandomAccessInput& input_;
  HelpHeader header_;
  int status_ = 0;
};

// Writes a help file in the compiler's order: a zero header, the pages, the tables, and the real
// header last, so that an interrupted write leaves a file no reader accepts.
class HelpFileWriter {
 public:
  // `output` must be empty and outlive the writer.
  HelpFileWriter(ByteOutput& output, const WindowRect& rect);

  bool Begin();
  // Writes the next page; its record's page number is set to the page's place in the file.
  bool WritePage(const HelpPage& page);
  // Writes the three tables and the header.
  bool Finish(const std::vector<ContentsEntry>& contents, const std::vector<KeywordEntry>& keywords,
              const std::vector<HelpNumberEntry>& help_numbers);

 private:
  ByteOutput& output_;
  HelpHeader header_;
  std::int64_t size_ = 0;  // bytes written so far
};

}  // namespace help
