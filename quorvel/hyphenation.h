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

#include <array>
#include <string_view>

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
// Words longer than this are hyphenated in their first kMaxHyphenatedLength characters only (the
// source reader never hands over longer words).
inline constexpr int kMaxHyphenatedLength = 255;

// The result of Hyphenate: a fixed array, so that hyphenating a word allocates nothing.
class HyphenPositions {
 public:
  void Add(int position) {
    if (count_ < kMaxHyphenPositions) positions_[count_++] = position;
  }
  int size() const { return count_; }
  const int* begin() const { return positions_.data(); }
  const int* end() const { return positions_.data() + count_; }

 private:
  std::array<int, kMaxHyphenPositions> positions_{};
  int count_ = 0;
};

// Scans `list` in order for the first entry with which `text` begins at `position` (0-based);
// gives up at the first entry whose first character has a greater code than the text's character
// there. Returns the length of the matching entry, 0 when none matches. Positions beyond the text
// read as the character 0.
int ListMatch(WordList list, std::string_view text, int position);

// The places where `word` may be broken: ascending positions p (from 1), each allowing a hyphen
// before the word's p-th character; at most kMaxHyphenPositions. Allocates nothing.
HyphenPositions Hyphenate(std::string_view word);

}  // namespace quorvel
