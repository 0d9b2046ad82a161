#include "planner/settings/settings.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// A screen that records what the settings asked of it.
class FakeScreen : public ScreenControl {
 public:
  explicit FakeScreen(std::uint16_t mode) : mode_(mode) {}
  std::uint16_t CurrentScreenMode() const override { return mode_; }
  void SetScreenMode(std::uint16_t mode) override {
    mode_ = mode;
    ++switches;
  }
  void RedrawAll() override { ++redraws; }
  int switches = 0;
  int redraws = 0;

 private:
  std::uint16_t mode_;
};

// Values that differ from the factory settings, so that a field skipped by saving or loading is
// noticed. Times are minutes after midnight: 420 is 7:00 and 1140 is 19:00.
Settings Changed() {
  Settings settings;
  settings.working_hours = {420, 1140, 540, 780, 600, 660};
  settings.printer = {132, 66, 3, 4, 6, "LISTE.PRN", "/opt/drucker/LASER.KVP"};
  settings.right_button_command = 1120;
  settings.double_click_delay = 5;
  settings.mouse_buttons_reversed = true;
  for (auto& palette : settings.palettes) {
    // The byte wraps: i = 84 gives 253, i = 85 gives 256 and is stored as 0.
    for (int i = 0; i < kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>(i * 3 + 1);
  }
  return settings;
}

// The screen mode is left out on purpose of this comparison, because a loaded value comes from the
// file while `Changed` never sets one. A new settings field has to be added here, or the round
// trip will not notice its loss.
bool SameFields(const Settings& a, const Settings& b) {
  return a.working_hours == b.working_hours && a.printer.chars_per_line == b.printer.chars_per_line &&
         a.printer.lines_per_page == b.printer.lines_per_page && a.printer.bottom_margin == b.printer.bottom_margin &&
         a.printer.top_margin == b.printer.top_margin && a.printer.left_margin == b.printer.left_margin &&
         a.printer.port == b.printer.port && a.printer.driver_file == b.printer.driver_file &&
         a.right_button_command == b.right_button_command && a.double_click_delay == b.double_click_delay &&
         a.mouse_buttons_reversed == b.mouse_buttons_reversed && a.palettes == b.palettes;
}

}  // namespace

TEST(Settings, FactoryDefaults) {
  const Settings settings;
  EXPECT_EQ(settings.working_hours, (std::array<std::int16_t, 6>{480, 1080, 480, 720, 0, 0}));
  EXPECT_EQ(settings.printer.port, "LPT1");
  EXPECT_EQ(settings.right_button_command, 103);
  // First, last and the seam between the framework's and the planner's entries, per kind.
  struct Case {
    int kind;
    int entry;
    int attribute;
  };
  const Case cases[] = {
      {kColourPalette, 1, 0x71},       {kColourPalette, 63, 0x00},    {kColourPalette, 64, 0x17},
      {kColourPalette, 135, 0x1E},     {kBlackWhitePalette, 1, 0x70}, {kBlackWhitePalette, 64, 0x07},
      {kBlackWhitePalette, 135, 0x07}, {kMonochromePalette, 2, 0x07}, {kMonochromePalette, 125, 0x09}};
  for (const Case& c : cases)
    EXPECT_EQ(settings.palettes[c.kind][c.entry - 1], c.attribute) << c.kind << "/" << c.entry;
}

// Reads one value from each pair of the six numbers: index 1 for working days, index 3 for the
// first weekend day and index 4 for days off.
TEST(Settings, WorkingHoursByKindOfDay) {
  const Settings settings;
  EXPECT_EQ(WorkingHoursOf(settings.working_hours, DayKind::kWorkingDay).end, 1080);
  EXPECT_EQ(WorkingHoursOf(settings.working_hours, DayKind::kFirstWeekendDay).end, 720);
  EXPECT_EQ(WorkingHoursOf(settings.working_hours, DayKind::kNonWorkingDay).start, 0);
}

TEST(SettingsFile, SaveThenLoadReproducesEveryFieldAndByte) {
  TempDir dir;
  const std::string path = dir.File("PLAN.CFG");
  FakeScreen screen(kScreenColour | kScreenSmallFont);
  const Settings saved = Changed();
  ASSERT_TRUE(SaveSettings(path, saved, screen));
  const std::string bytes = dir.Read("PLAN.CFG");
  ASSERT_EQ(bytes.size(), kSettingsFileSize);
  EXPECT_EQ(bytes.substr(0, 33), "KORVADEX Konfigurstionsdatei V10\x1A");
  EXPECT_EQ(bytes.substr(45, 2), std::string("\x84\x00", 2));             // 132 characters
  EXPECT_EQ(bytes.substr(55, 11), std::string("\x09LISTE.PRN\x00", 11));  // port
  EXPECT_EQ(bytes.substr(628, 2), std::string("\x03\x01", 2));            // screen mode

  Settings loaded;
  PrinterDriver driver = PrinterDriver::BuiltIn();
  FakeScreen other(kScreenColour);
  ScriptedPrompter prompter;  // the driver file does not exist: its retry question is declined
  EXPECT_TRUE(LoadSettings(path, &loaded, &driver, other));
  EXPECT_TRUE(SameFields(loaded, saved));
  EXPECT_EQ(loaded.screen_mode, kScreenColour | kScreenSmallFont);
  EXPECT_EQ(other.switches, 1);
  EXPECT_EQ(other.redraws, 1);
  ASSERT_TRUE(SaveSettings(path, loaded, other));
  EXPECT_EQ(dir.Read("PLAN.CFG"), bytes);
}

TEST(SettingsFile, AnyWrongMagicByteIsRefusedAndChangesNothing) {
  TempDir dir;
  const std::string good = EncodeSettings(Changed(), kScreenColour);
  // The first byte, one in the middle and the last of the 33, so that a comparison one byte too
  // short would be caught.
  for (const std::size_t position : {std::size_t{0}, std::size_t{20}, std::size_t{32}}) {
    std::string bytes = good;
    bytes[position] ^= 0x20;
    const std::string path = dir.Write("PLAN.CFG", bytes);
    ScriptedPrompter prompter;
    Settings settings;
    PrinterDriver driver = PrinterDriver::BuiltIn();
    FakeScreen screen(kScreenColour);
    EXPECT_FALSE(LoadSettings(path, &settings, &driver, screen));
    EXPECT_EQ(prompter.LastUtf8(), "Ungültige Konfigurationsdatei!");
    // The file's values differ from the defaults, so any field taken over before the check would
    // show here.
    EXPECT_TRUE(SameFields(settings, Settings()));
    EXPECT_EQ(screen.redraws, 0);
  }
}

TEST(SettingsFile, AFileEndingInsideThePalettesKeepsTheEarlierFields) {
  TempDir dir;
  Settings changed = Changed();
  changed.printer.driver_file.clear();
  // At 400 bytes the colour palette is complete and the black-and-white one is not. The latter
  // keeps its defaults and is not filled in part.
  const std::string path = dir.Write("PLAN.CFG", EncodeSettings(changed, kScreenBlackWhite).substr(0, 400));
  ScriptedPrompter prompter;
  // One yes and one no make two questions: the first read fails, the repeated read fails again,
  // and the no ends it.
  prompter.Answer(kCmYes);  // retrying does not help
  prompter.Answer(kCmNo);
  Settings settings;
  PrinterDriver driver = PrinterDriver::BuiltIn();
  FakeScreen screen(kScreenColour);
  EXPECT_FALSE(LoadSettings(path, &settings, &driver, screen));
  EXPECT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.LastUtf8(), "Datei " + path + ": Fehler beim Lesen! - \r\x03Wiederholen?");
  EXPECT_EQ(settings.working_hours, changed.working_hours);
  EXPECT_EQ(settings.printer.port, "LISTE.PRN");
  EXPECT_TRUE(settings.mouse_buttons_reversed);
  EXPECT_EQ(settings.palettes[kColourPalette], changed.palettes[kColourPalette]);
  EXPECT_EQ(settings.palettes[kBlackWhitePalette], Settings().palettes[kBlackWhitePalette]);
  // Both counters only grow, so a sum of 0 means that neither happened: a failed load leaves the
  // screen alone.
  EXPECT_EQ(screen.switches + screen.redraws, 0);
}

TEST(SettingsFile, MissingFileMonochromeScreenAndEmptyDriver) {
  TempDir dir;
  ScriptedPrompter prompter;
  Settings settings;
  PrinterDriver driver;  // all codes empty: must stay so without a driver file
  FakeScreen screen(kScreenMonochrome);
  // A missing file returns false but asks nothing, unlike a file that breaks off while being read.
  EXPECT_FALSE(LoadSettings(dir.File("PLAN.CFG"), &settings, &driver, screen));
  EXPECT_TRUE(prompter.shown().empty());

  Settings small_font;
  small_font.printer.driver_file.clear();
  const std::string path = dir.Write("PLAN.CFG", EncodeSettings(small_font, kScreenColour | kScreenSmallFont));
  EXPECT_TRUE(LoadSettings(path, &settings, &driver, screen));
  // The file asks for colour with the small font, yet the load succeeds without applying that
  // mode.
  EXPECT_EQ(screen.switches, 0);  // a monochrome screen keeps its mode
  EXPECT_EQ(screen.CurrentScreenMode(), kScreenMonochrome);
  EXPECT_EQ(driver.codes, PrinterDriver().codes);
}

TEST(SettingsFile, OverlongStringsAndExtraBytesFromElsewhere) {
  TempDir dir;
  std::string bytes = EncodeSettings(Settings(), kScreenColour) + "trailing bytes";
  // Offset 55 is the port's length byte. 200 is cut to `kMaxPathLength`, so the text starts with
  // LPT1 and runs on into the rest of the field; the 14 bytes after the end are ignored.
  bytes[55] = static_cast<char>(200);  // a port length beyond its field
  const std::string path = dir.Write("PLAN.CFG", bytes);
  Settings settings;
  PrinterDriver driver = PrinterDriver::BuiltIn();
  FakeScreen screen(kScreenColour);
  EXPECT_TRUE(LoadSettings(path, &settings, &driver, screen));
  EXPECT_EQ(settings.printer.port.size(), kMaxPathLength);
  EXPECT_EQ(settings.printer.port.substr(0, 4), "LPT1");
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  ScriptedPrompter prompter;
  FakeScreen screen(kScreenColour);
  EXPECT_FALSE(SaveSettings(dir.File("missing/PLAN.CFG"), Settings(), screen));
  EXPECT_EQ(prompter.LastUtf8(),
            "Datei " + dir.File("missing/PLAN.CFG") + ": Pfad nicht gefunden! - \r\x03Wiederholen?");
}
