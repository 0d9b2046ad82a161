// The help source language of KORVADEX.HSD: plain code page 437 text with brace directives. One
// source serves two outputs, the help file and the manual; some directives act in one of them only.
//
// Reading is character by character:
//   blank          ends the current word, which keeps the blank as its last character
//   line end       hands the current word over (without blank) and ends the output line; a source
//                  line is a paragraph ("\n", "\r\n" or a lone "\r"; 1Ah ends the file)
//   "{{"           a literal "{"
//   "{$" letter    a directive (below), letter in either case
//   "{" other      a comment up to and including the next "}" after that character, across lines
//   "}"            a literal "}", except the one that closes a help-only or manual-only region
//
// Directives ({$X argument}):
//   A text   manual only: the text is ordinary source; the help output skips the directive
//   B text   help only: the text is ordinary source; the manual skips the directive
//   F        page break (both)            U        page break (help)
//   G names  help numbers of this page    H        the next word is emphasised (help)
//   I        the next output line is a heading, entered into the contents (both)
//   M name   a jump target on this page   S        the next word is a keyword (both)
//   V text=name  a link; help: the text (leading blanks skipped) continues as the current word;
//                manual: the text (leading blanks kept) is placed as one word
// Any other letter is an error.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class OutputKind { kHelp, kManual };

// Receives what the reader finds. Every method returns false to stop the run; the handler keeps
// the reason.
class SourceHandler {
 public:
  virtual ~SourceHandler() = default;
  // A word for the line builder (possibly empty at a line end); `end_of_line` when the source line
  // ends behind it, so the output line is to be finished.
  virtual bool Word(std::string_view word, bool end_of_line) = 0;
  // A directive that acts in this output (upper-case letter): help F U G H I M S, manual F I S.
  // Before F (and U in the help output) the current word has been handed over.
  virtual bool Directive(char letter, std::string_view argument) = 0;
  // Help output only: a link, reported before its text becomes the current word. `name` is
  // upper-cased; neither is cut.
  virtual bool Link(std::string_view text, std::string_view name) = 0;
};

inline constexpr std::size_t kMaxWordLength = 255;

class SourceReader {
 public:
  // `source` and `handler` must outlive the reader.
  SourceReader(std::istream& source, OutputKind kind, SourceHandler& handler)
      : source_(source), kind_(kind), handler_(handler) {}

  // Reads the whole source from its current position. False when the handler stopped the run,
  // on an unknown directive (error() holds the message) or on a read error (read_failed()).
  bool Read();
  // The reader's own error message (code page 437, ready for the error box), if any.
  const std::string& error() const { return error_; }
  bool read_failed() const { return read_failed_; }

 private:
  int Next();
  int Peek();
  bool Brace();
  bool DirectiveFor(char letter);
  bool LinkDirective();
  std::string ReadArgument();
  void SkipComment();
  bool Append(char c);
  bool HandWord(bool end_of_line);

  std::istream& source_;
  OutputKind kind_;
  SourceHandler& handler_;
  std::string word_;
  int open_regions_ = 0;           // help-only or manual-only regions being read as source
  bool line_has_content_ = false;  // something was read since the last line end
  std::string error_;
  bool read_failed_ = false;
};

// {$G names}: names separated by blanks or commas, "A..B" for a range. Each name as written.
struct HelpNameRange {
  std::string first;
  std::string last;  // empty for a single name
  bool is_range = false;
};
// False for a single "." not followed by a second one; *bad_name is then the name before it.
bool ParseHelpNames(std::string_view argument, std::vector<HelpNameRange>* ranges, std::string* bad_name);

// {$M name}: blanks removed, upper-cased, cut to 30 characters.
std::string MarkName(std::string_view argument);

}  // namespace quorvel
