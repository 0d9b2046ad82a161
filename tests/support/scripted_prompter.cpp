/*
 * Stands in for the user: each box is recorded first and then answered from its queue, message
 * boxes and input boxes having separate ones.
 */
#include "tests/support/scripted_prompter.h"

#include "common/cp437.h"

// Keeps the prompter it replaces for the destructor to put back, so nested instances must end in
// reverse order.
ScriptedPrompter::ScriptedPrompter() : previous_(SetPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter() { SetPrompter(previous_); }

int ScriptedPrompter::MessageBox(std::string_view text, int flags) {
  shown_.push_back({std::string(text), flags});
  if (answers_.empty()) return kCmCancel;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

int ScriptedPrompter::InputBox(std::string_view title, std::string_view, std::string* text, int, int) {
  shown_.push_back({std::string(title), 0});
  if (inputs_.empty()) return kCmCancel;
  Input input = inputs_.front();
  inputs_.pop_front();
  // On cancel, as with an empty queue, the caller's text stays untouched.
  if (input.command != kCmCancel) *text = input.text;
  return input.command;
}

void ScriptedPrompter::OutOfMemory() {
  ++out_of_memory_reports_;
  Prompter::OutOfMemory();
}

std::vector<std::string> ScriptedPrompter::ShownUtf8() const {
  std::vector<std::string> texts;
  for (const Shown& shown : shown_) texts.push_back(cp437::ToUtf8(shown.text));
  return texts;
}

std::string ScriptedPrompter::LastUtf8() const {
  return shown_.empty() ? std::string() : cp437::ToUtf8(shown_.back().text);
}
