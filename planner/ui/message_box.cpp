#include "planner/ui/message_box.h"

#include <vector>

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr tui::Point kMessageBoxSize = {40, 9};
// The message's place in the box.
const tui::Rect kMessageTextBounds = {3, 2, kMessageBoxSize.x - 2, kMessageBoxSize.y - 3};
// Stands for the left-out middle of a file name (code page 437 has no ellipsis character).
constexpr std::string_view kLeftOut = "...";
constexpr tui::Point kMessageButtonSize = {10, 2};
constexpr int kMessageButtonGap = 2;
constexpr tui::Point kInputBoxSize = {60, 8};

constexpr auto kConfirm = "Bestätigen"_cp;

struct FlagButton {
  int flag;
  tui::ButtonDef button;
};

// The buttons by their flag, in the order the box shows them.
constexpr FlagButton kFlagButtons[] = {
    {kMfYesButton, buttons::kMessageYes},
    {kMfNoButton, buttons::kMessageNo},
    {kMfOkButton, buttons::kMessageOk},
    {kMfCancelButton, buttons::kMessageCancel},
};

std::string KindTitle(int flags) {
  // The mask leaves one of four kinds, so button flags never disturb the title, and the kind not
  // named here counts as a confirmation.
  switch (flags & 3) {
    case kMfWarning: return "Warnung";
    case kMfError: return "Achtung";
    case kMfInformation: return "Information";
    default: return std::string(kConfirm);
  }
}

// Whether the file-error question with the name `name` fits the box: the name on one line with
// the colon after it (the line breaks would cut it), and the question on the box's last line.
bool FileErrorFits(int status, std::string_view name) {
  const tui::Point size = kMessageTextBounds.Size();
  if (static_cast<int>(name.size()) >= size.x) return false;
  return static_cast<int>(tui::StaticText::Layout(FileErrorMessage(status, name), size.x).size()) <= size.y;
}

// Whether the retry question of `statement` fits the box: no word longer than a line (the line
// breaks would cut it), and the question on the box's last line.
bool RetryFits(std::string_view statement) {
  const tui::Point size = kMessageTextBounds.Size();
  for (std::size_t start = 0; start < statement.size();) {
    const std::size_t end = std::min(statement.find(' ', start), statement.size());
    if (static_cast<int>(end - start) >= size.x) return false;
    start = end + 1;
  }
  return static_cast<int>(tui::StaticText::Layout(RetryMessage(statement), size.x).size()) <= size.y;
}

// `name` with its middle left out so that `kept` of its characters remain, more of them from its
// end, where the file's own name stands.
std::string ShortenedInTheMiddle(std::string_view name, std::size_t kept) {
  const std::size_t head = kept / 2;
  return std::string(name.substr(0, head)) + std::string(kLeftOut) +
         std::string(name.substr(name.size() - (kept - head)));
}

// `text` with as little of its middle left out as `fits` allows.
template <typename Fits>
std::string ShortenedToFit(std::string_view text, const Fits& fits) {
  std::string shown(text);
  for (std::size_t kept = text.size(); kept > 0 && !fits(shown); --kept) shown = ShortenedInTheMiddle(text, kept - 1);
  return shown;
}

}  // namespace

std::uint16_t RunMessageBox(tui::Program& program, std::string_view text, int flags) {
  return RunTitledMessageBox(program, KindTitle(flags), text, flags);
}

std::uint16_t RunTitledMessageBox(tui::Program& program, std::string_view title, std::string_view text, int flags) {
  const tui::Point size = kMessageBoxSize;
  std::vector<tui::ButtonDef> shown;
  for (const FlagButton& entry : kFlagButtons) {
    if (flags & entry.flag) shown.push_back(entry.button);
  }
  tui::Form form(size, std::string(title));
  form.Text(kMessageTextBounds, std::string(text)).ButtonRow(size.y - 3, kMessageButtonSize, kMessageButtonGap, shown);
  return form.Run(program);
}

std::uint16_t RunInputBox(tui::Program& program, std::string_view title, std::string_view label, std::string* text,
                          int max_length, std::uint16_t help_context) {
  const tui::Point size = kInputBoxSize;
  const int input_x = tui::TitleLength(label) + 4;
  tui::Form form(size, std::string(title));
  form.Input({input_x, 2, size.x - 3, 3}, max_length, text,
             {.help_context = help_context, .label = {{2, 2, input_x - 1, 3}, std::string(label)}})
      .Button({size.x - 24, size.y - 4, size.x - 14, size.y - 2}, buttons::kOk.Titled("O~K~"))
      .Button({size.x - 13, size.y - 4, size.x - 2, size.y - 2}, buttons::kCancel.Titled("~A~bbruch"));
  return form.Run(program);
}

std::string FileErrorBoxText(int status, std::string_view file_name) {
  return FileErrorMessage(
      status, ShortenedToFit(file_name, [&](std::string_view name) { return FileErrorFits(status, name); }));
}

std::string RetryBoxText(std::string_view statement) { return RetryMessage(ShortenedToFit(statement, RetryFits)); }
