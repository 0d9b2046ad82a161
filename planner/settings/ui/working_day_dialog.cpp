/*
 * Edits the six working hours as texts and stores them together. WorkingHoursTexts fills the
 * fields, the form writes the input back into `texts`, and the validation parses them into
 * `hours`, which reaches the settings only after the dialog was confirmed.
 */
#include "planner/settings/ui/settings_dialogs.h"

#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

void RunWorkingDayDialog(tui::Program& program, const SettingsStore& store) {
  struct Row {
    const char* day;
    const char* until;
    std::uint16_t from_help;
    std::uint16_t until_help;
  };
  static constexpr Row kRows[] = {{"~W~erktags", "~b~is", hc::kWorkdaysFrom, hc::kWorkdaysUntil},
                                  {"Sa~m~stags", "b~i~s", hc::kSaturdaysFrom, hc::kSaturdaysUntil},
                                  {"S~o~nntags", "bi~s~", hc::kSundaysFrom, hc::kSundaysUntil}};
  std::array<std::string, 6> texts = WorkingHoursTexts(store.settings->working_hours);
  // Filled by the validation below; until that succeeds it holds zeros, which are not the stored
  // hours.
  std::array<std::int16_t, 6> hours{};

  tui::Form form({41, 12}, "Arbeitstag");
  for (int row = 0; row < 3; ++row) {
    const int y = 2 + 2 * row;
    // Row n uses texts 2n and 2n + 1, matching the start/end pairs of the settings: Saturday, row
    // 1, has texts 2 and 3. `texts` must outlive the form, which holds pointers into it.
    form.Input({14, y, 21, y + 1}, 5, &texts[2 * row],
               {.help_context = kRows[row].from_help, .label = {{2, y, 14, y + 1}, kRows[row].day}})
        .Text({22, y, 23, y + 1}, "h")
        .Input({30, y, 37, y + 1}, 5, &texts[2 * row + 1],
               {.help_context = kRows[row].until_help, .label = {{25, y, 30, y + 1}, kRows[row].until}})
        .Text({38, y, 39, y + 1}, "h");
  }
  form.Button({7, 9, 20, 11}, buttons::kOk)
      .Button({22, 9, 35, 11}, buttons::kCancel.Titled("~A~bbrechen"))
      .Validate([&](std::uint16_t) { return ParseWorkingHours(texts, &hours); });
  if (form.Run(program) == kCmCancel) return;
  store.settings->working_hours = hours;
  store.Save();
}
