// The planner's message box and input box, and the prompter built from them, through which the
// logic asks the user while the screen runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/prompter.h"
#include "platform/tui/program.h"

// A dialog of 40 × 9 centred on the desktop, titled by the message kind, with the text and one
// button for each button flag (Ja, Nein, OK, Abbr); returns the command of the button pressed,
// cancel for Esc.
std::uint16_t RunMessageBox(tui::Program& program, std::string_view text, int flags);
// The same box with a title of its own ("Erinnerung").
std::uint16_t RunTitledMessageBox(tui::Program& program, std::string_view title, std::string_view text, int flags);

// The file-error question as the message box shows it: FileErrorMessage, with a file name too long
// for a line of the box, or for the question to show below it, shortened in its middle ("...").
std::string FileErrorBoxText(int status, std::string_view file_name);
// The retry question of `statement` as the message box shows it: RetryMessage, with the statement
// shortened in its middle when a word of it is too long for a line or the question would not fit.
std::string RetryBoxText(std::string_view statement);

// A dialog of 60 × 8 with one labelled input line and "O~K~" and "~A~bbruch"; *text is put into
// the line and, unless the result is cancel, read back.
std::uint16_t RunInputBox(tui::Program& program, std::string_view title, std::string_view label, std::string* text,
                          int max_length, std::uint16_t help_context);

// The prompter of a running program.
class DialogPrompter : public Prompter {
 public:
  explicit DialogPrompter(tui::Program& program) : program_(program) {}
  int MessageBox(std::string_view text, int flags) override { return RunMessageBox(program_, text, flags); }
  int InputBox(std::string_view title, std::string_view label, std::string* text, int max_length,
               int help_context) override {
    return RunInputBox(program_, title, label, text, max_length, static_cast<std::uint16_t>(help_context));
  }
  std::string FileErrorQuestion(int status, std::string_view file_name) const override {
    return FileErrorBoxText(status, file_name);
  }
  std::string RetryQuestion(std::string_view statement) const override { return RetryBoxText(statement); }

 private:
  tui::Program& program_;
};
