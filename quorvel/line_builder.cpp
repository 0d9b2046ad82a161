#include "quorvel/line_builder.h"

#include "quorvel/hyphenation.h"

namespace quorvel {
namespace {

// Columns are counted from 1, as in the help file.
bool BlankAt(const std::string& line, int column) { return line[column - 1] == ' '; }

int Length(const std::string& line) { return static_cast<int>(line.size()); }

// The largest hyphenation position p of `word` with used + p <= width, or 0.
int BestPosition(std::string_view word, int used, int width) {
  int best = 0;
  for (const int position : Hyphenate(word)) {
    if (used + position <= width) best = position;
  }
  return best;
}

// The part of `word` before position p with a hyphen; Zucker breaks as Zuk- and ker.
std::string HeadWithHyphen(std::string_view word, int position) {
  std::string head(word.substr(0, position - 1));
  const char next = word[position - 1];
  if ((next == 'K' || next == 'k') && (head.back() == 'C' || head.back() == 'c')) head.back() = next;
  return head + "-";
}

}  // namespace

std::vector<int> Justify(std::string* line, int width) {
  std::vector<int> inserted;
  const auto insert_blank = [&](int column) {
    line->insert(static_cast<std::size_t>(column - 1), 1, ' ');
    inserted.push_back(column);
  };
  while (Length(*line) < width) {
    int l = Length(*line) / 2;
    int r = l + 1;
    if (!(l > 1 || r < Length(*line))) break;
    bool widened = false;
    while (Length(*line) < width && (l > 1 || r < Length(*line))) {
      while (r < Length(*line) && !BlankAt(*line, r)) ++r;
      if (r < Length(*line)) {
        insert_blank(r);
        r += 2;
        widened = true;
      }
      if (Length(*line) >= width) break;
      while (l > 1 && !BlankAt(*line, l)) --l;
      if (l > 1) {
        insert_blank(l);
        l -= 1;
        r += 1;
        widened = true;
      }
    }
    // Blanks only at the ends (or none): nothing can widen the line, so it stays as it is.
    if (!widened) break;
  }
  return inserted;
}

bool LineBuilder::PlaceWord(std::string_view word, bool flagged) {
  if (word.empty()) return true;
  if (Length(line_) + static_cast<int>(word.size()) <= options_.width) {
    line_.append(word);
    last_word_length_ = static_cast<int>(word.size());
    return true;
  }
  return Break(word, flagged);
}

bool LineBuilder::Break(std::string_view word, bool flagged) {
  if (flagged && options_.keep_flagged_words) {
    if (!line_.empty() && !Finish(options_.justification, /*keep_trailing_blank=*/true)) return false;
    return StartLineWith(word);
  }
  std::string_view rest = word;
  if (options_.hyphenation) {
    if (const int position = BestPosition(word, Length(line_), options_.width); position > 0) {
      line_ += HeadWithHyphen(word, position);
      rest = word.substr(position - 1);
    } else if (line_.empty()) {
      line_.assign(word.substr(0, options_.width));
      rest = word.substr(options_.width);
    }
  }
  return Finish(options_.justification, /*keep_trailing_blank=*/false) && StartLineWith(rest);
}

// With hyphenation on, a rest longer than a line is broken further, so that no line holds more
// than N characters (a trailing blank beyond N is dropped when the line is finished).
bool LineBuilder::StartLineWith(std::string_view rest) {
  if (options_.hyphenation) {
    const auto visible = [](std::string_view text) {
      const std::size_t end = text.find_last_not_of(' ');
      return end == std::string_view::npos ? 0 : static_cast<int>(end + 1);
    };
    while (visible(rest) > options_.width) {
      if (const int position = BestPosition(rest, 0, options_.width); position > 0) {
        line_ = HeadWithHyphen(rest, position);
        rest = rest.substr(position - 1);
      } else {
        line_.assign(rest.substr(0, options_.width));
        rest = rest.substr(options_.width);
      }
      if (!Finish(options_.justification, /*keep_trailing_blank=*/false)) return false;
    }
  }
  line_.assign(rest);
  last_word_length_ = Length(line_);
  return true;
}

bool LineBuilder::EndParagraph() { return Finish(false, false); }

bool LineBuilder::FinishPendingLine() { return line_.empty() || Finish(false, false); }

bool LineBuilder::Finish(bool justify, bool keep_trailing_blank) {
  if (!keep_trailing_blank) {
    while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  }
  std::vector<int> inserted;
  if (justify) inserted = Justify(&line_, options_.width);
  if (options_.hyphenation) {
    while (Length(line_) > options_.width && line_.back() == ' ') line_.pop_back();
  }
  const std::string finished = std::move(line_);
  line_.clear();
  last_word_length_ = 0;
  return sink_.LineFinished(finished, inserted);
}

}  // namespace quorvel
