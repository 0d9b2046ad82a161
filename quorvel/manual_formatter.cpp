/*
 * Turns the source into pages by a chain of callbacks: the reader hands words and directives to
 * the layout, the layout passes words to its line builder, and the builder returns finished lines
 * to the layout, which writes and counts them. The page number moves on as soon as a page is full,
 * so keywords and titles are noted before their line can close it. Both lists are gathered while
 * reading and written last through the same line path, so they break into pages too.
 */
#include "quorvel/manual_formatter.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "quorvel/help_source.h"
#include "quorvel/keyword_table.h"
#include "quorvel/line_builder.h"

namespace quorvel {
namespace {

using namespace text_literals;

constexpr int kErrorBox = kMfError | kMfOkButton;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0C';

std::string PageNumberText(int page) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%4d", page);
  return buffer;
}

// Blanks on both sides until the text is at least `width` long, then cut to `width`.
std::string Centred(std::string text, int width) {
  while (static_cast<int>(text.size()) < width) text = " " + text + " ";
  // Blanks come in pairs, so an odd gap overshoots by one and the cut takes it from the right:
  // "Inhalt" in 75 columns grows to 76 and keeps 35 blanks on the left, 34 on the right.
  return text.substr(0, static_cast<std::size_t>(width));
}

class ManualLayout final : public SourceHandler, public LineSink {
 public:
  // The builder receives *this while the layout is still under construction, which works because
  // LineBuilder only stores the reference.
  ManualLayout(const FormatSettings& settings, help::ByteOutput& output, ProgressListener* progress)
      : settings_(settings),
        output_(output),
        progress_(progress),
        builder_({settings.TextWidth(), settings.hyphenation, settings.justification, false}, *this) {}

  bool Begin();
  bool Word(std::string_view word, bool end_of_line) override;
  bool Directive(char letter, std::string_view argument) override;
  bool Link(std::string_view, std::string_view) override { return true; }
  bool LineFinished(const std::string& line, const std::vector<int>& inserted_columns) override;
  // The keyword index and the contents.
  bool Finish();
  const std::string& error() const { return error_; }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool Write(std::string_view bytes);
  bool WriteHeading(std::string_view label);
  bool NewPage();
  bool WriteListLine(const std::string& title, const std::string& pages);
  int FirstTextLine() const { return settings_.margin_top + 2; }

  const FormatSettings& settings_;
  help::ByteOutput& output_;
  ProgressListener* progress_;
  LineBuilder builder_;
  int page_ = 1;
  int line_counter_ = 0;
  bool contents_pending_ = false;
  bool keyword_pending_ = false;
  std::vector<help::ContentsEntry> contents_;
  KeywordTable keywords_;
  std::string error_;
};

bool ManualLayout::Write(std::string_view bytes) {
  return output_.Append(bytes) || Fail("\003Fehler beim Schreiben in KORVADEX.DOC!"_cp.str());
}

bool ManualLayout::WriteHeading(std::string_view label) {
  // With 80 columns, 70 blanks, "Seite " and the four-wide number fill the line exactly; the max
  // keeps a width below 10 from turning into a huge unsigned count.
  std::string heading(static_cast<std::size_t>(std::max(settings_.line_width - 10, 0)), ' ');
  heading += label;
  heading += PageNumberText(page_);
  heading += kLineEnd;
  line_counter_ = FirstTextLine();
  return Write(heading);
}

bool ManualLayout::Begin() {
  std::string top;
  for (int i = 0; i < settings_.margin_top; ++i) top += kLineEnd;
  return Write(top) && WriteHeading("Seite");
}

bool ManualLayout::NewPage() {
  std::string top(1, kFormFeed);
  for (int i = 0; i < settings_.margin_top; ++i) top += kLineEnd;
  if (!Write(top)) return false;
  ++page_;
  if (progress_ != nullptr) progress_->PageDone(0, page_);
  return WriteHeading("Seite ");
}

bool ManualLayout::Word(std::string_view word, bool end_of_line) {
  if (!builder_.PlaceWord(word)) return false;
  // The word is noted after it was placed, because placing it may finish a full page and move
  // page_ on, and before the paragraph ends, which may do the same. An empty word leaves the flag
  // set for the next one.
  if (!word.empty() && std::exchange(keyword_pending_, false) && !keywords_.Add(word, page_, &error_)) return false;
  return !end_of_line || builder_.EndParagraph();
}

bool ManualLayout::Directive(char letter, std::string_view) {
  switch (letter) {
    case 'F':
      if (!builder_.FinishPendingLine()) return false;
      // Finishing the pending line may already have opened a new page; the counter then stands at
      // the first text line and no second, empty page follows.
      return line_counter_ <= FirstTextLine() || NewPage();
    case 'I': contents_pending_ = true; return true;
    case 'S': keyword_pending_ = true; return true;
    default: return true;
  }
}

// Empty lines are dropped while the page holds no text line yet, so that no page starts with
// blank lines (also pages begun by {$F}, which count their lines like every other page).
bool ManualLayout::LineFinished(const std::string& line, const std::vector<int>&) {
  if (line.empty() && line_counter_ == FirstTextLine()) return true;
  if (contents_pending_) {
    contents_pending_ = false;
    contents_.push_back({line.substr(0, help::kTitleLimit), page_});
  }
  std::string text(static_cast<std::size_t>(settings_.margin_left), ' ');
  text += line;
  text += kLineEnd;
  if (!Write(text)) return false;
  // With 72 lines and margins of 2 the counter starts at 4 and may reach 68, so the 65th text line
  // makes it 69 and opens the next page at once.
  return ++line_counter_ <= settings_.page_lines - settings_.margin_bottom - settings_.margin_top || NewPage();
}

// A line of an index: L blanks, the title, dots, the pages; N characters unless the pages need more.
bool ManualLayout::WriteListLine(const std::string& title, const std::string& pages) {
  std::string line(static_cast<std::size_t>(settings_.margin_left), ' ');
  line += title;
  // The line already holds the margin here and LineFinished puts it in front again: with N = 75
  // and L = 5, a 7-letter title and "3, 12" get 58 dots, and the written line is 80 wide.
  const int dots = settings_.TextWidth() - static_cast<int>(line.size() + pages.size());
  if (dots > 0) line.append(static_cast<std::size_t>(dots), '.');
  return LineFinished(line + pages, {});
}

bool ManualLayout::Finish() {
  if (!builder_.FinishPendingLine() || !NewPage()) return false;
  // A {$I} with no line after it would otherwise make the index title a contents entry. The
  // cleared flag also keeps LineFinished from growing contents_ while the loop below walks it.
  contents_pending_ = false;
  if (!LineFinished(Centred("Stichwortverzeichnis", settings_.TextWidth()), {})) return false;
  for (const help::KeywordEntry& entry : keywords_.entries()) {
    std::string pages;
    for (const int page : entry.pages) pages += (pages.empty() ? "" : ", ") + std::to_string(page);
    if (!WriteListLine(entry.keyword, pages)) return false;
  }
  if (!NewPage() || !LineFinished(Centred("Inhalt", settings_.TextWidth()), {})) return false;
  for (const help::ContentsEntry& entry : contents_) {
    if (!WriteListLine(entry.title, std::to_string(entry.page))) return false;
  }
  return true;
}

}  // namespace

CompileResult FormatManual(std::istream& source, const FormatSettings& settings, help::ByteOutput& output,
                           ProgressListener* progress) {
  // Tested before the layout exists, because its line builder asserts a width of at least 1.
  if (settings.TextWidth() < 1) return {false, "\x03Zeichen pro Zeile: ungültiger Wert!"_cp.str(), kErrorBox};
  try {
    ManualLayout layout(settings, output, progress);
    SourceReader reader(source, OutputKind::kManual, layout);
    if (!layout.Begin()) return {false, layout.error(), kErrorBox};
    if (!reader.Read()) {
      if (reader.read_failed()) return {false, "\003Fehler beim Lesen aus KORVADEX.HSD!"_cp.str(), kErrorBox};
      // An empty reader message means the layout stopped the run, so its own error is the one to
      // show.
      return {false, reader.error().empty() ? layout.error() : reader.error(), kErrorBox};
    }
    if (!layout.Finish()) return {false, layout.error(), kErrorBox};
    return {true, {}, 0};
  } catch (const std::bad_alloc&) {
    return {false, "\003Der freie Speicherplatz reicht nicht aus!"_cp.str(), kErrorBox};
  }
}

}  // namespace quorvel
