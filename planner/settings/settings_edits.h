// What the settings dialogs change, checked and applied here so that the screens only collect
// input: the printer setup, the working hours, the right button's command, the colour groups of
// the colour dialog and the screen mode's small-font bit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "planner/commands/commands.h"
#include "planner/settings/settings.h"

// Where a confirmed dialog saves: the settings, their file and the screen whose mode is stored
// with them. The pointers are not owned and must outlive the store.
struct SettingsStore {
  Settings* settings;
  std::string path;
  ScreenControl* screen;

  bool Save() const { return SaveSettings(path, *settings, *screen); }
};

// Stores the five numbers and the port of `edited` (which PrinterSetupError accepted). When its
// driver file differs from the current one, loads it into *driver and stores its name only when
// it loaded (the loader has shown why not).
void ApplyPrinterSetup(const PrinterSetup& edited, Settings* settings, PrinterDriver* driver);

// The six working hours as the dialog shows them (TimeText; empty for none).
std::array<std::string, 6> WorkingHoursTexts(const std::array<std::int16_t, 6>& hours);
// Reads the six texts in row order with ParseTime. At the first one it refuses (after its
// message) returns false and leaves *hours unchanged; an empty text gives -1.
bool ParseWorkingHours(const std::array<std::string, 6>& texts, std::array<std::int16_t, 6>* hours);

// The right button's commands in the order the mouse dialog offers them: nothing, a new list,
// a new day overview, the calendar.
inline constexpr std::array<std::uint16_t, 4> kRightButtonCommands = {0, cm::kNewList, cm::kNewOverview,
                                                                      cm::kShowCalendar};
// The choice of `command` among kRightButtonCommands; "nothing" for a command not offered.
int RightButtonChoice(std::uint16_t command);

// The palette entries the colour dialog edits, by group; names in code page 437.
struct ColourItem {
  std::string name;
  int entry;  // palette entry, from 1
};
struct ColourGroup {
  std::string name;
  std::vector<ColourItem> items;
};
const std::vector<ColourGroup>& ColourGroups();

// The attributes offered on a monochrome screen, in order; names in code page 437.
struct MonochromeAttribute {
  std::string name;
  std::uint8_t attribute;
};
const std::vector<MonochromeAttribute>& MonochromeAttributes();

// Whether the screen mode uses the small font (43/50 lines), and the mode with it set or cleared.
inline bool HasSmallFont(std::uint16_t mode) { return (mode & kScreenSmallFont) != 0; }
inline std::uint16_t WithSmallFont(std::uint16_t mode, bool small_font) {
  return static_cast<std::uint16_t>(small_font ? (mode | kScreenSmallFont) : (mode & ~kScreenSmallFont));
}
