// A prompter that shows nothing and answers every question as cancelled, for logic whose
// messages the commands replace with their own or do not want (a printer driver of the settings
// that cannot be loaded is no concern of a query).
#pragma once

#include "common/prompter.h"

class QuietPrompter final : public Prompter {
 public:
  int MessageBox(std::string_view, int) override { return kCmCancel; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
};
