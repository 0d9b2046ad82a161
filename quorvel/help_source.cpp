/*
 * Reads the help source character by character and turns it into calls of a SourceHandler. Read
 * takes characters from Next, collects them in word_ and hands the word over at a blank or line
 * end. An opening brace leads through Brace to a literal brace, a comment or DirectiveFor, which
 * decides by output kind what to pass on. A false from the handler travels back up and ends Read.
 * ParseHelpNames and MarkName take directive arguments apart for the handler.
 */
#include "quorvel/help_source.h"

#include "common/text.h"
#include "common/text_literal.h"

namespace quorvel {
namespace {

using namespace text_literals;

constexpr int kEnd = -1;
constexpr char kEndOfFileMark = '\x1A';
constexpr std::size_t kMarkLimit = 30;

bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Upper(int c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

}  // namespace

// get() yields 0 to 255 for a character, so kEnd cannot be mistaken for one. An end without the
// stream's eof state, or with its bad state, counts as a read error.
int SourceReader::Next() {
  const int c = source_.get();
  if (c == std::char_traits<char>::eof()) {
    if (source_.bad() || !source_.eof()) read_failed_ = true;
    return kEnd;
  }
  if (c == static_cast<unsigned char>(kEndOfFileMark)) return kEnd;
  if (c == '\r') {
    if (source_.peek() == '\n') source_.get();
    return '\n';
  }
  return c;
}

int SourceReader::Peek() {
  const int c = source_.peek();
  return c == std::char_traits<char>::eof() ? kEnd : c;
}

bool SourceReader::Read() {
  word_.clear();
  open_regions_ = 0;
  line_has_content_ = false;
  for (int c = Next(); c != kEnd; c = Next()) {
    bool ok = true;
    // True after anything but a line end, even a comment. After the loop it tells whether the last
    // line is still open: "Ab" with and without a final line end both give one word with
    // end_of_line set.
    line_has_content_ = c != '\n';
    if (c == '\n') {
      ok = HandWord(true);
    } else if (c == ' ') {
      // "a b" before a line end gives "a " and then "b" with end_of_line; "a " before a line end
      // gives "a " and then an empty word.
      word_.push_back(' ');
      ok = HandWord(false);
    } else if (c == '{') {
      ok = Brace();
    } else if (c == '}' && open_regions_ > 0) {
      // Braces that end a directive or comment inside the region do not arrive here, because
      // ReadArgument and SkipComment use them up.
      --open_regions_;
    } else {
      ok = Append(static_cast<char>(c));
    }
    if (!ok) return false;
  }
  if (read_failed_) return false;
  return !line_has_content_ || HandWord(true);
}

bool SourceReader::Brace() {
  const int c = Next();
  if (c == '{') return Append('{');
  // Peek leaves the character in place, so in "{$}" SkipComment still finds the closing brace.
  if (c == '$' && IsAsciiLetter(Peek())) return DirectiveFor(Upper(Next()));
  if (c != kEnd) SkipComment();
  return true;
}

void SourceReader::SkipComment() {
  for (int c = Next(); c != kEnd && c != '}'; c = Next()) {}
}

std::string SourceReader::ReadArgument() {
  std::string argument;
  for (int c = Next(); c != kEnd && c != '}'; c = Next()) argument.push_back(c == '\n' ? ' ' : static_cast<char>(c));
  return argument;
}

bool SourceReader::DirectiveFor(char letter) {
  const bool help = kind_ == OutputKind::kHelp;
  switch (letter) {
    case 'A':
    case 'B':
      // True for A in the manual and for B in the help output.
      if ((letter == 'A') != help) {
        ++open_regions_;  // the text behind the letter is ordinary source
      } else {
        ReadArgument();
      }
      return true;
    case 'V': return LinkDirective();
    case 'F':
    case 'U': {
      const std::string argument = ReadArgument();
      if (letter == 'U' && !help) return true;
      // The word goes first, so that text before the break stays before it.
      return HandWord(false) && handler_.Directive(letter, argument);
    }
    case 'I':
    case 'S': return handler_.Directive(letter, ReadArgument());
    case 'G':
    case 'H':
    case 'M': {
      // Read in both outputs to get past the closing brace. The current word stays open: with
      // "Ab{$H}cd" the emphasis falls on "Abcd".
      const std::string argument = ReadArgument();
      return !help || handler_.Directive(letter, argument);
    }
    default:
      error_ = help ? "\x03Ungültige Anweisung!"_cp.str() : "\x03Ungültige Anweisung {$"_cp.str() + letter;
      return false;
  }
}

bool SourceReader::LinkDirective() {
  const std::string argument = ReadArgument();
  const std::size_t equals = argument.find('=');
  std::string_view text = std::string_view(argument).substr(0, equals);
  if (kind_ == OutputKind::kManual) {
    word_.append(text);
    return HandWord(false);
  }
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos ? std::string_view() : text.substr(first);
  const std::string name =
      equals == std::string::npos ? std::string() : UpperCaseText(std::string_view(argument).substr(equals + 1));
  // Reported before the text is appended, because Append may hand over a full word at once and the
  // handler must expect the link by then.
  if (!handler_.Link(text, name)) return false;
  for (const char c : text) {
    if (!Append(c)) return false;
  }
  return true;
}

// A word never grows beyond kMaxWordLength characters: a longer run is handed over in pieces.
bool SourceReader::Append(char c) {
  // A run of 300 letters goes out as 255 letters and then 45.
  if (word_.size() >= kMaxWordLength && !HandWord(false)) return false;
  word_.push_back(c);
  return true;
}

// The word buffer keeps its capacity, so reading allocates nothing per word.
bool SourceReader::HandWord(bool end_of_line) {
  // The handler gets a view of word_, which is cleared right after the call; text needed later has
  // to be copied.
  const bool ok = handler_.Word(word_, end_of_line);
  word_.clear();
  return ok;
}

bool ParseHelpNames(std::string_view argument, std::vector<HelpNameRange>* ranges, std::string* bad_name) {
  const auto is_name_char = [](char c) { return c != ' ' && c != ',' && c != '}' && c != '.'; };
  std::size_t at = 0;
  const auto read_name = [&]() {
    const std::size_t start = at;
    while (at < argument.size() && is_name_char(argument[at])) ++at;
    return std::string(argument.substr(start, at - start));
  };
  ranges->clear();
  // "A B..C" gives the single name A and the range B to C. Blanks before the dots split the range:
  // "A ..B" gives A and then a range with an empty first name.
  while (at < argument.size()) {
    if (argument[at] == ' ' || argument[at] == ',') {
      ++at;
      continue;
    }
    HelpNameRange range;
    range.first = read_name();
    if (at < argument.size() && argument[at] == '.') {
      if (at + 1 >= argument.size() || argument[at + 1] != '.') {
        *bad_name = range.first;
        return false;
      }
      at += 2;
      range.is_range = true;
      range.last = read_name();
    }
    ranges->push_back(std::move(range));
  }
  return true;
}

std::string MarkName(std::string_view argument) {
  std::string name;
  for (const char c : argument) {
    if (c != ' ') name.push_back(c);
  }
  // " Ziel 1" becomes "ZIEL1"; the cut counts characters after blanks are gone.
  return UpperCaseText(name).substr(0, kMarkLimit);
}

}  // namespace quorvel
