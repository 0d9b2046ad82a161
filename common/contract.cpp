/*
 * Formats the message into a static buffer before printing, so the text needs no allocation and
 * remains readable while the abort runs.
 */
#include "common/contract.h"

#include <cstdio>
#include <cstdlib>

namespace {

char message[512];
bool broken = false;

}  // namespace

void ContractBroken(const char* condition, const char* file, int line) {
  std::snprintf(message, sizeof message, "Interner Fehler: %s:%d: %s\n", file, line, condition);
  broken = true;
  std::fputs(message, stderr);
  std::fflush(stderr);
  std::abort();
}

const char* BrokenContractMessage() { return broken ? message : nullptr; }
