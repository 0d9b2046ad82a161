// make_calendar SOURCE OUTPUT: translates the readable calendar source SOURCE into the calendar
// file OUTPUT (written beside and renamed over, so a failed run leaves no broken file).
#include <cstdio>
#include <string>

#include "platform/os/file.h"
#include "tools/calendar/calendar_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_calendar SOURCE OUTPUT\n");
    return 2;
  }
  std::string source;
  if (const int status = os::ReadWholeFile(argv[1], &source, 1 << 24); status != os::kOk) {
    std::fprintf(stderr, "make_calendar: cannot read %s (status %d)\n", argv[1], status);
    return 1;
  }
  CalendarFileImage image;
  std::string error;
  if (!ParseCalendarSource(source, &image, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (const int status = os::WriteFileReplacing(argv[2], EncodeCalendarFile(image)); status != os::kOk) {
    std::fprintf(stderr, "make_calendar: cannot write %s (status %d)\n", argv[2], status);
    return 1;
  }
  return 0;
}
