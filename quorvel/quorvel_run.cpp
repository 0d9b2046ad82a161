/*
 * Runs the two jobs around the formatter and the compiler: each loads its input wholly into
 * memory, creates the output file, hands both to the worker and commits only on success. A failure
 * shows its message and returns at once; the output object then goes out of scope uncommitted, so
 * an older result stays in place. The unattended run does the manual first and the help file
 * second and turns the outcomes into an exit code.
 */
#include "quorvel/quorvel_run.h"

#include <sstream>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "platform/os/file.h"
#include "platform/os/system.h"
#include "quorvel/definition_file.h"
#include "quorvel/output_file.h"

namespace quorvel {
namespace {

using namespace text_literals;

constexpr char kSourceName[] = "KORVADEX.HSD";
constexpr char kDefinitionName[] = "KVHLP.DEF";
constexpr char kHelpName[] = "KORVADEX.HLP";
constexpr char kManualName[] = "KORVADEX.DOC";
constexpr std::size_t kDefinitionSizeLimit = 1 << 20;
constexpr std::size_t kSourceSizeLimit = 64 << 20;

// Hands back the outcome it was given, so a failing step can show its message and leave in one
// statement.
JobOutcome Report(JobOutcome outcome, std::string_view message, int flags = kMfError | kMfOkButton) {
  MessageBox(message, flags);
  return outcome;
}

// The sources in the current directory, else beside the program, among the supplied files of an
// installation or along PATH.
std::string FindSource(const char* name) { return os::SearchFile(name, os::StandardSearchList()); }

}  // namespace

JobOutcome FormatManualFile(const FormatSettings& settings, ProgressListener* progress) {
  const std::string source_path = FindSource(kSourceName);
  // kGivenUp marks a failure before formatting starts; once FormatManual has run, a failure is
  // kFailed. CompileHelpFile makes no such difference and returns kFailed throughout.
  if (source_path.empty()) return Report(JobOutcome::kGivenUp, "\003Datei KORVADEX.HSD nicht gefunden!"_cp);
  std::string text;
  if (os::ReadWholeFile(source_path, &text, kSourceSizeLimit) != os::kOk) {
    return Report(JobOutcome::kGivenUp, "\003Fehler beim Öffnen von KORVADEX.HSD!"_cp);
  }
  std::istringstream source(text);
  // Comes after the source was read, so a missing source never starts an output file.
  OutputFile output;
  if (output.Create(kManualName) != os::kOk) {
    return Report(JobOutcome::kGivenUp, "\003Fehler beim Anlegen von KORVADEX.DOC!"_cp);
  }
  const CompileResult result = FormatManual(source, settings, output, progress);
  if (!result.ok) return Report(JobOutcome::kFailed, result.message, result.flags);
  if (output.Commit() != os::kOk) return Report(JobOutcome::kFailed, "\003Fehler beim Schreiben in KORVADEX.DOC!"_cp);
  return JobOutcome::kDone;
}

JobOutcome CompileHelpFile(const help::WindowRect& rect, ProgressListener* progress) {
  std::string bytes;
  const std::string definition_path = FindSource(kDefinitionName);
  if (definition_path.empty() || os::ReadWholeFile(definition_path, &bytes, kDefinitionSizeLimit) != os::kOk) {
    return Report(JobOutcome::kFailed, "\003Fehler beim Lesen von KVHLP.DEF!"_cp);
  }
  std::vector<HelpDefinition> definitions;
  // The definitions are checked before the source is read, so an invalid KVHLP.DEF ends the job
  // with no output file begun.
  if (ParseDefinitionFile(bytes, &definitions) != DefinitionStatus::kOk) {
    return Report(JobOutcome::kFailed, "\003Datei KVHLP.DEF ungültig!"_cp);
  }
  std::string text;
  if (os::ReadWholeFile(FindSource(kSourceName), &text, kSourceSizeLimit) != os::kOk) {
    return Report(JobOutcome::kFailed, "\003Fehler beim Lesen von KORVADEX.HSD!"_cp);
  }
  std::istringstream source(text);
  OutputFile output;
  if (output.Create(kHelpName) != os::kOk) {
    return Report(JobOutcome::kFailed, "\003Fehler beim Schreiben in KORVADEX.HLP!"_cp);
  }
  const CompileResult result = CompileHelp(source, definitions, rect, output, progress);
  if (!result.ok) return Report(JobOutcome::kFailed, result.message, result.flags);
  if (output.Commit() != os::kOk) return Report(JobOutcome::kFailed, "\003Fehler beim Schreiben in KORVADEX.HLP!"_cp);
  return JobOutcome::kDone;
}

// A manual that could not be formatted is a failure here too, even when the menu would have
// stayed: without a screen nobody could act on the message, and exit code 0 would claim success.
int RunUnattended(const FormatSettings& settings, const help::WindowRect& rect, ProgressListener* progress) {
  // The help file is not attempted after a failed manual; a manual already committed stays when
  // the help file then fails.
  if (FormatManualFile(settings, progress) != JobOutcome::kDone) return kExitError;
  if (CompileHelpFile(rect, progress) != JobOutcome::kDone) return kExitError;
  return kExitOk;
}

}  // namespace quorvel
