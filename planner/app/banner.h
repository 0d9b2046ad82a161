// The planner's first words on standard output, before its screen starts.
#pragma once

#include <ostream>

// Writes the banner: a line break, "Korvadex Version 1.0 ", a line break and an empty line.
void WriteBanner(std::ostream& out);

// True when the system is recent enough; otherwise writes the refusal (in UTF-8) and returns
// false. On Linux every kernel the program runs on has a major version of 3 or more.
bool CheckSystemVersion(int major_version, std::ostream& out);
