// The readable source of a holiday calendar (UTF-8 text, see data/G_KAL.txt for the format) and
// its translation into the content of a calendar file.
#pragma once

#include <string>
#include <string_view>

#include "planner/calendar/calendar_file.h"

// Translates `source`. On success fills *image (names in code page 437, header with the
// signature and the counts) and returns true; otherwise *error says which line is wrong and why.
bool ParseCalendarSource(std::string_view source, CalendarFileImage* image, std::string* error);
