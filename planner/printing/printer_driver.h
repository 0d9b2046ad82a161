// Printer drivers: the eleven control codes the print output sends, their built-in values for
// printers that understand the common ESC codes, and the loader of driver files (*.KVP).
//
// Driver file: a text file; a line is read up to 255 characters (the rest is dropped).
//
//   line     content
//   1        begins with "Korvadex Druckertreiber" (this case, no leading blank); rest free
//   2-12     codes 1-11 in the order of PrinterCodeId, one per line; a missing line is empty
//   13-      ignored
//
// A code line is a run of decimal numbers, each followed by at most one space; anything else
// (a second space, a letter, the end) ends the code and starts the comment. Only the first three
// digits of a number count, its value is taken modulo 256, and a code holds at most 10 bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum class PrinterCodeId : int {
  kInit,    // sent once after the port is opened
  kSecond,  // read and kept, never sent
  kBoldOn,  // before emphasised text (headings)
  kBoldOff,
  kWideOn,  // before a large title
  kWideOff,
  kTallOn,  // before a large title
  kTallOff,
  kPageLengthPrefix,  // after kInit, then one byte with the lines per page
  kPageLengthSuffix,  // after that byte
  kFormFeed,          // at the end of each page and of the print
};

inline constexpr int kPrinterCodeCount = 11;
inline constexpr std::size_t kMaxPrinterCodeLength = 10;

// The control codes, each at most kMaxPrinterCodeLength bytes.
struct PrinterDriver {
  std::array<std::string, kPrinterCodeCount> codes;

  const std::string& Code(PrinterCodeId id) const { return codes[static_cast<int>(id)]; }
  // The built-in codes (ESC @, ESC E/F, ESC W, ESC w, ESC C, form feed).
  static PrinterDriver BuiltIn();
};

// The codes the print output sends; they start as the built-in codes and are replaced in place
// by LoadPrinterDriver.
PrinterDriver& ThePrinterDriver();

// Parses one code line into *code (emptied first). Returns false when the line holds more than
// kMaxPrinterCodeLength numbers; *code then holds the first ten bytes.
bool ParsePrinterCodeLine(std::string_view line, std::string* code);

// Loads the driver file at `path` into *driver, code by code in place. Returns true when the
// first line matched and all eleven code lines were read. Messages go through the prompter:
// an unopenable or unreadable file asks whether to retry, a wrong first line shows
// "Gewählter Druckertreiber ist ungültig!" (no code changed), a code line with too many numbers
// shows "Zeile N: zu lang!" (the codes before it replaced, that one partly, the rest unchanged).
bool LoadPrinterDriver(const std::string& path, PrinterDriver* driver);
