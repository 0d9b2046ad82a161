// Arbitrary bytes as a compiled help file: open it, read every page (at most a few) and the tables.
#include <cstdint>
#include <string>

#include "planner/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  help::MemoryInput input(bytes);
  help::HelpFileReader reader(input);
  if (reader.Open() != help::ReadStatus::kOk) return 0;
  help::HelpPage page;
  for (int number = 0; number <= 4; ++number) reader.ReadPage(number, &page);
  reader.ReadPage(reader.header().page_count, &page);
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  std::vector<help::HelpNumberEntry> numbers;
  reader.ReadContents(&contents);
  reader.ReadKeywords(&keywords);
  reader.ReadHelpNumbers(&numbers);
  return 0;
}
