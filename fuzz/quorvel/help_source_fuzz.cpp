// Arbitrary bytes as the help source KORVADEX.HSD, through both outputs: the help compiler (into
// memory, read back) and the manual formatter. The first byte picks the page and format sizes,
// so small pages make every break and table limit reachable.
#include <cstdint>
#include <sstream>
#include <string>

#include "common/prompter.h"
#include "planner/help/help_file.h"
#include "quorvel/help_compiler.h"
#include "quorvel/manual_formatter.h"

namespace {

const std::vector<quorvel::HelpDefinition> kDefinitions = {
    {"A", 1002}, {"B", 1100}, {"C", 1401}, {"D", 1419}, {"WEIT", 30000}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int shape = size > 0 ? data[0] : 0;
  const std::string source(reinterpret_cast<const char*>(data), size);

  const help::WindowRect rect{0, 0, 5 + (shape & 0x0F) * 4, 3 + (shape >> 4)};
  std::istringstream help_source(source);
  help::StringOutput output;
  if (quorvel::CompileHelp(help_source, kDefinitions, rect, output, nullptr).ok) {
    help::MemoryInput input(output.bytes());
    help::HelpFileReader reader(input);
    if (reader.Open() != help::ReadStatus::kOk) __builtin_trap();  // the compiler wrote a file no reader accepts
    help::HelpPage page;
    for (int number = 1; number <= reader.header().page_count; ++number) {
      if (reader.ReadPage(number, &page) != help::ReadStatus::kOk) __builtin_trap();
      for (const std::string& line : page.lines) {
        if (static_cast<int>(line.size()) > reader.header().width) __builtin_trap();
      }
    }
  }

  quorvel::FormatSettings settings;
  settings.page_lines = 4 + (shape & 0x1F);
  settings.line_width = 6 + (shape >> 3) * 3;
  settings.margin_left = shape & 0x03;
  settings.margin_top = (shape >> 2) & 0x01;
  settings.margin_bottom = (shape >> 3) & 0x01;
  settings.hyphenation = (shape & 0x40) == 0;
  settings.justification = (shape & 0x80) == 0;
  std::istringstream manual_source(source);
  help::StringOutput manual;
  quorvel::FormatManual(manual_source, settings, manual, nullptr);
  return 0;
}
