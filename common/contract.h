// Contracts of our own code, checked in every build.
//
// KORVADEX_ASSERT(condition) states what a caller inside the programs has promised: a REQUIRES of
// a function comment, an invariant of a structure. When it does not hold, the program is wrong,
// not its input: the condition and its place go to standard error and the process ends at once
// with SIGABRT, before anything more is written to a file. The checks stay on in release builds,
// since a planner that must not lose bookings should stop rather than write a record or an index
// page from a broken state; so keep the conditions cheap. Bad bytes from a file and what the user
// typed are never asserted on: they are errors with messages.
#pragma once

#define KORVADEX_ASSERT(condition) ((condition) ? static_cast<void>(0) : ContractBroken(#condition, __FILE__, __LINE__))

// Writes "Interner Fehler: <file>:<line>: <condition>" to standard error, keeps the line for
// BrokenContractMessage, and aborts.
[[noreturn]] void ContractBroken(const char* condition, const char* file, int line);

// The line ContractBroken wrote in this process, or nullptr. Only reads memory written before the
// abort, so a signal handler may call it: the one that gives the terminal back writes the line
// again on the normal screen, where the user sees it.
const char* BrokenContractMessage();
