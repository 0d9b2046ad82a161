#include "planner/printing/printer_driver.h"

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/files/file_helpers.h"
#include "platform/os/file.h"

using namespace text_literals;

namespace {

constexpr std::string_view kMagic = "Korvadex Druckertreiber";
constexpr std::size_t kMaxLine = 255;
constexpr int kDigitsCounted = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a text file line by line (LF, CR LF or CR end a line), each cut to kMaxLine characters.
class LineReader {
 public:
  explicit LineReader(os::BlockFile* file) : file_(file) {}

  // Reads the next line into *line; false with *status 0 at the end of the file, false with a
  // status code when reading failed (calling again then goes on where the error struck).
  bool Next(std::string* line, int* status) {
    *status = os::kOk;
    for (;;) {
      if (pos_ == buffer_.size()) {
        if (!Fill(status)) return false;
        if (buffer_.empty()) return Finish(line, started_);
      }
      const char c = buffer_[pos_++];
      if (skip_line_feed_) {
        skip_line_feed_ = false;
        if (c == '\n') continue;
      }
      started_ = true;
      if (c == '\n' || c == '\r') {
        skip_line_feed_ = c == '\r';
        return Finish(line, true);
      }
      if (pending_.size() < kMaxLine) pending_.push_back(c);
    }
  }

 private:
  bool Fill(int* status) {
    char chunk[4096];
    int got = 0;
    *status = file_->Read(chunk, sizeof chunk, &got);
    if (*status != os::kOk) return false;
    buffer_.assign(chunk, got);
    pos_ = 0;
    return true;
  }

  bool Finish(std::string* line, bool found) {
    *line = std::move(pending_);
    pending_.clear();
    started_ = false;
    return found;
  }

  os::BlockFile* file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::string pending_;          // the line read so far
  bool started_ = false;         // a character of the current line has been read
  bool skip_line_feed_ = false;  // the last line ended with CR; a LF right after it belongs to it
};

// Reads the next line with the retry protocol; false when the user gave up after an error.
// At the end of the file *line is empty: a missing line counts as an empty one.
bool ReadLineRetrying(LineReader* reader, const std::string& path, std::string* line) {
  return RetryFileOperation(path, [&] {
    int status = os::kOk;
    reader->Next(line, &status);
    return status;
  });
}

}  // namespace

PrinterDriver PrinterDriver::BuiltIn() {
  return {{"\x1B\x40", "\x1B\x40", "\x1B\x45", "\x1B\x46", "\x1BW\x01", std::string("\x1BW\x00", 3), "\x1Bw\x01",
           std::string("\x1Bw\x00", 3), "\x1B\x43", "", "\x0C"}};
}

PrinterDriver& ThePrinterDriver() {
  static PrinterDriver driver = PrinterDriver::BuiltIn();
  return driver;
}

bool ParsePrinterCodeLine(std::string_view line, std::string* code) {
  code->clear();
  std::size_t pos = 0;
  while (pos < line.size() && IsDigit(line[pos])) {
    int value = 0;
    int digits = 0;
    for (; pos < line.size() && IsDigit(line[pos]); ++pos) {
      if (digits++ < kDigitsCounted) value = value * 10 + (line[pos] - '0');
    }
    if (pos < line.size() && line[pos] == ' ') ++pos;
    if (code->size() == kMaxPrinterCodeLength) return false;
    code->push_back(static_cast<char>(value & 0xFF));
  }
  return true;
}

bool LoadPrinterDriver(const std::string& path, PrinterDriver* driver) {
  os::BlockFile file;
  if (!RetryFileOperation(path, [&] { return file.Open(path, 1, /*read_only=*/true); })) return false;
  LineReader reader(&file);
  std::string line;
  if (!ReadLineRetrying(&reader, path, &line)) return false;
  if (line.compare(0, kMagic.size(), kMagic) != 0) {
    MessageBox("Gewählter Druckertreiber ist ungültig!"_cp, kMfError | kMfOkButton);
    return false;
  }
  for (int index = 0; index < kPrinterCodeCount; ++index) {
    driver->codes[index].clear();
    if (!ReadLineRetrying(&reader, path, &line)) return false;
    if (!ParsePrinterCodeLine(line, &driver->codes[index])) {
      const int line_number = index + 2;  // the first line is the magic
      MessageBox("Zeile " + std::to_string(line_number) + ": zu lang!", kMfError | kMfOkButton);
      return false;
    }
  }
  return true;
}
