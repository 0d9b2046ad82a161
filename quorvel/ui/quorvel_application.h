// Quorvel's screen: the menu bar ("≡", "Hilfedatei", "Dokumentation") and status line, the
// dialogs for the help window's size and position, the manual's format and the video mode, and
// the two jobs (compile the help file, format the manual) started from the menus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "planner/commands/commands.h"
#include "planner/help/help_file.h"
#include "planner/ui/message_box.h"
#include "platform/tui/program.h"
#include "quorvel/manual_formatter.h"
#include "quorvel/quorvel_run.h"
#include "quorvel/ui/progress_window.h"

// Quorvel's messages: the planner's message boxes, with Quorvel's own out-of-memory text.
class QuorvelPrompter : public DialogPrompter {
 public:
  using DialogPrompter::DialogPrompter;
  void OutOfMemory() override;
};

class QuorvelApplication : public tui::Program {
 public:
  static constexpr tui::Point kSmallestWindow = {30, 7};

  // Unless `parameter` begins with "A" (either case) or the screen has no colours, asks the
  // terminal for 50 lines.
  QuorvelApplication(tui::Backend& backend, const std::string& parameter);

  void HandleEvent(tui::Event& event) override;
  // 0, or 255 after a job failed (the program then ends).
  int exit_code() const { return exit_code_; }
  const help::WindowRect& help_window_rect() const { return help_window_rect_; }
  const quorvel::FormatSettings& format_settings() const { return format_settings_; }

 protected:
  std::unique_ptr<tui::MenuBar> CreateMenuBar(const tui::Rect& bounds) override;
  std::unique_ptr<tui::StatusLine> CreateStatusLine(const tui::Rect& bounds) override;

 private:
  bool Dispatch(std::uint16_t command);
  void SizeDialog();
  void FormatDialog();
  void VideoModeDialog();
  // Runs a job under a progress window of `size` showing `text`; a failed job ends the
  // program with 255.
  void RunJob(tui::Point size, const std::string& text, const std::function<quorvel::JobOutcome(ProgressWindow*)>& job);

  help::WindowRect help_window_rect_;
  quorvel::FormatSettings format_settings_;
  int exit_code_ = 0;
  QuorvelPrompter prompter_;
  ScopedPrompter prompter_scope_;
};
