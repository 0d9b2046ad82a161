// A prompter for tests: answers message boxes from a queue (kCmCancel when it runs dry, as if
// the user pressed Esc) and records every message, so a test can check what the user saw.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/prompter.h"

class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    std::string text;  // code page 437, as passed
    int flags;
  };

  // Installs itself as the current prompter while it lives.
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  // Queues the command returned by the next message box, and the next input box's result.
  void Answer(int command) { answers_.push_back(command); }
  void AnswerInput(int command, std::string text) { inputs_.push_back({command, std::move(text)}); }

  int MessageBox(std::string_view text, int flags) override;
  int InputBox(std::string_view title, std::string_view label, std::string* text, int max_length,
               int help_context) override;

  const std::vector<Shown>& shown() const { return shown_; }
  // The texts shown so far, converted to UTF-8 with line breaks and centring bytes kept.
  std::vector<std::string> ShownUtf8() const;
  // The last text shown in UTF-8, or empty.
  std::string LastUtf8() const;
  int OutOfMemoryReports() const { return out_of_memory_reports_; }
  void OutOfMemory() override;

 private:
  struct Input {
    int command;
    std::string text;
  };
  std::deque<int> answers_;
  std::deque<Input> inputs_;
  std::vector<Shown> shown_;
  int out_of_memory_reports_ = 0;
  Prompter* previous_;
};
