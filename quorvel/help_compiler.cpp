/*
 * Compiles the help source into the paged help file in two passes over the same stream. In each
 * pass a SourceReader feeds words and directives to a HelpLayout, which passes the words to its
 * LineBuilder and gets finished lines back through LineFinished. Rows fill up pages there, and
 * EndPage closes a page when it is full or a break asks for it. The map of marks carries what pass
 * 1 learned into pass 2, so a link can point to a page further on. A callback that returns false
 * stops the pass, and RunPass turns the stored reason into a CompileResult.
 */
#include "quorvel/help_compiler.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <utility>

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "quorvel/help_source.h"
#include "quorvel/keyword_table.h"
#include "quorvel/line_builder.h"

namespace quorvel {
namespace {

using namespace text_literals;

constexpr int kErrorBox = kMfError | kMfOkButton;
constexpr char kCentred = '\x03';

// Lays the source out into pages. Pass 1 (`writer` null) learns the marks' pages; pass 2 writes.
class HelpLayout final : public SourceHandler, public LineSink {
 public:
  // Width and height are held to 1-255 because rows, columns and lengths go into the page record
  // as single bytes. Members are initialised in the order of their declaration, so width_ has to
  // stay ahead of builder_ and height_ ahead of rows_.
  HelpLayout(const help::WindowRect& rect, const std::vector<HelpDefinition>& definitions,
             std::map<std::string, int>& marks, help::HelpFileWriter* writer, ProgressListener* progress)
      : width_(std::clamp(rect.PageWidth(), 1, 255)),
        height_(std::clamp(rect.PageHeight(), 1, 255)),
        definitions_(definitions),
        marks_(marks),
        writer_(writer),
        progress_(progress),
        builder_({width_, true, writer != nullptr, true}, *this),
        rows_(height_) {}

  bool Word(std::string_view word, bool end_of_line) override;
  bool Directive(char letter, std::string_view argument) override;
  bool Link(std::string_view text, std::string_view name) override;
  bool LineFinished(const std::string& line, const std::vector<int>& inserted_columns) override;

  // Writes the last page and the tables (pass 2).
  bool Finish();
  const std::string& error() const { return error_; }
  int error_flags() const { return error_flags_; }

 private:
  bool writing() const { return writer_ != nullptr; }
  // Returns false so that a callback can store the reason and refuse in one statement; RunPass or
  // CompileHelp picks the message up afterwards.
  bool Fail(std::string message, int flags = kErrorBox) {
    error_ = std::move(message);
    error_flags_ = flags;
    return false;
  }
  bool RecordFlaggedWord(std::string_view word);
  bool EndPage();
  bool AssignHelpNumbers(std::string_view argument);
  bool AddHelpNumber(int help_number);

  const int width_;
  const int height_;
  const std::vector<HelpDefinition>& definitions_;
  std::map<std::string, int>& marks_;  // filled in pass 1, read in pass 2
  help::HelpFileWriter* writer_;
  ProgressListener* progress_;
  LineBuilder builder_;

  int page_ = 1;
  // The row, counted from 1, that the next finished line will take.
  int line_ = 1;
  help::PageRecord record_;
  std::vector<std::string> rows_;
  int highlight_count_ = 0;
  int link_count_ = 0;
  // Set by a directive or link and taken by the next non-empty word, even across line and page
  // ends. Both passes set them, because PlaceWord is told whether a word is flagged and both
  // passes have to break lines alike.
  bool highlight_pending_ = false;
  bool keyword_pending_ = false;
  // Taken by the next line that becomes a row, not by a word; set in pass 2 only.
  bool contents_pending_ = false;
  bool link_pending_ = false;
  int link_target_ = 0;
  std::string link_text_;  // "{$V text=name}" for the message about too many links

  std::vector<help::ContentsEntry> contents_;
  KeywordTable keywords_;
  // Ascending by help number and without duplicates; AddHelpNumber keeps it so.
  std::vector<help::HelpNumberEntry> help_numbers_;
  std::string error_;
  int error_flags_ = kErrorBox;
};

bool HelpLayout::Word(std::string_view word, bool end_of_line) {
  if (!word.empty()) {
    const bool flagged = highlight_pending_ || link_pending_ || keyword_pending_;
    // Placing comes first: it can finish lines and pages through LineFinished, and the entries
    // must name the row and page where the word ended up.
    if (!builder_.PlaceWord(word, flagged)) return false;
    if (flagged && !RecordFlaggedWord(word)) return false;
  }
  return !end_of_line || builder_.EndParagraph();
}

// Called right after the word was placed: its last part stands at the end of the current line,
// which becomes row `line_` of page `page_`.
bool HelpLayout::RecordFlaggedWord(std::string_view word) {
  // The flags are cleared in pass 1 too, or the following word would count as flagged. A word can
  // carry several flags and then gets an entry for each.
  const bool highlight = std::exchange(highlight_pending_, false);
  const bool link = std::exchange(link_pending_, false);
  const bool keyword = std::exchange(keyword_pending_, false);
  if (!writing()) return true;
  const int placed = builder_.last_word_length();
  // Columns count from 1. If the line is "Siehe Haus " (11 characters) and the placed length is 5,
  // the column is 11 - 5 + 1 = 7 and the length without the blank is 4.
  const int column = static_cast<int>(builder_.line().size()) - placed + 1;
  // The word's trailing blank is not part of the marked span.
  const int length = placed - (word.back() == ' ' && placed > 0 ? 1 : 0);
  const auto byte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
  if (highlight) {
    if (highlight_count_ == help::kHighlightsPerPage) {
      return Fail(kCentred + "Zu viele Hervorhebungen ("_cp.str() + builder_.line() + ")");
    }
    record_.highlights[highlight_count_++] = {byte(line_), byte(column), byte(length)};
  }
  if (link) {
    if (link_count_ == help::kLinksPerPage) return Fail(kCentred + "Zuviele Verweise "_cp.str() + link_text_ + "!");
    record_.links[link_count_++] = {byte(line_), byte(column), byte(length), static_cast<std::int16_t>(link_target_)};
  }
  if (keyword) {
    std::string message;
    if (!keywords_.Add(word, page_, &message)) return Fail(message);
  }
  return true;
}

bool HelpLayout::LineFinished(const std::string& line, const std::vector<int>& inserted_columns) {
  // Characters inserted into the finished line push the spans of this row to the right. Each step
  // compares with the column as already moved: an entry at 10 with insertions at 5 and 11 goes to
  // 11 and then to 12.
  for (const int column : inserted_columns) {
    for (help::HighlightEntry& entry : record_.highlights) {
      if (entry.line == line_ && entry.column >= column) ++entry.column;
    }
    for (help::LinkEntry& entry : record_.links) {
      if (entry.line == line_ && entry.column >= column) ++entry.column;
    }
  }
  // Returning here leaves contents_pending_ set, so a heading waits for the first line that really
  // takes a row.
  if (line.empty() && line_ == 1) return true;
  if (writing()) {
    if (contents_pending_) {
      contents_pending_ = false;
      contents_.push_back({line.substr(0, help::kTitleLimit), page_});
      // Rows count from 1, so a 0 marks a free place among the headings of the page.
      auto slot = std::find(record_.headings.begin(), record_.headings.end(), 0);
      if (slot == record_.headings.end()) return Fail(kCentred + "Zu viele Überschriften! ("_cp.str() + line + ")");
      *slot = static_cast<std::uint8_t>(line_);
    }
    rows_[line_ - 1] = line;
  }
  if (++line_ > height_) return EndPage();
  return true;
}

// Runs in both passes so that their page numbers agree, but writes only in pass 2. The record,
// rows and counts start afresh, while pending flags carry over to the next page.
bool HelpLayout::EndPage() {
  if (writing()) {
    record_.page_number = static_cast<std::int16_t>(page_);
    if (!writer_->WritePage({record_, rows_}))
      return Fail(kCentred + "Fehler beim Schreiben in KORVADEX.HLP!"_cp.str());
    record_ = {};
    std::fill(rows_.begin(), rows_.end(), std::string());
    highlight_count_ = 0;
    link_count_ = 0;
  }
  // Reported before page_ moves on, so the listener gets the number of the page just ended.
  if (progress_ != nullptr) progress_->PageDone(writing() ? 2 : 1, page_);
  ++page_;
  line_ = 1;
  return true;
}

bool HelpLayout::Directive(char letter, std::string_view argument) {
  switch (letter) {
    case 'F':
    case 'U':
      if (!builder_.FinishPendingLine()) return false;
      // Finishing the line may already have filled the page. If it took the last row, LineFinished
      // has called EndPage and line_ is 1 again, so the break adds no empty page.
      return line_ < 2 || EndPage();
    case 'H': highlight_pending_ = true; return true;
    case 'S': keyword_pending_ = true; return true;
    case 'I': contents_pending_ = contents_pending_ || writing(); return true;
    case 'M':
      if (writing()) return true;
      // emplace refuses a name that is already there. Names are compared as MarkName returns them,
      // so two that differ only in blanks or behind the 30th character are duplicates.
      if (!marks_.emplace(MarkName(argument), page_).second) return Fail(kCentred + "Doppelte Markierung!"_cp.str());
      return true;
    case 'G': return !writing() || AssignHelpNumbers(argument);
    default: return true;
  }
}

bool HelpLayout::Link(std::string_view text, std::string_view name) {
  link_pending_ = true;
  // Pass 1 cannot look the name up, since its mark may stand further on, but the flag is set above
  // so that the word is placed as in pass 2.
  if (!writing()) return true;
  link_text_ = "{$V " + std::string(text) + "=" + std::string(name) + "}";
  const auto mark = marks_.find(std::string(name));
  if (mark == marks_.end()) return Fail(kCentred + "Ungültiger Verweis "_cp.str() + link_text_ + "!");
  link_target_ = mark->second;
  return true;
}

bool HelpLayout::AssignHelpNumbers(std::string_view argument) {
  const auto invalid = [this](const std::string& name) {
    return Fail(kCentred + "Ungültige Hilfebezeichnung ({$G "_cp.str() + name + "}");
  };
  std::vector<HelpNameRange> ranges;
  std::string bad_name;
  if (!ParseHelpNames(argument, &ranges, &bad_name)) return invalid(bad_name);
  for (const HelpNameRange& range : ranges) {
    const HelpDefinition* first = FindDefinition(definitions_, UpperCaseText(range.first));
    if (first == nullptr) return invalid(range.first);
    int last_number = first->help_number;
    if (range.is_range) {
      const HelpDefinition* last = FindDefinition(definitions_, UpperCaseText(range.last));
      // A range that runs backwards would never reach its end.
      if (last == nullptr || last->help_number < first->help_number) return invalid(range.last);
      last_number = last->help_number;
    }
    // A range takes in the numbers between its ends even if no definition has them: names with the
    // numbers 10 and 13 assign 10, 11, 12 and 13 to this page.
    for (int number = first->help_number; number <= last_number; ++number) {
      if (!AddHelpNumber(number)) return false;
    }
  }
  return true;
}

bool HelpLayout::AddHelpNumber(int help_number) {
  // lower_bound finds the place that keeps the table ascending. An equal number at that place was
  // assigned before, on this page or an earlier one.
  const auto place =
      std::lower_bound(help_numbers_.begin(), help_numbers_.end(), help_number,
                       [](const help::HelpNumberEntry& entry, int number) { return entry.help_number < number; });
  if (place != help_numbers_.end() && place->help_number == help_number) {
    return Fail("Hilfenummer doppelt vergeben!");
  }
  help_numbers_.insert(place, {help_number, page_});
  return true;
}

// For pass 2 only, as it uses writer_ without a check. It does not flush the builder:
// SourceReader::Read has already handed over an unfinished last line with end_of_line set.
bool HelpLayout::Finish() {
  if (!EndPage()) return false;
  if (!writer_->Finish(contents_, keywords_.entries(), help_numbers_)) {
    return Fail(kCentred + "Fehler beim Schreiben in KORVADEX.HLP!"_cp.str());
  }
  return true;
}

CompileResult Failure(std::string message, int flags = kErrorBox) { return {false, std::move(message), flags}; }

// Runs one pass over the source from its start.
CompileResult RunPass(std::istream& source, HelpLayout& layout) {
  // Reading to the end in pass 1 leaves the stream failed, and seekg does not move a failed
  // stream.
  source.clear();
  source.seekg(0);
  SourceReader reader(source, OutputKind::kHelp, layout);
  if (source && reader.Read()) return {true, {}, 0};
  if (!source || reader.read_failed()) {
    return Failure(kCentred + "Fehler beim Lesen von KORVADEX.HSD!"_cp.str());
  }
  // An unknown directive stops the reader without calling the layout, so the layout holds no
  // message for it and the reader is asked first.
  if (!reader.error().empty()) return Failure(reader.error());
  return Failure(layout.error(), layout.error_flags());
}

}  // namespace

// The padding keeps the text at one length per kind of pass up to page 999 and 999999 bytes.
std::string ProgressText(int pass, int page, long free_bytes) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%3d. Seite, %6ld Bytes frei", page, free_bytes);
  return pass == 0 ? std::string(buffer) : std::to_string(pass) + ".Pass, " + buffer;
}

CompileResult CompileHelp(std::istream& source, const std::vector<HelpDefinition>& definitions,
                          const help::WindowRect& rect, help::ByteOutput& output, ProgressListener* progress) {
  try {
    std::map<std::string, int> marks;
    HelpLayout counting(rect, definitions, marks, nullptr, progress);
    if (CompileResult pass = RunPass(source, counting); !pass.ok) return pass;

    // The writer starts only after pass 1 has succeeded, so a duplicate mark leaves the output
    // untouched. A failure in pass 2 can leave part of a file behind.
    help::HelpFileWriter writer(output, rect);
    if (!writer.Begin()) return Failure(kCentred + "Fehler beim Schreiben in KORVADEX.HLP!"_cp.str());
    HelpLayout writing(rect, definitions, marks, &writer, progress);
    if (CompileResult pass = RunPass(source, writing); !pass.ok) return pass;
    if (!writing.Finish()) return Failure(writing.error(), writing.error_flags());
    return {true, {}, 0};
  } catch (const std::bad_alloc&) {
    return Failure(kCentred + "Nicht genügend Arbeitsspeicher!"_cp.str());
  }
}

}  // namespace quorvel
