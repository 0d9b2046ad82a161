/*
 * Builds the German error texts and passes questions to whichever prompter is installed. The free
 * functions go through one process-wide pointer, which starts at a fallback on standard error. A
 * file error travels from FileErrorDialog to the prompter's FileError, which takes its wording
 * from the virtual FileErrorQuestion and its answer from the virtual MessageBox, so a derived
 * prompter can replace either one alone. A retry question takes the same path through Retry and
 * RetryQuestion.
 */
#include "common/prompter.h"

#include <cstdio>

#include "common/cp437.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

// The view owns no bytes, so a text must live as long as the table; the named constants below do.
struct StatusText {
  int status;
  std::string_view text;
};

constexpr auto kNotFound = "Datei nicht gefunden"_cp;
constexpr auto kPathNotFound = "Pfad nicht gefunden"_cp;
constexpr auto kTooMany = "Zuviele Dateien geöffnet"_cp;
constexpr auto kDenied = "Dateizugriff verweigert"_cp;
constexpr auto kHandle = "Dateihandle zerstört"_cp;
constexpr auto kSameDrive = "Kann nur auf dem gleichen Laufwerk umbenennen"_cp;
constexpr auto kRead = "Fehler beim Lesen"_cp;
constexpr auto kWrite = "Fehler beim Schreiben"_cp;
constexpr auto kProtected = "Diskette ist schreibgeschützt"_cp;
constexpr auto kDrive = "Ungültige Laufwerksangabe"_cp;
constexpr auto kNotReady = "Laufwerk nicht bereit"_cp;
constexpr auto kCrc = "Prüfsummenfehler (Datenfehler)"_cp;
constexpr auto kDisk = "Diskettenfehler"_cp;
constexpr auto kSeek = "Kopf-Positionierungsfehler"_cp;
constexpr auto kWriteFault = "Schreibfehler"_cp;
constexpr auto kHardware = "Hardwarefehler"_cp;

// clang-format off
const StatusText kStatusTexts[] = {
    {2, kNotFound},  {3, kPathNotFound}, {4, kTooMany},      {5, kDenied},   {6, kHandle},
    {17, kSameDrive}, {100, kRead},      {101, kWrite},      {150, kProtected}, {151, kDrive},
    {152, kNotReady}, {154, kCrc},       {155, kDisk},       {156, kSeek},   {157, kDisk},
    {158, kDisk},     {160, kWriteFault}, {161, kDisk},      {162, kHardware},
};
// clang-format on

constexpr std::size_t kErrorTextLimit = 46;
constexpr std::size_t kFileNameLimit = 79;

// Used while no screen or test has installed a prompter: one UTF-8 line per message on standard
// error, and nobody there to say yes.
class StandardErrorPrompter final : public StatementPrompter {
 public:
  // The cancel answer makes FileError and Retry return kGiveUp, so a caller that repeats on kRetry
  // stops instead of looping with nobody there.
  int MessageBox(std::string_view text, int) override {
    std::fprintf(stderr, "%s\n", MessageLineUtf8(text).c_str());
    return kCmCancel;
  }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
};

StandardErrorPrompter standard_error_prompter;
Prompter* current_prompter = &standard_error_prompter;

}  // namespace

std::string FileErrorText(int status) {
  for (const StatusText& entry : kStatusTexts) {
    if (entry.status == status) return std::string(entry.text.substr(0, kErrorTextLimit));
  }
  // An unlisted code keeps its number in the text, as it is the only clue to the cause.
  std::string text = std::to_string(status) + " (Unbekannter Fehler)";
  return text.substr(0, kErrorTextLimit);
}

std::string FileErrorStatement(int status, std::string_view file_name) {
  // Status 2 with "A.DAT" gives "Datei A.DAT: Datei nicht gefunden!".
  return "Datei " + std::string(file_name.substr(0, kFileNameLimit)) + ": " + FileErrorText(status) + "!";
}

std::string RetryMessage(std::string_view statement) { return std::string(statement) + " - \r\x03Wiederholen?"; }

std::string FileErrorMessage(int status, std::string_view file_name) {
  return RetryMessage(FileErrorStatement(status, file_name));
}

int Prompter::FileError(int status, std::string_view file_name) {
  const int answer = MessageBox(FileErrorQuestion(status, file_name), kMfError | kMfYesNoCancel);
  // No, cancel and Esc all count as giving up; only an explicit yes repeats the operation.
  return answer == kCmYes ? kRetry : kGiveUp;
}

int Prompter::Retry(std::string_view statement) {
  const int answer = MessageBox(RetryQuestion(statement), kMfError | kMfYesNoCancel);
  return answer == kCmYes ? kRetry : kGiveUp;
}

std::string Prompter::RetryQuestion(std::string_view statement) const { return RetryMessage(statement); }

void Prompter::OutOfMemory() {
  // The centring byte is written in octal because an octal escape ends after three digits; "\x03"
  // would take the following "De" as further hex digits.
  MessageBox("\003Der Arbeitsspeicher reicht für die gewünschte Aktion nicht aus!"_cp, kMfError | kMfOkButton);
}

Prompter& CurrentPrompter() { return *current_prompter; }

int MessageBox(std::string_view text, int flags) { return CurrentPrompter().MessageBox(text, flags); }

int InputBox(std::string_view title, std::string_view label, std::string* text, int max_length, int help_context) {
  return CurrentPrompter().InputBox(title, label, text, max_length, help_context);
}

int FileErrorDialog(int status, std::string_view file_name) { return CurrentPrompter().FileError(status, file_name); }

int RetryDialog(std::string_view statement) { return CurrentPrompter().Retry(statement); }

Prompter* SetPrompter(Prompter* prompter) {
  Prompter* previous = current_prompter;
  // Null is replaced here, so CurrentPrompter can dereference the pointer unchecked.
  current_prompter = prompter != nullptr ? prompter : &standard_error_prompter;
  return previous;
}

std::string MessageLineUtf8(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      // A break adds no blank at the start of the line or after another blank: "! -
      // \r\x03Wiederholen?" becomes "! - Wiederholen?", with one blank after the dash.
      if (!line.empty() && line.back() != ' ') line.push_back(' ');
    } else if (c != '\x03') {
      line.push_back(c);
    }
  }
  return cp437::ToUtf8(line);
}
