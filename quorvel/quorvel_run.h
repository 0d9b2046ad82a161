// Quorvel's two jobs on files, as the menu commands and the unattended run "ntf" start them:
// formatting the manual and compiling the help file. Every message goes to the user through the
// prompter as an error box with an OK button.
#pragma once

#include "planner/help/help_file.h"
#include "quorvel/help_compiler.h"
#include "quorvel/manual_formatter.h"

namespace quorvel {

enum class JobOutcome {
  kDone,
  kGivenUp,  // a message was shown before anything was written; the menu stays
  kFailed,   // a message was shown; the program ends with exit code 255
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 255;

// Formats KORVADEX.HSD (searched in the program's directory, then along PATH) into KORVADEX.DOC
// in the current directory.
JobOutcome FormatManualFile(const FormatSettings& settings, ProgressListener* progress);

// Compiles KORVADEX.HSD with KVHLP.DEF, both from the current directory, into KORVADEX.HLP there.
JobOutcome CompileHelpFile(const help::WindowRect& rect, ProgressListener* progress);

// The unattended run: format the manual, then compile the help file. Returns the exit code: 0, or
// 255 after the first job that did not succeed.
int RunUnattended(const FormatSettings& settings, const help::WindowRect& rect, ProgressListener* progress);

}  // namespace quorvel
