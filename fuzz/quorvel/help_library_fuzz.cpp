// Arbitrary bytes as the planner's open help: the same bytes as KORVADEX.HLP and as the hint file
// KORVADEX.HLQ, opened through the files, with pages, tables and hints read as the viewer does.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/silent_prompter.h"
#include "planner/help/help_library.h"
#include "platform/os/file.h"

namespace {

// A directory of its own for the run's two files (under TMPDIR), removed at the end of the run.
const std::string& Directory() {
  static const std::string directory = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/korvadex-help-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      os::EraseFile(Directory() + "/KORVADEX.HLP");
      os::EraseFile(Directory() + "/KORVADEX.HLQ");
      ::rmdir(Directory().c_str());
    });
    return pattern;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  os::WriteFileReplacing(Directory() + "/KORVADEX.HLP", bytes);
  os::WriteFileReplacing(Directory() + "/KORVADEX.HLQ", bytes);
  help::HelpLibrary library;
  library.OpenHints(Directory() + "/KORVADEX.HLQ");
  for (const int number : {1001, 1419, 1999, 1002}) library.HintFor(number);
  if (!library.Open({Directory()})) return 0;
  help::HelpPage page;
  for (const int number : {1401, 1419, 0, -1}) library.ReadPage(library.PageOf(number), &page);
  if (library.IsOpen()) library.ReadPage(library.header().page_count, &page);
  std::vector<help::ContentsEntry> contents;
  std::vector<help::KeywordEntry> keywords;
  library.ReadContents(&contents);
  library.ReadKeywords(&keywords);
  return 0;
}
