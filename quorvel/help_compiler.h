// The help compiler: turns the help source into the compiled help file (planner/help/help_file.h),
// laid out in pages of exactly the help window's size.
//
// The source is read twice with one layout routine. Pass 1 only counts lines and pages to learn
// the page of every mark ({$M}); pass 2 lays the text out again identically and writes the pages
// with their highlights, links and heading lines, then the contents, keyword and help-number
// tables, and the header last.
//
// Layout invariants (both passes):
//   1. A finished line goes to row `line` of page `page`; an empty line at row 1 is dropped.
//   2. After row H the page is written and the next line is row 1 of the next page.
//   3. {$F}/{$U} finish the pending line and end the page if it holds a row.
//   4. At the end of the source the current page is written even without rows.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "planner/help/help_file.h"
#include "quorvel/definition_file.h"

namespace quorvel {

// Told about every page the compiler or formatter completes (the progress line of the screen).
class ProgressListener {
 public:
  virtual ~ProgressListener() = default;
  // `pass` is 1 or 2 for the compiler, 0 for the formatter.
  virtual void PageDone(int pass, int page) = 0;
};

// "1.Pass,  12. Seite, 123456 Bytes frei" (pass 1 or 2), "  12. Seite, 123456 Bytes frei" (pass 0).
std::string ProgressText(int pass, int page, long free_bytes);

struct CompileResult {
  bool ok = false;
  std::string message;  // code page 437, for the error box; empty when ok
  int flags = 0;        // the message box flags
};

// Compiles `source` (read from its start, twice) with `definitions` into `output`, which must be
// empty. The page size comes from `rect`. `progress` may be null.
CompileResult CompileHelp(std::istream& source, const std::vector<HelpDefinition>& definitions,
                          const help::WindowRect& rect, help::ByteOutput& output, ProgressListener* progress);

}  // namespace quorvel
