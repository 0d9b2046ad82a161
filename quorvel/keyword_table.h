// The keyword index both outputs build from the words marked with {$S}.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planner/help/help_file.h"

namespace quorvel {

class KeywordTable {
 public:
  // Enters `word` on `page`: trailing characters that are neither letters (a-z, A-Z, ä, ö, ü, Ä,
  // Ö, Ü, ß) nor digits are dropped, the rest is cut to 30 characters; nothing happens when
  // nothing is left. Keywords that are equal by the keyword order share one entry, spelled as
  // first written. False (with *error set) when the keyword would need a 21st page.
  bool Add(std::string_view word, int page, std::string* error);

  // Sorted by help::KeywordLess, pages ascending without repetition.
  const std::vector<help::KeywordEntry>& entries() const { return entries_; }

 private:
  std::vector<help::KeywordEntry> entries_;
};

}  // namespace quorvel
