// The planner's open help: KORVADEX.HLP with its help-number table, the page shown before the
// current one, and the status-line hints of KORVADEX.HLQ. One per program run; the help windows
// and dialogs (planner/help/ui/) read through it. Questions go through the prompter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/contract.h"
#include "planner/help/help_file.h"
#include "platform/os/file.h"

namespace help {

// A file read in one-byte units as the help file reader's input.
class FileInput final : public RandomAccessInput {
 public:
  // Opens `path` for reading; 0 or a DOS status code.
  int Open(const std::string& path) { return file_.Open(path, 1, true); }
  int ReadAt(std::int64_t offset, std::size_t size, std::string* bytes) override;

 private:
  os::BlockFile file_;
};

// Sorts keywords by their first 30 characters in upper case (UpperCaseText), compared by
// character codes; equal keywords keep the order of the file.
void SortKeywords(std::vector<KeywordEntry>* entries);

class HelpLibrary {
 public:
  static constexpr int kHintRecordSize = 81;  // a string[80]

  // Looks for KORVADEX.HLP in `directories` (in order) and opens it. False, silently, when it is
  // missing, unreadable, of another format or its help-number table cannot be read.
  bool Open(const std::vector<std::string>& directories);
  void Close();
  bool IsOpen() const { return reader_ != nullptr; }
  // True when the help file is open; otherwise shows "Zugriff auf KORVADEX.HLP nicht möglich!".
  bool Available() const;

  // REQUIRES: IsOpen().
  const HelpHeader& header() const {
    KORVADEX_ASSERT(IsOpen());
    return reader_->header();
  }
  // The page of help number `help_number`; 1 when the table has none.
  int PageOf(int help_number) const;
  // Reads page `page`. A read error asks whether to repeat it; giving up closes the help file.
  bool ReadPage(int page, HelpPage* result);
  bool ReadContents(std::vector<ContentsEntry>* entries);
  // The keywords sorted as the keyword dialog lists them (SortKeywords).
  bool ReadKeywords(std::vector<KeywordEntry>* entries);

  // The page shown before the current one; it outlives the help windows.
  int previous_page() const { return previous_page_; }
  void SetPreviousPage(int page) { previous_page_ = page; }
  // Whether a modal help window runs.
  bool modal_running() const { return modal_running_; }
  void SetModalRunning(bool running) { modal_running_ = running; }

  // Opens the hint file `path` (KORVADEX.HLQ); without it there are no hints.
  void OpenHints(const std::string& path);
  // The hint of help number `help_number` (record help_number mod 1000; numbers up to 1000 have
  // none). A failed read closes the hint file for the rest of the run and gives "".
  std::string HintFor(int help_number);

 private:
  // Runs one read of the reader until it succeeds or the user gives up (which closes the file).
  template <typename Read>
  bool Retry(Read read);

  std::unique_ptr<FileInput> input_;
  std::unique_ptr<HelpFileReader> reader_;
  std::vector<HelpNumberEntry> help_numbers_;
  int previous_page_ = 1;
  bool modal_running_ = false;
  os::BlockFile hints_;
};

}  // namespace help
