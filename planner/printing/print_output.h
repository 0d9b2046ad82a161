// The print output: a character stream to a printer port, framed by the driver's control codes,
// with the left and top margins, the page length, hard wrapping and form feeds.
//
// Lines end with CR LF; an empty line ends with CR only. The first failed open or write stops
// all further output silently (OutputOk() turns false); the print run still completes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "planner/printing/printer_driver.h"
#include "planner/printing/printer_setup.h"
#include "platform/os/file.h"
#include "platform/os/port.h"

class PrintOutput {
 public:
  // Works with copies of `setup` and `driver` taken now.
  PrintOutput(const PrinterSetup& setup, const PrinterDriver& driver);

  // Opens the port; then sends the init code, the page length group (only when one of its two
  // codes is not empty), the top margin and the left margin.
  void OpenOutput();
  // Writes text on the current line; what does not fit continues on the next line, cut at the
  // width without regard to words.
  void WriteText(std::string_view text);
  // Ends the current line (a form feed instead when the page is full).
  void EndLine();
  // Forces a line, also an empty one.
  void NewLine();
  // Ends the page with a form feed and starts the next.
  void EndPage();
  // Moves the left margin by `columns` (negative to undo) for the lines that follow.
  void Indent(int columns);
  // Moves the column by `columns`, e.g. back after an indent that text already stands in.
  void AdjustColumn(int columns) { column_ += columns; }
  void BoldOn() { SendCode(PrinterCodeId::kBoldOn); }
  void BoldOff() { SendCode(PrinterCodeId::kBoldOff); }
  void WideOn() { SendCode(PrinterCodeId::kWideOn); }
  void WideOff() { SendCode(PrinterCodeId::kWideOff); }
  void TallOn() { SendCode(PrinterCodeId::kTallOn); }
  void TallOff() { SendCode(PrinterCodeId::kTallOff); }
  // Sends the last form feed and closes the port.
  void CloseOutput();

  bool OutputOk() const { return output_ok_; }
  // The status code of the open or write that stopped the output (os::kOk while it runs).
  int Status() const { return status_; }

 private:
  void Send(std::string_view bytes);
  void SendCode(PrinterCodeId id) { Send(driver_.Code(id)); }
  void SendMargin();
  void SendTopMargin();
  // Characters that still fit on the current line; a line holds at least one.
  int Room() const;

  PrinterSetup setup_;
  PrinterDriver driver_;
  os::OutputPort port_;
  bool output_ok_ = true;
  int status_ = os::kOk;
  bool output_opened_ = false;
  int left_margin_;  // the current margin, moved by Indent
  int column_ = 0;   // characters written on the current line after the margin
  int line_ = 1;     // the current text line of the page, from 1
  int width_;        // characters a line may hold after the margin (moved by Indent)
  int page_lines_;   // text lines a page holds
};
