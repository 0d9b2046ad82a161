/*
 * Shows the six working hours as text in three rows of start and end, and stores them together
 * once they have been parsed and confirmed.
 */
#include "planner/settings/ui/settings_dialogs.h"

#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

void RunWorkingDayDialog(tui::Program& program, const SettingsStore& store) {
  struct Row {
    const char* day;
    const char* until;
  };
  static constexpr Row kRows[] = {{"~W~erktags", "~b~is"}, {"Sa~m~stags", "b~i~s"}, {"S~o~nntags", "bi~s~"}};
  std::array<std::string, 6> texts = WorkingHoursTexts(store.settings->working_hours);
  // Parsing fills this local array, so a refused or cancelled entry does not touch the settings.
  std::array<std::int16_t, 6> hours{};

  tui::Form form({41, 12}, "Arbeitstag");
  for (int row = 0; row < 3; ++row) {
    const int y = 2 + 2 * row;
    // Row 1 stands at y = 4 and edits texts[2] and texts[3], the same order as in WorkingHours.
    form.Input({14, y, 21, y + 1}, 5, &texts[2 * row], hc::kWorkingHours + 2 * row)
        .Label({2, y, 14, y + 1}, kRows[row].day)
        .Text({22, y, 23, y + 1}, "h")
        .Input({30, y, 37, y + 1}, 5, &texts[2 * row + 1], hc::kWorkingHours + 2 * row + 1)
        .Label({25, y, 30, y + 1}, kRows[row].until)
        .Text({38, y, 39, y + 1}, "h");
  }
  form.Button({7, 9, 20, 11}, buttons::kOk)
      .Button({22, 9, 35, 11}, buttons::kCancel.Titled("~A~bbrechen"))
      .Validate([&](std::uint16_t) { return ParseWorkingHours(texts, &hours); });
  if (form.Run(program) == kCmCancel) return;
  store.settings->working_hours = hours;
  store.Save();
}
