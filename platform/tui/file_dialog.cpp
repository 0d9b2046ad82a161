#include "platform/tui/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "platform/tui/controls.h"
#include "platform/tui/lists.h"
#include "platform/tui/window.h"

using namespace text_literals;

namespace tui {

namespace {

constexpr Point kDialogSize = {52, 18};

// One line of the file list: what it shows and the file system's own name.
struct Entry {
  std::string shown;  // code page 437; directories end with "/"
  std::string name;   // UTF-8
  bool directory;
};

std::vector<Entry> ReadDirectory(const std::filesystem::path& directory, const std::string& wildcard) {
  std::vector<Entry> files;
  std::vector<Entry> directories;
  if (directory.has_parent_path() && directory != directory.root_path()) directories.push_back({"../", "..", true});
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind_error;
    if (item.is_directory(kind_error)) {
      directories.push_back({cp437::FromUtf8(name) + "/", name, true});
    } else if (WildcardMatches(wildcard, name)) {
      files.push_back({cp437::FromUtf8(name), name, false});
    }
  }
  const auto by_name = [](const Entry& a, const Entry& b) { return a.shown < b.shown; };
  std::sort(files.begin(), files.end(), by_name);
  std::sort(directories.begin() + (directories.empty() || directories[0].name != ".." ? 0 : 1), directories.end(), by_name);
  files.insert(files.end(), directories.begin(), directories.end());
  return files;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace

bool WildcardMatches(std::string_view wildcard, std::string_view name) {
  if (wildcard.empty()) return name.empty();
  if (wildcard[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatches(wildcard.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (wildcard[0] != '?' && UpperCaseChar(wildcard[0]) != UpperCaseChar(name[0])) return false;
  return WildcardMatches(wildcard.substr(1), name.substr(1));
}

std::string RunFileDialog(Program& program, const FileDialogOptions& options) {
  const Point size = kDialogSize;
  Dialog dialog({{0, 0}, size}, options.title);
  dialog.SetOptions(dialog.options() | kOfCentered);
  dialog.SetHelpContext(options.help_context);
  const int input_x = TitleLength(options.input_label) + 4;
  auto* input = dialog.Insert(std::make_unique<InputLine>(Rect{input_x, 2, 36, 3}, 79));
  dialog.Insert(std::make_unique<Label>(Rect{2, 2, input_x - 1, 3}, options.input_label, input));
  auto* bar = dialog.Insert(std::make_unique<ScrollBar>(Rect{35, 5, 36, 16}));
  auto* list = dialog.Insert(std::make_unique<ListBox>(Rect{3, 5, 35, 16}, 2, bar));
  dialog.Insert(std::make_unique<Label>(Rect{2, 4, 14, 5}, "~D~ateien", list));
  dialog.Insert(std::make_unique<Button>(Rect{38, 2, 50, 4}, "~Ö~ffnen"_cp, kCmOkCommand, kBfDefault));
  dialog.Insert(std::make_unique<Button>(Rect{38, 4, 50, 6}, "Abbruch", kCmCancelCommand));

  std::filesystem::path directory = options.directory.empty() ? std::filesystem::current_path() : std::filesystem::path(options.directory);
  std::string wildcard = options.wildcard;
  std::vector<Entry> entries;
  const auto refresh = [&] {
    entries = ReadDirectory(directory, wildcard);
    std::vector<std::string> shown;
    for (const Entry& entry : entries) shown.push_back(entry.shown);
    list->SetItems(shown);
    input->SetText(cp437::FromUtf8(wildcard));
  };
  refresh();
  // Enter or a double click in the list opens the entry.
  list->on_select = [&](int) { dialog.PostCommand(kCmOkCommand); };

  for (;;) {
    input->Select();
    const std::uint16_t result = program.desktop()->ExecView(&dialog);
    if (result == kCmCancelCommand) return {};
    std::string typed = cp437::ToUtf8(input->Text());
    if (list->Selected() || typed.empty() || HasWildcard(typed)) {
      if (!HasWildcard(typed) || list->Selected()) {
        const int index = list->FocusedItem();
        if (index >= 0 && index < static_cast<int>(entries.size())) typed = entries[index].name + (entries[index].directory ? "/" : "");
      }
    }
    if (typed.empty()) continue;
    if (HasWildcard(typed)) {
      wildcard = typed;
      refresh();
      continue;
    }
    const std::filesystem::path chosen = (directory / typed).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(chosen, error)) {
      directory = chosen;
      refresh();
      continue;
    }
    return chosen.string();
  }
}

}  // namespace tui
