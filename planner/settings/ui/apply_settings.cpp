/*
 * Converts the three stored palettes to strings and hands them, with the double-click delay and
 * the button reversal, to the running program.
 */
#include "planner/settings/ui/settings_dialogs.h"

void ApplySettingsToScreen(tui::Program& program, const Settings& settings) {
  std::array<std::string, 3> palettes;
  for (int kind = 0; kind < 3; ++kind) {
    palettes[kind].assign(settings.palettes[kind].begin(), settings.palettes[kind].end());
  }
  program.SetPalettes(palettes);
  program.mouse().double_click_ticks = settings.double_click_delay;
  program.mouse().buttons_reversed = settings.mouse_buttons_reversed;
}
