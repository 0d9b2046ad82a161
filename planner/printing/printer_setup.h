// The printer part of the settings: page geometry, port and driver file, and the two print
// options that live only in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxPathLength = 79;

struct PrinterSetup {
  std::int16_t chars_per_line = 72;  // 20-255
  std::int16_t lines_per_page = 80;  // 10-255
  std::int16_t bottom_margin = 2;    // empty lines at the foot of a sheet
  std::int16_t top_margin = 2;       // empty lines at the head of a sheet
  std::int16_t left_margin = 5;      // blank columns before each line
  std::string port = "LPT1";         // device name or file path, at most kMaxPathLength
  std::string driver_file;           // printer driver path, empty = built-in codes
};

// The first rule the setup breaks, as the message to show (code page 437), or empty when the
// five numbers are valid: lines per page 10-255, characters per line 20-255, left margin up to
// characters - 20, top margin up to lines - 10, bottom margin up to lines - top margin - 10.
std::string PrinterSetupError(const PrinterSetup& setup);

// A number typed in the printer setup: its value when the text is one to three digits, else -1
// (which every range check refuses).
int SetupNumber(std::string_view text);

// The printer devices a port may name, in the order of the port dialog.
inline constexpr std::array<const char*, 7> kPrinterDevices = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};

// The port for a name typed in the port dialog. A bare name (without "/") is read as on DOS:
// upper case, a device stays one ("lpt2" → "LPT2"), a file gets ".PRN" when it has no extension
// ("liste" → "LISTE.PRN", "liste.txt" → "LISTE.TXT"). A name with a "/" stays as typed. A file
// name that is not absolute is taken in `start_directory`, the directory the planner was started
// in, so the port is its full path. A command to pipe into ("|lp") stays as typed. Empty for an
// empty name.
std::string PortForFileName(const std::string& name, const std::string& start_directory);

// How areas appear in a printed list.
enum class AreaPrintMode : int { kNone = 0, kNames = 1, kSymbols = 2 };

// The print options that start at their defaults in every run.
struct PrintOptions {
  bool print_department = true;
  AreaPrintMode area_mode = AreaPrintMode::kNames;
};

// The print options of this run, at their defaults until the printer setup changes them.
PrintOptions& ThePrintOptions();
