// The line builder both outputs of Quorvel share: it sets words into lines of width N, breaks a
// word that does not fit at a German syllable (hyphenation.h), and pads lines that were broken
// because of a following word with blanks to the full width (Justify).
//
// Words come from the help source reader with their trailing blank (the blank that ended them);
// the last word of a source line has none. A source line is a paragraph: its end finishes the
// current line without justification.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/contract.h"

namespace quorvel {

// Pads `line` to `width` by inserting blanks into its word gaps, alternately right and left of
// the middle and moving outward, again from the middle until the line is full. Returns the
// columns (from 1) at which blanks were inserted, in order; entries on the line that start at or
// behind such a column move one column right. A line that offers no gap to widen (no blank, or
// blanks only at its ends) is left as it is.
std::vector<int> Justify(std::string* line, int width);

// Receives every finished line.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // `inserted_columns` are the columns of the blanks Justify inserted, in order. Returns false to
  // stop the run (the sink has recorded the error).
  virtual bool LineFinished(const std::string& line, const std::vector<int>& inserted_columns) = 0;
};

struct LineOptions {
  int width = 66;                   // N
  bool hyphenation = true;          // break words at syllables
  bool justification = true;        // pad broken lines to the full width
  bool keep_flagged_words = false;  // help compiler: flagged words are never broken (see PlaceWord)
};

class LineBuilder {
 public:
  // `sink` must outlive the builder. REQUIRES: options.width >= 1.
  LineBuilder(const LineOptions& options, LineSink& sink) : options_(options), sink_(sink) {
    KORVADEX_ASSERT(options.width >= 1);
  }

  // Puts `word` onto the current line, breaking the line when it does not fit. A `flagged` word
  // (a highlight, link or keyword of the help compiler, with keep_flagged_words) is not broken:
  // the line before it is justified and finished with its trailing blank, and the word starts the
  // next line. With hyphenation on, no line ever holds more than N characters: a word longer than
  // a line continues on the next lines. Returns false when the sink stopped the run.
  bool PlaceWord(std::string_view word, bool flagged = false);
  // Finishes the current line without justification (the end of a source line).
  bool EndParagraph();
  // Finishes the current line unless it is empty (a page break).
  bool FinishPendingLine();

  const std::string& line() const { return line_; }
  // How many characters at the end of the current line belong to the word placed last.
  int last_word_length() const { return last_word_length_; }

 private:
  bool Break(std::string_view word, bool flagged);
  bool StartLineWith(std::string_view rest);
  bool Finish(bool justify, bool keep_trailing_blank);

  LineOptions options_;
  LineSink& sink_;
  std::string line_;
  int last_word_length_ = 0;
};

}  // namespace quorvel
