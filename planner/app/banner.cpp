/*
 * Writes the start-up banner and, for a major version below 3, a refusal, flushing each at once.
 */
#include "planner/app/banner.h"

void WriteBanner(std::ostream& out) { out << "\nKorvadex Version 1.0 \n\n" << std::flush; }

bool CheckSystemVersion(int major_version, std::ostream& out) {
  if (major_version >= 3) return true;
  out << "Sorry, Korvadex benötigt eine DOS-Version ab 3.0 !\n\n" << std::flush;
  return false;
}
