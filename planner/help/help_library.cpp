/*
 * Finds and opens the help file and answers lookups in it. FileInput makes a block file the byte
 * source of HelpFileReader; HelpLibrary owns both, along with the help-number table that Open
 * loads into memory. Pages, contents and keywords are read from the file on request through Retry,
 * which asks the user after a failure and closes the library when they give up. A failed read can
 * therefore leave the library closed, so callers must test IsOpen before using header() again.
 */
#include "planner/help/help_library.h"

#include <algorithm>

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace help {

namespace {

constexpr char kHelpFileName[] = "KORVADEX.HLP";
constexpr std::size_t kKeywordSortLength = 30;  // characters of a keyword that decide its place

}  // namespace

int FileInput::ReadAt(std::int64_t offset, std::size_t size, std::string* bytes) {
  if (const int status = file_.Seek(offset); status != 0) return status;
  bytes->assign(size, '\0');
  int transferred = 0;
  if (const int status = file_.Read(bytes->data(), static_cast<int>(size), &transferred); status != 0) return status;
  // The buffer already has its full size, so only the count reveals a short read: 200 of 294 bytes
  // gives kReadError.
  return transferred == static_cast<int>(size) ? 0 : os::kReadError;
}

bool HelpLibrary::Open(const std::vector<std::string>& directories) {
  Close();
  const std::string path = os::SearchFile(kHelpFileName, directories);
  if (path.empty()) return false;
  auto input = std::make_unique<FileInput>();
  if (input->Open(path) != 0) return false;
  // The reader keeps a reference to *input. Moving the unique_ptr below leaves the FileInput at
  // its heap address, so that reference stays valid. Members are set only after every check has
  // passed, so a failed Open leaves the library closed.
  auto reader = std::make_unique<HelpFileReader>(*input);
  std::vector<HelpNumberEntry> help_numbers;
  if (reader->Open() != ReadStatus::kOk || reader->ReadHelpNumbers(&help_numbers) != ReadStatus::kOk) return false;
  input_ = std::move(input);
  reader_ = std::move(reader);
  help_numbers_ = std::move(help_numbers);
  return true;
}

void HelpLibrary::Close() {
  // The reader goes first because it refers to the input.
  reader_.reset();
  input_.reset();
  help_numbers_.clear();
}

bool HelpLibrary::Available() const {
  if (IsOpen()) return true;
  MessageBox("Zugriff auf KORVADEX.HLP nicht möglich!"_cp, kMfError | kMfOkButton);
  return false;
}

int HelpLibrary::PageOf(int help_number) const {
  for (const HelpNumberEntry& entry : help_numbers_) {
    if (entry.help_number == help_number) return entry.page;
  }
  return 1;
}

template <typename Read>
bool HelpLibrary::Retry(Read read) {
  // Ends on success or once Close has reset reader_; a library already closed gives false without
  // a dialog. The callback runs again on each retry.
  while (reader_ != nullptr) {
    const ReadStatus status = read(*reader_);
    if (status == ReadStatus::kOk) return true;
    // A damaged file (a page or table outside it) is a read error to the user.
    const int code = status == ReadStatus::kReadError ? reader_->status() : os::kReadError;
    if (FileErrorDialog(code, kHelpFileName) != kRetry) Close();
  }
  return false;
}

bool HelpLibrary::ReadPage(int page, HelpPage* result) {
  return Retry([&](HelpFileReader& reader) { return reader.ReadPage(page, result); });
}

bool HelpLibrary::ReadContents(std::vector<ContentsEntry>* entries) {
  return Retry([&](HelpFileReader& reader) { return reader.ReadContents(entries); });
}

bool HelpLibrary::ReadKeywords(std::vector<KeywordEntry>* entries) {
  if (!Retry([&](HelpFileReader& reader) { return reader.ReadKeywords(entries); })) return false;
  SortKeywords(entries);
  return true;
}

void SortKeywords(std::vector<KeywordEntry>* entries) {
  const auto key = [](const KeywordEntry& entry) { return UpperCaseText(entry.keyword).substr(0, kKeywordSortLength); };
  std::stable_sort(entries->begin(), entries->end(), [&key](const KeywordEntry& a, const KeywordEntry& b) {
    // By character codes: the bytes as unsigned.
    const std::string left = key(a);
    const std::string right = key(b);
    // A byte of 153 has to follow 'Z' (90); as a signed char it would be -103 and sort before 'A'.
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
}

void HelpLibrary::OpenHints(const std::string& path) {
  hints_.Close();
  hints_.Open(path, kHintRecordSize, true);
}

std::string HelpLibrary::HintFor(int help_number) {
  if (!hints_.IsOpen() || help_number <= 1000) return {};
  std::string record(kHintRecordSize, '\0');
  int transferred = 0;
  // Numbers 1419 and 2419 both read record 419.
  if (hints_.Seek(help_number % 1000) != 0 || hints_.Read(record.data(), 1, &transferred) != 0 || transferred != 1) {
    hints_.Close();
    return {};
  }
  // A length byte of 200 is cut to 80, the characters that follow it in the record.
  const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(record[0]), kHintRecordSize - 1);
  return record.substr(1, length);
}

}  // namespace help
