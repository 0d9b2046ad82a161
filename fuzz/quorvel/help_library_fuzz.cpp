// Arbitrary bytes as the planner's open help: the same bytes as KORVADEX.HLP and as the hint file
// KORVADEX.HLQ, opened through the files, with pages, tables and hints read as the viewer does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/memory_files.h"
#include "fuzz/silent_prompter.h"
#include "planner/help/help_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  const ForgetFilesAtEnd forget;
  PutOnlyFile("help/KORVADEX.HLP", data, size);
  MemoryFiles().Put("help/KORVADEX.HLQ", MemoryFiles().Content("help/KORVADEX.HLP"));
  help::HelpLibrary library;
  library.OpenHints("help/KORVADEX.HLQ");
  for (const int number : {1001, 1419, 1999, 1002}) library.HintFor(number);
  if (!library.Open({"help"})) return 0;
  help::HelpPage page;
  for (const int number : {1401, 1419, 0, -1}) library.ReadPage(library.PageOf(number), &page);
  if (library.IsOpen()) library.ReadPage(library.header().page_count, &page);
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  library.ReadContents(&contents);
  library.ReadKeywords(&keywords);
  return 0;
}
