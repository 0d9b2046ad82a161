// Fuzz targets meet thousands of bad files: their messages are answered as if cancelled and
// not shown anywhere.
#pragma once

#include "common/prompter.h"

class SilentPrompter final : public Prompter {
 public:
  int MessageBox(std::string_view, int) override { return kCmCancel; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
};

// Makes the silent prompter current for the rest of the run.
inline void InstallSilentPrompter() {
  static SilentPrompter prompter;
  SetPrompter(&prompter);
}
