#include "planner/printing/printer_setup.h"

#include "common/text.h"
#include "common/text_literal.h"

using namespace text_literals;

std::string PrinterSetupError(const PrinterSetup& setup) {
  const int lines = setup.lines_per_page;
  const int chars = setup.chars_per_line;
  if (lines < 10 || lines > 255) return "Zeilen pro Blatt: ungültiger Wert (10 - 255)"_cp;
  if (chars < 20 || chars > 255) return "Zechein pro Zeile: ungültiger Wert (20 - 255)"_cp;
  // The margins are measured against sizes already checked, so 20 columns and 10 text lines
  // remain: 72 characters allow a left margin up to 52.
  if (setup.left_margin < 0 || setup.left_margin > chars - 20) return "Linker Rand: ungültiger Wert!"_cp;
  if (setup.top_margin < 0 || setup.top_margin > lines - 10) return "Oberer Rand: ungültiger Wert!"_cp;
  if (setup.bottom_margin < 0 || setup.bottom_margin > lines - setup.top_margin - 10) {
    return "Unterer Rand: ungültiger Wert!"_cp;
  }
  return {};
}

int SetupNumber(std::string_view text) {
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string PortForFileName(const std::string& name, const std::string& start_directory) {
  if (name.empty()) return {};
  if (name.front() == '|') return name;  // a command to pipe into, such as "|lp"
  std::string port = name;
  if (name.find('/') == std::string::npos) {
    port = UpperCaseText(name);
    for (const char* device : kPrinterDevices) {
      if (port == device) return port;
    }
    if (port.find('.') == std::string::npos) port += ".PRN";
  }
  if (port.front() == '/') return port;
  return start_directory + (start_directory.ends_with('/') ? "" : "/") + port;
}

PrintOptions& ThePrintOptions() {
  static PrintOptions options;
  return options;
}
