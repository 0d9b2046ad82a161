/*
 * Converts help files between their bytes and the structures of the program, and reads and writes
 * them whole. A file is a header of fixed size, then pages of equal size, then the contents,
 * keyword and help number tables, whose offsets and counts stand in the header. HelpFileReader
 * needs a successful Open first, because the decoded header gives the place and size of what is
 * read later. HelpFileWriter must be called in the order Begin, WritePage for each page, Finish:
 * the header can only be filled in once the pages and tables are written.
 */
#include "planner/help/help_file.h"

#include <algorithm>

#include "common/text.h"

namespace help {
namespace {

constexpr std::string_view kMagic = "ZE4 Hilfedatei                 \x1A";
static_assert(kMagic.size() == 32);
// One length byte and up to 255 characters; the numeric header fields start right behind, at 256.
constexpr int kMagicField = 256;
// Any value but 0 would do here: HelpFileReader treats each non-zero status as a read error.
constexpr int kReadErrorStatus = 100;

// Little-endian field access on byte strings.
void PutI16(std::string* bytes, std::size_t offset, int value) {
  (*bytes)[offset] = static_cast<char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutI32(std::string* bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

int GetU8(std::string_view bytes, std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

// The cast to 16 bits brings the sign back: the bytes FF FF give -1, not 65535.
int GetI16(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(GetU8(bytes, offset) | (GetU8(bytes, offset + 1) << 8));
}

// Gathers the value unsigned, from the highest byte down, so that shifting into the top bit is
// well defined.
std::int32_t GetI32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint32_t>(GetU8(bytes, offset + i));
  return static_cast<std::int32_t>(value);
}

// string[capacity]: the length byte, the characters, zeros.
void PutString(std::string* bytes, std::size_t offset, std::string_view text, std::size_t capacity) {
  // Longer text is cut without notice. The capacity must not exceed 255, since the length is
  // stored in one byte. The rest of the field is not written: its zeros come from the zero-filled
  // string each encoder starts with.
  text = text.substr(0, capacity);
  (*bytes)[offset] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), bytes->begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

std::string GetString(std::string_view bytes, std::size_t offset, std::size_t capacity) {
  // A length byte larger than the field is limited to the capacity, so a damaged entry does not
  // run on into the next field.
  const std::size_t length = std::min<std::size_t>(GetU8(bytes, offset), capacity);
  return std::string(bytes.substr(offset + 1, length));
}

// Cuts before comparing, as the file stores no more than kKeywordLimit characters: keywords that
// differ only behind that limit, or only in case, have the same key.
std::string KeywordKey(std::string_view keyword) { return UpperCaseText(keyword.substr(0, kKeywordLimit)); }

}  // namespace

bool KeywordLess(std::string_view a, std::string_view b) {
  const std::string key_a = KeywordKey(a);
  const std::string key_b = KeywordKey(b);
  // Bytes are compared unsigned, so characters from 0x80 sort behind ASCII even where char is
  // signed. KeywordsEqual uses the same key, so two keywords are equal exactly when neither is
  // less.
  return std::lexicographical_compare(key_a.begin(), key_a.end(), key_b.begin(), key_b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

bool KeywordsEqual(std::string_view a, std::string_view b) { return KeywordKey(a) == KeywordKey(b); }

int LinkCount(const PageRecord& record) {
  int count = 0;
  while (count < kLinksPerPage && record.links[count].line != 0) ++count;
  return count;
}

std::int64_t PageSize(int width, int height) {
  // Each line takes its length byte and `width` characters, however short its text: 20 lines of
  // width 76 take 20 * 77 = 1540 bytes after the record.
  return kPageRecordSize + static_cast<std::int64_t>(height) * (width + 1);
}

std::int64_t PageOffset(const HelpHeader& header, int page) {
  // Pages count from 1: page 1 starts right behind the header, page 3 two page sizes later.
  return kHeaderSize + static_cast<std::int64_t>(page - 1) * PageSize(header.width, header.height);
}

std::string EncodeHeader(const HelpHeader& header) {
  std::string bytes(kHeaderSize, '\0');
  PutString(&bytes, 0, kMagic, kMagicField - 1);
  // The structure sizes are stored too, so that DecodeHeader can refuse a file with another
  // layout. The offsets here and there must be changed together.
  PutI16(&bytes, 256, kHeaderSize);
  PutI16(&bytes, 258, kPageRecordSize);
  PutI16(&bytes, 260, header.page_count);
  PutI32(&bytes, 262, header.contents_offset);
  PutI16(&bytes, 266, kContentsEntrySize);
  PutI16(&bytes, 268, header.contents_count);
  PutI16(&bytes, 270, kKeywordEntrySize);
  PutI16(&bytes, 272, header.keyword_count);
  PutI32(&bytes, 274, header.keyword_offset);
  PutI16(&bytes, 278, header.help_number_count);
  PutI32(&bytes, 280, header.help_number_offset);
  PutI16(&bytes, 284, header.rect.left);
  PutI16(&bytes, 286, header.rect.top);
  PutI16(&bytes, 288, header.rect.right);
  PutI16(&bytes, 290, header.rect.bottom);
  // Width and height have one byte each, so only values up to 255 come back unchanged.
  bytes[292] = static_cast<char>(header.width);
  bytes[293] = static_cast<char>(header.height);
  return bytes;
}

bool DecodeHeader(std::string_view bytes, HelpHeader* header) {
  // Must come first: the field access below uses fixed offsets and does not check the length
  // itself.
  if (bytes.size() < static_cast<std::size_t>(kHeaderSize)) return false;
  // Both the length byte and the text have to match, including the padding spaces and the final
  // 0x1A.
  if (GetU8(bytes, 0) != kMagic.size() || bytes.substr(1, kMagic.size()) != kMagic) return false;
  if (GetI16(bytes, 256) != kHeaderSize || GetI16(bytes, 258) != kPageRecordSize ||
      GetI16(bytes, 266) != kContentsEntrySize || GetI16(bytes, 270) != kKeywordEntrySize) {
    return false;
  }
  // Reached only after the checks have passed, so a refused header leaves *header as it was.
  HelpHeader result;
  result.page_count = GetI16(bytes, 260);
  result.contents_offset = GetI32(bytes, 262);
  result.contents_count = GetI16(bytes, 268);
  result.keyword_count = GetI16(bytes, 272);
  result.keyword_offset = GetI32(bytes, 274);
  result.help_number_count = GetI16(bytes, 278);
  result.help_number_offset = GetI32(bytes, 280);
  result.rect = {GetI16(bytes, 284), GetI16(bytes, 286), GetI16(bytes, 288), GetI16(bytes, 290)};
  result.width = GetU8(bytes, 292);
  result.height = GetU8(bytes, 293);
  *header = result;
  return true;
}

std::string EncodePage(const HelpPage& page, int width, int height) {
  // The zero fill matters: a line that is not written has length byte 0 and is read back as an
  // empty line.
  std::string bytes(static_cast<std::size_t>(PageSize(width, height)), '\0');
  const PageRecord& record = page.record;
  PutI16(&bytes, 0, record.page_number);
  for (int k = 0; k < kLinksPerPage; ++k) {
    const LinkEntry& link = record.links[k];
    // Five bytes a link: line, column, length and the target page in two bytes. Link 0 is at 2,
    // link 1 at 7; the highlights begin at 77 = 2 + 5 * 15, which leaves room for 15 links.
    const std::size_t at = 2 + 5 * k;
    bytes[at] = static_cast<char>(link.line);
    bytes[at + 1] = static_cast<char>(link.column);
    bytes[at + 2] = static_cast<char>(link.length);
    PutI16(&bytes, at + 3, link.target_page);
  }
  for (int k = 0; k < kHighlightsPerPage; ++k) {
    const HighlightEntry& highlight = record.highlights[k];
    // Three bytes a highlight; the headings begin at 137 = 77 + 3 * 20, which leaves room for 20.
    const std::size_t at = 77 + 3 * k;
    bytes[at] = static_cast<char>(highlight.line);
    bytes[at + 1] = static_cast<char>(highlight.column);
    bytes[at + 2] = static_cast<char>(highlight.length);
  }
  for (int k = 0; k < kHeadingSlots; ++k) bytes[137 + k] = static_cast<char>(record.headings[k]);
  // Lines beyond the page height are dropped, and PutString cuts those wider than the page.
  const std::size_t line_count = std::min<std::size_t>(page.lines.size(), static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < line_count; ++i) {
    PutString(&bytes, kPageRecordSize + i * (width + 1), page.lines[i], static_cast<std::size_t>(width));
  }
  return bytes;
}

HelpPage DecodePage(std::string_view bytes, int width, int height) {
  HelpPage page;
  // Too few bytes give an empty page without any lines, whereas a decoded page has exactly
  // `height` lines, the empty ones included.
  if (bytes.size() < static_cast<std::size_t>(PageSize(width, height))) return page;
  PageRecord& record = page.record;
  record.page_number = static_cast<std::int16_t>(GetI16(bytes, 0));
  for (int k = 0; k < kLinksPerPage; ++k) {
    const std::size_t at = 2 + 5 * k;
    record.links[k] = {static_cast<std::uint8_t>(GetU8(bytes, at)), static_cast<std::uint8_t>(GetU8(bytes, at + 1)),
                       static_cast<std::uint8_t>(GetU8(bytes, at + 2)),
                       static_cast<std::int16_t>(GetI16(bytes, at + 3))};
  }
  for (int k = 0; k < kHighlightsPerPage; ++k) {
    const std::size_t at = 77 + 3 * k;
    record.highlights[k] = {static_cast<std::uint8_t>(GetU8(bytes, at)),
                            static_cast<std::uint8_t>(GetU8(bytes, at + 1)),
                            static_cast<std::uint8_t>(GetU8(bytes, at + 2))};
  }
  for (int k = 0; k < kHeadingSlots; ++k) record.headings[k] = static_cast<std::uint8_t>(GetU8(bytes, 137 + k));
  for (int i = 0; i < height; ++i) {
    page.lines.push_back(
        GetString(bytes, kPageRecordSize + static_cast<std::size_t>(i) * (width + 1), static_cast<std::size_t>(width)));
  }
  return page;
}

std::string EncodeContentsEntry(const ContentsEntry& entry) {
  std::string bytes(kContentsEntrySize, '\0');
  // The page number sits at 81, so the title and its length byte have to fit into the 81 bytes
  // before it.
  PutString(&bytes, 0, entry.title, kTitleLimit);
  PutI16(&bytes, 81, entry.page);
  return bytes;
}

ContentsEntry DecodeContentsEntry(std::string_view bytes) {
  return {GetString(bytes, 0, kTitleLimit), GetI16(bytes, 81)};
}

std::string EncodeKeywordEntry(const KeywordEntry& entry) {
  std::string bytes(kKeywordEntrySize, '\0');
  PutString(&bytes, 0, entry.keyword, kKeywordLimit);
  // Pages beyond kPagesPerKeyword are left out. Unused places stay 0, which DecodeKeywordEntry
  // takes as the end, so a page 0 within the list would hide those after it: 4, 0, 9 is read back
  // as 4 alone.
  const std::size_t count = std::min<std::size_t>(entry.pages.size(), kPagesPerKeyword);
  for (std::size_t i = 0; i < count; ++i) PutI16(&bytes, 31 + 2 * i, entry.pages[i]);
  return bytes;
}

KeywordEntry DecodeKeywordEntry(std::string_view bytes) {
  KeywordEntry entry{GetString(bytes, 0, kKeywordLimit), {}};
  for (int i = 0; i < kPagesPerKeyword; ++i) {
    const int page = GetI16(bytes, 31 + 2 * i);
    if (page == 0) break;
    entry.pages.push_back(page);
  }
  return entry;
}

std::string EncodeHelpNumberEntry(const HelpNumberEntry& entry) {
  std::string bytes(kHelpNumberEntrySize, '\0');
  PutI16(&bytes, 0, entry.help_number);
  PutI16(&bytes, 2, entry.page);
  return bytes;
}

HelpNumberEntry DecodeHelpNumberEntry(std::string_view bytes) { return {GetI16(bytes, 0), GetI16(bytes, 2)}; }

int MemoryInput::ReadAt(std::int64_t offset, std::size_t size, std::string* bytes) {
  // The offset is checked before the subtraction, which would otherwise wrap around. With 100
  // bytes, offset 90 and size 20 fail, as only 10 are left; offset 100 with size 0 succeeds, as
  // for an empty table at the end.
  if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes_.size() || bytes_.size() - offset < size) {
    return kReadErrorStatus;
  }
  bytes->assign(bytes_.substr(static_cast<std::size_t>(offset), size));
  return 0;
}

bool StringOutput::Append(std::string_view bytes) {
  bytes_.append(bytes);
  return true;
}

bool StringOutput::WriteAt(std::int64_t offset, std::string_view bytes) {
  // Overwrites existing bytes only and never lengthens the string, so the place must have been
  // appended before, as Begin does for the header.
  if (offset < 0 || static_cast<std::uint64_t>(offset) + bytes.size() > bytes_.size()) return false;
  bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  return true;
}

ReadStatus HelpFileReader::Open() {
  std::string bytes;
  status_ = input_.ReadAt(0, kHeaderSize, &bytes);
  if (status_ != 0) return ReadStatus::kReadError;
  if (!DecodeHeader(bytes, &header_)) return ReadStatus::kBadMagic;
  // ReadPage computes with these values, so a page without width or height is refused here. The
  // table offsets and counts are checked later, in ReadTable.
  if (header_.width < 1 || header_.height < 1 || header_.page_count < 0) return ReadStatus::kCorrupt;
  return ReadStatus::kOk;
}

ReadStatus HelpFileReader::ReadPage(int page, HelpPage* result) {
  // A page number out of range is refused without reading; status_ then still holds the result of
  // the last reading.
  if (page < 1 || page > header_.page_count) return ReadStatus::kCorrupt;
  std::string bytes;
  status_ = input_.ReadAt(PageOffset(header_, page), static_cast<std::size_t>(PageSize(header_.width, header_.height)),
                          &bytes);
  if (status_ != 0) return ReadStatus::kReadError;
  *result = DecodePage(bytes, header_.width, header_.height);
  return ReadStatus::kOk;
}

ReadStatus HelpFileReader::ReadTable(std::int32_t offset, int count, int entry_size, std::string* bytes) {
  if (count < 0 || offset < 0) return ReadStatus::kCorrupt;
  // The count is widened before multiplying, so the size is not computed in int.
  status_ = input_.ReadAt(offset, static_cast<std::size_t>(count) * entry_size, bytes);
  return status_ == 0 ? ReadStatus::kOk : ReadStatus::kReadError;
}

ReadStatus HelpFileReader::ReadContents(std::vector<ContentsEntry>* entries) {
  std::string bytes;
  const ReadStatus status = ReadTable(header_.contents_offset, header_.contents_count, kContentsEntrySize, &bytes);
  if (status != ReadStatus::kOk) return status;
  // Cleared only once the table has been read: on an error the caller's list stays unchanged.
  // ReadKeywords and ReadHelpNumbers keep to this as well.
  entries->clear();
  for (int i = 0; i < header_.contents_count; ++i) {
    // The view runs from entry i to the end of the table, and the decoder looks only at its
    // beginning. ReadTable has delivered count * size bytes, so each entry is complete.
    entries->push_back(DecodeContentsEntry(std::string_view(bytes).substr(i * kContentsEntrySize)));
  }
  return ReadStatus::kOk;
}

ReadStatus HelpFileReader::ReadKeywords(std::vector<KeywordEntry>* entries) {
  std::string bytes;
  const ReadStatus status = ReadTable(header_.keyword_offset, header_.keyword_count, kKeywordEntrySize, &bytes);
  if (status != ReadStatus::kOk) return status;
  entries->clear();
  for (int i = 0; i < header_.keyword_count; ++i) {
    entries->push_back(DecodeKeywordEntry(std::string_view(bytes).substr(i * kKeywordEntrySize)));
  }
  return ReadStatus::kOk;
}

ReadStatus HelpFileReader::ReadHelpNumbers(std::vector<HelpNumberEntry>* entries) {
  std::string bytes;
  const ReadStatus status =
      ReadTable(header_.help_number_offset, header_.help_number_count, kHelpNumberEntrySize, &bytes);
  if (status != ReadStatus::kOk) return status;
  entries->clear();
  for (int i = 0; i < header_.help_number_count; ++i) {
    entries->push_back(DecodeHelpNumberEntry(std::string_view(bytes).substr(i * kHelpNumberEntrySize)));
  }
  return ReadStatus::kOk;
}

// The rectangle fixes the page size for the whole file; PageOffset can only find a page because
// all have this size.
HelpFileWriter::HelpFileWriter(ByteOutput& output, const WindowRect& rect) : output_(output) {
  header_.rect = rect;
  header_.width = rect.PageWidth();
  header_.height = rect.PageHeight();
}

bool HelpFileWriter::Begin() {
  // Reserves the header's place with zeros, which Finish overwrites. size_ counts the bytes
  // written so far and later gives the table offsets.
  size_ = kHeaderSize;
  return output_.Append(std::string(kHeaderSize, '\0'));
}

bool HelpFileWriter::WritePage(const HelpPage& page) {
  HelpPage numbered = page;
  // The number is assigned here whatever the caller's record holds, on a copy: the first page gets
  // 1, which agrees with PageOffset.
  numbered.record.page_number = static_cast<std::int16_t>(header_.page_count + 1);
  const std::string bytes = EncodePage(numbered, header_.width, header_.height);
  if (!output_.Append(bytes)) return false;
  // Size and page count grow only after a successful write, so they describe what was really
  // appended.
  size_ += static_cast<std::int64_t>(bytes.size());
  ++header_.page_count;
  return true;
}

bool HelpFileWriter::Finish(const std::vector<ContentsEntry>& contents, const std::vector<KeywordEntry>& keywords,
                            const std::vector<HelpNumberEntry>& help_numbers) {
  std::string tables;
  // Each offset is taken before the entries of its table are added, as the size so far is where
  // the table starts. With size_ 5000 and 166 bytes of contents, the keywords start at 5166.
  header_.contents_offset = static_cast<std::int32_t>(size_);
  header_.contents_count = static_cast<int>(contents.size());
  for (const ContentsEntry& entry : contents) tables += EncodeContentsEntry(entry);
  header_.keyword_offset = static_cast<std::int32_t>(size_ + static_cast<std::int64_t>(tables.size()));
  header_.keyword_count = static_cast<int>(keywords.size());
  for (const KeywordEntry& entry : keywords) tables += EncodeKeywordEntry(entry);
  header_.help_number_offset = static_cast<std::int32_t>(size_ + static_cast<std::int64_t>(tables.size()));
  header_.help_number_count = static_cast<int>(help_numbers.size());
  for (const HelpNumberEntry& entry : help_numbers) tables += EncodeHelpNumberEntry(entry);
  if (!output_.Append(tables)) return false;
  size_ += static_cast<std::int64_t>(tables.size());
  // The header comes last. If the writing stops earlier, the zeros from Begin remain, and
  // DecodeHeader refuses the file because its length byte is 0.
  return output_.WriteAt(0, EncodeHeader(header_));
}

}  // namespace help
