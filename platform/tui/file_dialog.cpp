/*
 * Lets the user walk through directories and pick or name a file by running one form repeatedly.
 * ReadDirectory fills the entries, refresh copies their shown names and the wildcard into the
 * variables the form is bound to, and form.Run loads them afresh. What comes back is a new
 * wildcard, a directory to enter or a file; only the file, or cancel, leaves the loop.
 */
#include "platform/tui/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"
#include "platform/tui/form.h"

namespace tui {

namespace {

constexpr Point kDialogSize = {52, 18};

// One line of the file list: what it shows and the file system's own name.
struct Entry {
  std::string shown;  // code page 437; directories end with "/"
  std::string name;   // UTF-8
  bool directory;
};

// Puts matching files first and directories after them, each group sorted. The wildcard filters
// files only. A directory that cannot be opened gives no items rather than an exception, because
// the iterator takes an error code.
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
  // Sorting starts behind the ".." entry, since a name such as "#old/" would otherwise come before
  // "../".
  std::sort(directories.begin() + (directories.empty() || directories[0].name != ".." ? 0 : 1), directories.end(),
            by_name);
  files.insert(files.end(), directories.begin(), directories.end());
  return files;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace

bool WildcardMatches(std::string_view wildcard, std::string_view name) {
  if (wildcard.empty()) return name.empty();
  if (wildcard[0] == '*') {
    // The star may take anything from no character to the whole rest: for "*.GK3" and "a.gk3",
    // skip 0 fails on '.' against 'a', skip 1 matches.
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
  std::filesystem::path directory =
      options.directory.empty() ? std::filesystem::current_path() : std::filesystem::path(options.directory);
  std::string wildcard = options.wildcard;
  std::vector<Entry> entries;
  std::vector<std::string> shown;
  std::string input;  // code page 437
  int focused = 0;
  const int input_x = TitleLength(options.input_label) + 4;
  ListBox* list = nullptr;
  Form form(kDialogSize, options.title);
  form.HelpContext(options.help_context)
      .Input({input_x, 2, 36, 3}, 79, &input, {.label = {{2, 2, input_x - 1, 3}, options.input_label}})
      .List({3, 5, 35, 16}, {35, 5, 36, 16}, &shown, &focused,
            {.label = {{2, 4, 14, 5}, "~D~ateien"}, .columns = 2, .handle = &list})
      .Buttons({38, 2}, {12, 2}, {0, 2}, {options.open_button, options.cancel_button});

  const auto refresh = [&] {
    entries = ReadDirectory(directory, wildcard);
    shown.clear();
    for (const Entry& entry : entries) shown.push_back(entry.shown);
    input = cp437::FromUtf8(wildcard);
  };
  refresh();
  for (;;) {
    if (form.Run(program) == kCmCancel) return {};
    std::string typed = cp437::ToUtf8(input);
    // The list's focused entry counts when the list has the focus or nothing was typed.
    if ((list->Selected() || typed.empty()) && focused >= 0 && focused < static_cast<int>(entries.size())) {
      // The entry's own UTF-8 name is used, because converting the shown text back from code page
      // 437 could lose characters.
      typed = entries[focused].name + (entries[focused].directory ? "/" : "");
    }
    if (typed.empty()) continue;
    if (HasWildcard(typed)) {
      wildcard = typed;
      refresh();
      continue;
    }
    // An absolute path typed replaces the directory, as operator/ defines it; normalising turns
    // /a/b joined with "../" into /a/.
    const std::filesystem::path chosen = (directory / typed).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(chosen, error)) {
      directory = chosen;
      refresh();
      continue;
    }
    // Existence is not required here, so a name typed for a new file is returned too.
    return chosen.string();
  }
}

}  // namespace tui
