// Arbitrary bytes as PLAN.CFG: loading never fails in a way that leaves the settings unusable:
// the strings stay within their fields, and what loads saves again as 630 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/memory_files.h"
#include "fuzz/silent_prompter.h"
#include "planner/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  const std::string path = "FUZZ.CFG";
  const ForgetFilesAtEnd forget;
  PutOnlyFile(path, data, size);
  Settings settings;
  PrinterDriver driver = PrinterDriver::BuiltIn();
  ScreenControl screen;
  LoadSettings(path, &settings, &driver, screen);
  if (settings.printer.port.size() > kMaxPathLength || settings.printer.driver_file.size() > kMaxPathLength)
    std::abort();
  if (EncodeSettings(settings, settings.screen_mode).size() != kSettingsFileSize) std::abort();
  return 0;
}
