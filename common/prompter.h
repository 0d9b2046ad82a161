// The one narrow interface through which logic asks the user something.
//
// Logic never opens a window itself: it calls the current prompter. The planner's screen installs
// a prompter built from real dialogs; tests install a scripted fake; without either, messages go
// to standard error as single UTF-8 lines and every question is answered as if cancelled.
//
// Texts are code page 437. In message texts a carriage return starts a new line and the byte 3
// at the start of a line centres it.
#pragma once

#include <string>
#include <string_view>

#include "common/standard_commands.h"

// Message kinds (the two low bits of the flags) and buttons (one bit each).
enum MessageFlags : int {
  kMfWarning = 0,
  kMfError = 1,
  kMfInformation = 2,
  kMfConfirmation = 3,
  kMfYesButton = 0x0100,
  kMfNoButton = 0x0200,
  kMfOkButton = 0x0400,
  kMfCancelButton = 0x0800,
  kMfYesNoCancel = kMfYesButton | kMfNoButton | kMfCancelButton,
};

// Answers of the file-error question.
inline constexpr int kRetry = 1016;
inline constexpr int kGiveUp = 1015;

// The status code's German text, cut to 46 characters ("1003 (Unbekannter Fehler)" for codes
// without a text of their own).
std::string FileErrorText(int status);

// What failed: "Datei <name>: <error text>!"; the name is cut to 79 characters.
std::string FileErrorStatement(int status, std::string_view file_name);
// The text of a question whether to repeat what `statement` says failed: the statement and " - ",
// then a centred line "Wiederholen?".
std::string RetryMessage(std::string_view statement);
// The text the file-error question shows: RetryMessage of FileErrorStatement.
std::string FileErrorMessage(int status, std::string_view file_name);

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows `text` with the kind and the buttons of `flags`; returns the command of the button
  // pressed, kCmCancel when the box was closed with Esc.
  virtual int MessageBox(std::string_view text, int flags) = 0;

  // Asks for one line of text. `text` holds the initial text and, unless the result is kCmCancel,
  // the text typed. Returns the command that closed the box.
  virtual int InputBox(std::string_view title, std::string_view label, std::string* text, int max_length,
                       int help_context) = 0;

  // Asks whether to repeat a failed file operation: kRetry or kGiveUp. By default the message box
  // with FileErrorQuestion and yes/no/cancel; yes means kRetry.
  virtual int FileError(int status, std::string_view file_name);

  // The text of that question: FileErrorMessage, unless the prompter must fit it into its box.
  virtual std::string FileErrorQuestion(int status, std::string_view file_name) const {
    return FileErrorMessage(status, file_name);
  }

  // Asks whether to repeat what `statement` says has failed ("Server …: nicht erreichbar!"):
  // kRetry or kGiveUp. By default the message box with RetryQuestion and yes/no/cancel.
  virtual int Retry(std::string_view statement);
  // The text of that question: RetryMessage, unless the prompter must fit it into its box.
  virtual std::string RetryQuestion(std::string_view statement) const;
  // Reports that memory ran out: "Der Arbeitsspeicher reicht für die gewünschte Aktion nicht aus!"
  virtual void OutOfMemory();
};

// Where nobody can answer (standard error, a command without the screen): the message box says
// what failed without asking, and the question counts as declined.
class StatementPrompter : public Prompter {
 public:
  std::string FileErrorQuestion(int status, std::string_view file_name) const override {
    return FileErrorStatement(status, file_name);
  }
  std::string RetryQuestion(std::string_view statement) const override { return std::string(statement); }
};

// The prompter logic talks to. Never null.
Prompter& CurrentPrompter();

// Shorthands for the current prompter's questions, named as the rest of the system knows them.
int MessageBox(std::string_view text, int flags);
int InputBox(std::string_view title, std::string_view label, std::string* text, int max_length, int help_context);
int FileErrorDialog(int status, std::string_view file_name);
int RetryDialog(std::string_view statement);

// Makes `prompter` current until the returned previous one is installed again; nullptr restores
// the standard-error prompter. The caller keeps ownership and keeps it alive while it is current.
Prompter* SetPrompter(Prompter* prompter);

// Installs a prompter for the lifetime of this object (tests, dialogs).
class ScopedPrompter {
 public:
  explicit ScopedPrompter(Prompter* prompter) : previous_(SetPrompter(prompter)) {}
  ~ScopedPrompter() { SetPrompter(previous_); }
  ScopedPrompter(const ScopedPrompter&) = delete;
  ScopedPrompter& operator=(const ScopedPrompter&) = delete;

 private:
  Prompter* previous_;
};

// A message text as one UTF-8 line: line breaks become blanks, centring bytes are dropped.
std::string MessageLineUtf8(std::string_view text);
