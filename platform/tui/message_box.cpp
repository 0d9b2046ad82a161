/*
 * Builds two modal dialogs as local objects, one showing a text above a row of buttons and one
 * asking for a line of text, and runs each on the desktop through ExecView. ExecView only borrows
 * the dialog for the run, so it is destroyed here when the function returns. The return value is
 * what ended the run; the input box also writes the entered text back through its pointer.
 */
#include "platform/tui/message_box.h"

#include "common/text_literal.h"
#include "platform/tui/controls.h"
#include "platform/tui/window.h"

using namespace text_literals;

namespace tui {

namespace {

constexpr Point kMessageBoxSize = {40, 9};
constexpr Point kInputBoxSize = {60, 8};
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

struct ButtonSpec {
  int flag;
  std::string_view title;
  std::uint16_t command;
  std::uint16_t help_context;
};

constexpr auto kTitleYes = "~J~a"_cp;
constexpr auto kTitleNo = "~N~ein"_cp;
constexpr auto kTitleOk = "O~K~"_cp;
constexpr auto kTitleCancel = "~A~bbr"_cp;
constexpr auto kConfirm = "Bestätigen"_cp;

// The order of the entries is the order of the buttons from left to right.
const ButtonSpec kButtons[] = {
    {kMfYesButton, kTitleYes, kCmYesCommand, 1111},
    {kMfNoButton, kTitleNo, kCmNoCommand, 1112},
    {kMfOkButton, kTitleOk, kCmOkCommand, 1110},
    {kMfCancelButton, kTitleCancel, kCmCancelCommand, 1113},
};

std::string KindTitle(int flags) {
  // Only the two lowest bits choose the kind; a value that matches none of the three cases gets
  // the confirmation title.
  switch (flags & 3) {
    case kMfWarning: return "Warnung";
    case kMfError: return "Achtung";
    case kMfInformation: return "Information";
    default: return std::string(kConfirm);
  }
}

}  // namespace

std::uint16_t RunMessageBox(Program& program, std::string_view text, int flags) {
  Dialog dialog({{0, 0}, kMessageBoxSize}, KindTitle(flags));
  dialog.SetOptions(dialog.options() | kOfCentered);
  const Point size = kMessageBoxSize;
  dialog.Insert(std::make_unique<StaticText>(Rect{3, 2, size.x - 2, size.y - 3}, std::string(text)));
  int count = 0;
  for (const ButtonSpec& button : kButtons) count += (flags & button.flag) ? 1 : 0;
  // Two buttons need 2 * 10 + 1 * 2 = 22 columns, so the row starts at (40 - 22) / 2 = 9 and the
  // second button at 21.
  const int row_width = count * kButtonWidth + (count - 1) * kButtonGap;
  int x = (size.x - row_width) / 2;
  for (const ButtonSpec& button : kButtons) {
    if (!(flags & button.flag)) continue;
    auto* view = dialog.Insert(std::make_unique<Button>(Rect{x, size.y - 3, x + kButtonWidth, size.y - 1},
                                                        std::string(button.title), button.command));
    view->SetHelpContext(button.help_context);
    x += kButtonWidth + kButtonGap;
  }
  return program.desktop()->ExecView(&dialog);
}

std::uint16_t RunInputBox(Program& program, std::string_view title, std::string_view label, std::string* text,
                          int max_length, std::uint16_t help_context) {
  const Point size = kInputBoxSize;
  Dialog dialog({{0, 0}, size}, std::string(title));
  dialog.SetOptions(dialog.options() | kOfCentered);
  // TitleLength leaves out the tildes: for "~N~ame" it gives 4, so the input starts at column 8
  // and the label gets columns 2 to 6.
  const int input_x = TitleLength(label) + 4;
  auto* input = dialog.Insert(std::make_unique<InputLine>(Rect{input_x, 2, size.x - 3, 3}, max_length));
  input->SetHelpContext(help_context);
  dialog.Insert(std::make_unique<Label>(Rect{2, 2, input_x - 1, 3}, std::string(label), input));
  auto* ok = dialog.Insert(std::make_unique<Button>(Rect{size.x - 24, size.y - 4, size.x - 14, size.y - 2},
                                                    std::string(kTitleOk), kCmOkCommand, kBfDefault));
  ok->SetHelpContext(1100);
  auto* cancel = dialog.Insert(std::make_unique<Button>(Rect{size.x - 13, size.y - 4, size.x - 2, size.y - 2},
                                                        "~A~bbruch", kCmCancelCommand));
  cancel->SetHelpContext(1101);
  input->SetText(*text);
  input->Select();
  const std::uint16_t result = program.desktop()->ExecView(&dialog);
  // After a cancel the caller's string stays as it was.
  if (result != kCmCancelCommand) *text = input->Text();
  return result;
}

}  // namespace tui
