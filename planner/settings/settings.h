// The settings that survive a restart, and their file PLAN.CFG in the program directory.
//
// PLAN.CFG: 630 bytes, little-endian, no gaps.
//
//   offset  size  content
//   0       33    magic "KORVADEX Konfigurstionsdatei V10" and byte 1Ah (no length byte)
//   33      12    working hours: six signed 16-bit minutes (weekday start/end, Saturday
//                 start/end, Sunday-or-holiday start/end)
//   45      2     characters per line           47  2  lines per page
//   49      2     bottom margin                 51  2  top margin
//   53      2     left margin
//   55      80    port: length byte and up to 79 characters; bytes behind the text are ignored
//   135     80    driver file, the same form
//   215     2     right button command          217 2  double-click delay (ticks of 1/18.2 s)
//   219     1     mouse buttons reversed (0/1)
//   220     136   colour palette: length byte 135 and 135 attributes
//   356     136   black-and-white palette        492 136 monochrome palette
//   628     2     screen mode
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "planner/commands/commands.h"
#include "planner/printing/printer_driver.h"
#include "planner/printing/printer_setup.h"
#include "planner/settings/working_hours.h"

inline constexpr int kPaletteSize = 135;
inline constexpr std::size_t kSettingsFileSize = 630;

// Attribute bytes of one application palette; entry n (from 1) is at index n - 1.
using Palette = std::array<std::uint8_t, kPaletteSize>;

enum PaletteKind : int { kColourPalette = 0, kBlackWhitePalette = 1, kMonochromePalette = 2 };

// Screen mode word: the low byte is the text mode, bit 8 the 8-line font (43/50 lines).
inline constexpr std::uint16_t kScreenColour = 3;
inline constexpr std::uint16_t kScreenBlackWhite = 2;
inline constexpr std::uint16_t kScreenMonochrome = 7;
inline constexpr std::uint16_t kScreenSmallFont = 0x100;

struct Settings {
  WorkingHours working_hours = kDefaultWorkingHours;
  PrinterSetup printer;
  std::uint16_t right_button_command = cm::kShowCalendar;  // 0, 103, 1110 or 1120
  std::uint16_t double_click_delay = 8;                    // ticks of 1/18.2 s
  bool mouse_buttons_reversed = false;
  std::array<Palette, 3> palettes = DefaultPalettes();
  std::uint16_t screen_mode = kScreenColour;

  static std::array<Palette, 3> DefaultPalettes();
};

// The settings of this run; the factory defaults until LoadSettings replaces them.
Settings& TheSettings();

// What the screen must do for the settings: the framework fills it in. The default does nothing
// and reports a colour screen of 25 lines.
class ScreenControl {
 public:
  virtual ~ScreenControl() = default;
  virtual std::uint16_t CurrentScreenMode() const { return kScreenColour; }
  virtual void SetScreenMode(std::uint16_t) {}
  // Draws everything again, so that changed palettes take effect.
  virtual void RedrawAll() {}
};

// The 630 bytes of PLAN.CFG for `settings`, with `screen_mode` as the stored screen mode.
std::string EncodeSettings(const Settings& settings, std::uint16_t screen_mode);

// Reads the settings file at `path` into *settings, field by field in file order:
// - no file: false, silently, nothing changed;
// - a wrong magic: "Ungültige Konfigurationsdatei!", false, nothing changed;
// - a failed read asks whether to retry; giving up returns false with the fields read so far
//   in force (the screen mode is then not applied);
// - otherwise loads the named printer driver into *driver, switches the screen to the stored
//   mode (unless the current screen is monochrome), redraws, and returns true.
bool LoadSettings(const std::string& path, Settings* settings, PrinterDriver* driver, ScreenControl& screen);

// Writes *settings with the current screen mode to `path`: the new file is written beside the
// old one and renamed over it, so a failure leaves the old file whole. Retries through the
// prompter; true on success.
bool SaveSettings(const std::string& path, const Settings& settings, const ScreenControl& screen);
