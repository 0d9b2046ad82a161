// The standard file dialog: a name to type, the files of a directory that match a wildcard,
// the directories to change into, and an open button.
#pragma once

#include <string>
#include <string_view>

#include "common/text_literal.h"
#include "platform/tui/controls.h"
#include "platform/tui/program.h"

namespace tui {

namespace file_dialog_texts {
using namespace text_literals;
inline constexpr auto kOpen = "~Ö~ffnen"_cp;
}  // namespace file_dialog_texts

struct FileDialogOptions {
  std::string title;           // code page 437
  std::string wildcard = "*";  // e.g. "*.GK3"; matched without regard to letter case
  std::string input_label = "~N~ame:";
  std::string directory;  // where to start; empty: the current directory
  std::uint16_t help_context = 0;
  ButtonDef open_button = {file_dialog_texts::kOpen, kCmOk, kBfDefault};
  ButtonDef cancel_button = {"~A~bbruch", kCmCancel};
};

// Runs the dialog on the desktop. Returns the full path (UTF-8, as the file system names it) of
// the file chosen, or empty when the dialog was cancelled. A typed name with a wildcard changes
// the filter; a typed or chosen directory (or "..") is entered.
std::string RunFileDialog(Program& program, const FileDialogOptions& options);

// True when `name` matches the DOS-style `wildcard` (* and ?), without regard to letter case.
bool WildcardMatches(std::string_view wildcard, std::string_view name);

}  // namespace tui
