// Feeds arbitrary text to the reader of the readable calendar source; whatever it accepts must
// make a calendar file that the calendar file reader takes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/calendar/calendar_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  CalendarFileImage image;
  std::string error;
  if (!ParseCalendarSource(source, &image, &error)) return 0;
  const std::string bytes = EncodeCalendarFile(image);
  CalendarFileImage decoded;
  if (DecodeCalendarFile(bytes, &decoded) != CalendarFileStatus::kOk || EncodeCalendarFile(decoded) != bytes) {
    std::abort();
  }
  return 0;
}
