/*
 * Describes two dialogs as tui::Form layouts, runs them and returns the command that ended them.
 * In the message box the flags choose both the title and the buttons. The input box has a fixed
 * pair of buttons and hands the caller's string pointer to the form, so that string must live
 * until Run returns.
 */
#include "planner/ui/message_box.h"

#include <vector>

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr tui::Point kMessageBoxSize = {40, 9};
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

}  // namespace

std::uint16_t RunMessageBox(tui::Program& program, std::string_view text, int flags) {
  const tui::Point size = kMessageBoxSize;
  std::vector<tui::ButtonDef> shown;
  for (const FlagButton& entry : kFlagButtons) {
    // Buttons appear in table order, however the caller combined the flags.
    if (flags & entry.flag) shown.push_back(entry.button);
  }
  tui::Form form(size, KindTitle(flags));
  form.Text({3, 2, size.x - 2, size.y - 3}, std::string(text))
      .ButtonRow(size.y - 3, kMessageButtonSize, kMessageButtonGap, shown);
  return form.Run(program);
}

std::uint16_t RunInputBox(tui::Program& program, std::string_view title, std::string_view label, std::string* text,
                          int max_length, std::uint16_t help_context) {
  const tui::Point size = kInputBoxSize;
  // The input line gives way to the label: with a label of 10 columns it runs from 14 to 57, and
  // the label's own field from 2 to 13.
  const int input_x = tui::TitleLength(label) + 4;
  tui::Form form(size, std::string(title));
  form.Input({input_x, 2, size.x - 3, 3}, max_length, text, help_context)
      .Label({2, 2, input_x - 1, 3}, std::string(label))
      .Button({size.x - 24, size.y - 4, size.x - 14, size.y - 2}, buttons::kOk.Titled("O~K~"))
      .Button({size.x - 13, size.y - 4, size.x - 2, size.y - 2}, buttons::kCancel.Titled("~A~bbruch"));
  return form.Run(program);
}
