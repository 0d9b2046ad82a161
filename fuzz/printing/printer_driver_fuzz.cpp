// Arbitrary bytes as a printer driver file: loading ends with true or false and leaves every
// code within its ten bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/memory_files.h"
#include "fuzz/silent_prompter.h"
#include "planner/printing/printer_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InstallSilentPrompter();
  const std::string path = "FUZZ.KVP";
  const ForgetFilesAtEnd forget;
  PutOnlyFile(path, data, size);
  PrinterDriver driver = PrinterDriver::BuiltIn();
  LoadPrinterDriver(path, &driver);
  for (const std::string& code : driver.codes) {
    if (code.size() > kMaxPrinterCodeLength) std::abort();
  }
  return 0;
}
