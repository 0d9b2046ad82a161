// The settings dialogs of the options menu: working day, mouse, colours and video mode. Each
// works on the settings of `store`; a confirmed change is applied to the screen at once and
// saved through the store.
#pragma once

#include "planner/settings/settings_edits.h"
#include "platform/tui/program.h"

// Puts the palettes and the mouse settings of `settings` into effect on the screen.
void ApplySettingsToScreen(tui::Program& program, const Settings& settings);

// "Arbeitstag": the six working hours; "O~k~" reads them in row order and keeps the dialog open
// at the first time ParseTime refuses; an empty field stores -1.
void RunWorkingDayDialog(tui::Program& program, const SettingsStore& store);

// "Maus Einstellungen": the right button's command, the double-click delay (which takes effect
// while the bar moves, and returns with "~Z~urück") and the button reversal.
void RunMouseDialog(tui::Program& program, const SettingsStore& store);

// "Farben": edits a copy of the active palette, entry by entry through the colour groups; "O~K~"
// makes it the active palette and redraws the screen, "~Z~urück" discards it.
void RunColourDialog(tui::Program& program, const SettingsStore& store);

// "Videomodus": 25 or 43/50 lines; a changed choice switches the screen and saves, an unchanged
// one does neither.
void RunVideoModeDialog(tui::Program& program, const SettingsStore& store);
