// German hyphenation by rules and fixed word lists.
//
// The word is tested on an upper-cased copy (ß becomes S; positions stay the same). Every run of
// at least four letters (A-Z, Ä, Ö, Ü) is hyphenated on its own:
//   1. a run that begins with a word of the exception table takes that word's given points;
//   2. prefixes (Prefix1 twice, then the first of Prefix2 / Split5 / Split4 / Split3 / Split2)
//      give points where a syllable starts behind them, unless NoPrefix matches;
//   3. the main scan splits vowel groups at a hiatus or behind a diphthong, and consonant groups
//      before the first syllable start, moved behind a coda when a stem or ending says so.
// A point needs two letters of its run before it (behind the previous point) and after it.
#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

// The fixed word lists, each a blank-separated sequence in code page 437; their order matters.
enum class WordList {
  kNoPrefix,
  kPrefix1,
  kPrefix2,
  kSplit5,
  kSplit4,
  kSplit3,
  kSplit2,
  kDiphthong,
  kHiatus,
  kOnset,
  kCoda,
  kEnding,
  kStem1,
  kStem2,
  kNoStart,
};

inline constexpr int kMaxHyphenPositions = 40;

// Scans `list` in order for the first entry with which `text` begins at `position` (0-based);
// gives up at the first entry whose first character has a greater code than the text's character
// there. Returns the length of the matching entry, 0 when none matches. Positions beyond the text
// read as the character 0.
int ListMatch(WordList list, std::string_view text, int position);

// The places where `word` may be broken: ascending positions p (from 1), each allowing a hyphen
// before the word's p-th character; at most kMaxHyphenPositions.
std::vector<int> Hyphenate(std::string_view word);

}  // namespace quorvel
