// Search patterns over appointment texts. As typed, # stands for any run of characters (also
// none) and ^ for exactly one; ## is a literal # and #^ a literal ^. Compiled, each wildcard is a
// control byte (kAnyRun 0, kOneChar 1) and each escape pair its literal character, upper-cased
// when case is ignored. A compiled pattern is a row of literal segments between runs of control
// bytes.
//
// A pattern matches when it occurs anywhere in the text with that meaning of the wildcards:
// wildcards in front of the first literal are without effect, those behind the last one ask for
// that many characters there. (Matching searches with backtracking; a left-to-right search that
// never goes back misses texts such as "Termin 40017" for "T#0^7".)
#pragma once

#include <string>
#include <string_view>

#include "planner/appointments/appointment_file.h"

inline constexpr char kAnyRun = 0;
inline constexpr char kOneChar = 1;

std::string CompilePattern(std::string_view text, bool ignore_case);
// True when the compiled `pattern` occurs in `text`.
bool MatchPattern(std::string_view text, std::string_view pattern, bool ignore_case);
// Adds a copy of every live appointment whose text matches to `set`, scanning PLAN.TER in record
// order; false when a record could not be read.
bool CollectMatches(AppointmentFile& file, std::string_view pattern, bool ignore_case, AppointmentSet* set);
