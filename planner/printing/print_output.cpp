/*
 * Turns text and printer codes into bytes for the port and counts lines and columns, so that
 * wrapping and page ends follow the setup. A run is OpenOutput, the writing, then CloseOutput.
 * Text, codes and margins all pass through Send, which drops them after the first failure, so
 * callers need no check between calls. A failed object never becomes usable again; another attempt
 * needs a new one.
 */
#include "planner/printing/print_output.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kMaxMargin = 255;

}  // namespace

PrintOutput::PrintOutput(const PrinterSetup& setup, const PrinterDriver& driver)
    : setup_(setup),
      driver_(driver),
      left_margin_(setup.left_margin),
      width_(setup.chars_per_line - setup.left_margin),
      page_lines_(setup.lines_per_page - setup.top_margin - setup.bottom_margin) {
  // A settings file from elsewhere may hold a geometry the setup dialog never lets through;
  // a page without room for a line would otherwise never be finished.
  page_lines_ = std::max(page_lines_, 1);
}

int PrintOutput::Room() const { return std::max(width_, 1) - column_; }

void PrintOutput::Send(std::string_view bytes) {
  if (!output_ok_ || bytes.empty()) return;
  status_ = port_.Write(bytes);
  output_ok_ = status_ == os::kOk;
}

// Indent can move the margin below 0, and a negative count would turn into a huge string length
// without the clamp.
void PrintOutput::SendMargin() { Send(std::string(std::clamp(left_margin_, 0, kMaxMargin), ' ')); }

void PrintOutput::SendTopMargin() {
  for (int i = 0; i < setup_.top_margin; ++i) Send(kLineEnd);
}

void PrintOutput::OpenOutput() {
  status_ = port_.Open(setup_.port);
  if (status_ != os::kOk) {
    output_ok_ = false;
    return;
  }
  output_opened_ = true;
  SendCode(PrinterCodeId::kInit);
  // Without a code around it, the printer would take the length byte for text.
  if (!driver_.Code(PrinterCodeId::kPageLengthPrefix).empty() ||
      !driver_.Code(PrinterCodeId::kPageLengthSuffix).empty()) {
    SendCode(PrinterCodeId::kPageLengthPrefix);
    Send(std::string(1, static_cast<char>(setup_.lines_per_page & 0xFF)));
    SendCode(PrinterCodeId::kPageLengthSuffix);
  }
  SendTopMargin();
  line_ = 1;
  column_ = 0;
  SendMargin();
}

void PrintOutput::WriteText(std::string_view text) {
  if (static_cast<int>(text.size()) <= Room()) {
    Send(text);
    column_ += static_cast<int>(text.size());
    return;
  }
  // EndLine sets the column back to 0, which gives Room at least 1, so the loop cannot hang.
  while (!text.empty()) {
    if (Room() <= 0) {  // only after an indent wider than the line: make room first
      EndLine();
      continue;
    }
    const std::string_view piece = text.substr(0, Room());
    Send(piece);
    column_ += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
    if (!text.empty()) EndLine();
  }
}

void PrintOutput::EndLine() {
  if (line_ >= page_lines_) {
    EndPage();
    return;
  }
  // The CR goes back over a margin already sent, so an empty line gets the new margin instead of a
  // second one.
  Send("\r");
  if (column_ > 0) {
    Send("\n");
    ++line_;
  }
  SendMargin();
  column_ = 0;
}

void PrintOutput::NewLine() {
  Send(kLineEnd);
  ++line_;
  column_ = 0;
  EndLine();
}

void PrintOutput::EndPage() {
  SendCode(PrinterCodeId::kFormFeed);
  SendTopMargin();
  line_ = 1;
  column_ = 0;
  SendMargin();
}

// The right edge stays where it is: Indent(10) turns 5 + 67 into 15 + 57. The current line keeps
// its old margin.
void PrintOutput::Indent(int columns) {
  left_margin_ += columns;
  width_ -= columns;
}

void PrintOutput::CloseOutput() {
  SendCode(PrinterCodeId::kFormFeed);
  if (output_opened_) {
    const int status = port_.Close();
    // A close error counts only when nothing failed before, so Status() keeps the first cause.
    if (status != os::kOk && output_ok_) {
      status_ = status;
      output_ok_ = false;
    }
  }
  output_opened_ = false;
}
