// The manual formatter: turns the help source into KORVADEX.DOC, a paginated plain-text manual in
// code page 437 with CR LF line ends and form feeds between pages.
//
// Page layout (P lines per sheet, T top and B bottom margin, C characters per line, L left
// margin, text width N = C - L):
//   T empty lines; the heading "Seite" + page number (4 wide) ending at column C ("Seite " on
//   every page after the first, which starts with a form feed instead);
//   one empty line is implied by the line counter, which starts at T + 2;
//   text lines behind L blanks until the counter exceeds P - B - T.
// At the end: a page with the keyword index ("Stichwortverzeichnis") and one with the contents
// ("Inhalt"), each entry filled with dots up to N characters in front of its page numbers.
#pragma once

#include <istream>
#include <string>

#include "planner/help/help_file.h"
#include "quorvel/help_compiler.h"

namespace quorvel {

// The format dialog's settings; they live for one run of Quorvel.
struct FormatSettings {
  int page_lines = 72;    // P, lines per sheet
  int line_width = 80;    // C, characters per line including the left margin
  int margin_left = 5;    // L
  int margin_top = 2;     // T
  int margin_bottom = 2;  // B
  bool hyphenation = true;
  bool justification = true;

  int TextWidth() const { return line_width - margin_left; }
};

// Formats `source` into `output`. Errors during formatting end the run (result not ok) with the
// message for the error box. Settings whose text width is below 1 are refused before anything is
// written. `progress` may be null.
CompileResult FormatManual(std::istream& source, const FormatSettings& settings, help::ByteOutput& output,
                           ProgressListener* progress);

}  // namespace quorvel
