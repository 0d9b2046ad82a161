/*
 * Switches between 25 lines and the small font, starting from the screen's actual mode and not
 * from the stored one. The order is switch, check, store: the result is read back from the screen,
 * and the settings and their file change only if the switch took effect.
 */
#include "planner/settings/ui/settings_dialogs.h"

#include "common/text_literal.h"
#include "planner/ui/message_box.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

void RunVideoModeDialog(tui::Program& program, const SettingsStore& store) {
  const std::uint16_t mode = store.screen->CurrentScreenMode();
  const std::uint32_t current = HasSmallFont(mode) ? 1 : 0;
  std::uint32_t choice = current;
  tui::Form form({37, 7}, "Videomodus");
  form.HelpContext(hc::kVideoModeDialog)
      .RadioButtons({2, 2, 22, 4}, {"~2~5    Zeilen", "~4~3/50 Zeilen"}, &choice)
      .Buttons({25, 2}, {10, 2}, {0, 2}, {buttons::kOk.Titled("~O~K"), buttons::kCancel});
  if (form.Run(program) == kCmCancel || choice == current) return;
  // Only the font bit changes: colour mode 0x003 becomes 0x103, and the text mode in the low byte
  // stays.
  store.screen->SetScreenMode(WithSmallFont(mode, choice == 1));
  // A terminal may refuse to change its size; then nothing changed and nothing is saved.
  if (HasSmallFont(store.screen->CurrentScreenMode()) != (choice == 1)) {
    MessageBox("\003Das Terminal hat seine\r\003Größe behalten."_cp, kMfError | kMfOkButton);
    return;
  }
  // Stores the mode the screen reports, not the one requested.
  store.settings->screen_mode = store.screen->CurrentScreenMode();
  store.Save();
}
