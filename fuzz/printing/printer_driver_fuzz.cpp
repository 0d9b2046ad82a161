// Arbitrary bytes as a printer driver file: loading ends with true or false and leaves every
// code within its ten bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/silent_prompter.h"
#include "planner/printing/printer_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  static const std::string path = "/dev/shm/korvadex-fuzz-driver-" + std::to_string(::getpid()) + ".KVP";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  PrinterDriver driver = PrinterDriver::BuiltIn();
  LoadPrinterDriver(path, &driver);
  for (const std::string& code : driver.codes) {
    if (code.size() > kMaxPrinterCodeLength) std::abort();
  }
  return 0;
}
