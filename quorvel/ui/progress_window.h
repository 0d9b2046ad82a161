// The window Quorvel shows while it compiles or formats: a centred text and a progress line
// ("1.Pass,  12. Seite, 123456 Bytes frei"), redrawn at once whenever a page is done, because the
// job runs to its end inside one command.
#pragma once

#include <string>

#include "platform/tui/controls.h"
#include "platform/tui/window.h"
#include "quorvel/help_compiler.h"

class ProgressWindow : public tui::Window, public quorvel::ProgressListener {
 public:
  // A window of `size` without title and close box, centred in `desktop_size`.
  ProgressWindow(tui::Point size, tui::Point desktop_size, const std::string& text);
  void PageDone(int pass, int page) override;

 private:
  tui::StaticText* line_;
};
