/*
 * Keeps the planner's settings in one binary file of fixed-size fields that carry no names or
 * tags, so a value is known only by its position. EncodeSettings appends the fields in order
 * behind a magic string; LoadSettings walks the table of SettingsFields in the same order, adding
 * each size to a running offset and letting each entry store its bytes. The two must change
 * together, or everything behind the changed field is read shifted. The screen mode stands last,
 * outside the table, because it is applied to the screen and not just copied. File access goes
 * through RetryFileOperation.
 */
#include "planner/settings/settings.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/files/file_helpers.h"
#include "platform/os/file.h"

using namespace text_literals;

namespace {

// Compared byte for byte on loading, spelling and closing \x1A included; with any change here,
// existing files are refused.
constexpr std::string_view kMagic = "KORVADEX Konfigurstionsdatei V10\x1A";
// One length byte and 79 bytes of text.
constexpr std::size_t kStringField = 80;
// One count byte, then one byte for each palette entry.
constexpr std::size_t kPaletteField = 1 + kPaletteSize;

// Entries 1-63 are the framework's standard palettes, 64-135 the planner's own windows.
constexpr std::string_view kDefaultPalettes[3] = {
    // colour
    "71 70 78 74 20 28 24 17 1F 1A 31 31 1E 71 1F 37 3F 3A 13 13 3E 21 3F 70 7F 7A 13 13 70 7F 7E 70 "
    "7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F 3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 38 00 "
    "17 1F 1A 31 31 1E 17 00 71 1F 1E 31 1A 37 3F 3A 13 13 3E 3F 00 71 37 3F 3A 00 00 21 00 00 71 70 "
    "7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 2F 3E 31 1E 1F 70 7F 7A 13 13 70 7A 7F 07 0F 17 1F "
    "1A 31 31 1E 71 00 31 1E",
    // black and white
    "70 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 0F 07 0F 07 70 70 07 70 0F 70 7F 7F 70 07 70 07 0F 70 "
    "7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 "
    "07 0F 07 70 70 07 07 00 70 07 07 70 07 07 0F 07 70 70 07 0F 00 70 07 0F 07 00 00 07 00 00 70 70 "
    "7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 70 0F 07 07 0F 70 7F 7F 70 07 70 07 7F 0F 7F 07 0F "
    "07 70 70 07 70 00 70 07",
    // monochrome
    "70 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 70 70 07 07 70 07 00 70 "
    "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 "
    "07 0F 07 70 70 07 07 00 70 07 07 70 07 07 0F 07 70 70 07 0F 00 70 07 0F 07 00 00 07 00 00 70 70 "
    "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 70 0F 07 07 0F 70 70 70 07 07 70 07 01 0F 09 07 0F "
    "07 70 70 07 70 00 70 07",
};

// Every entry takes three characters, two digits and a space, so entry 2 starts at character 6. A
// table with fewer than kPaletteSize entries makes substr or stoi throw.
Palette ParsePalette(std::string_view hex) {
  Palette palette{};
  for (int i = 0; i < kPaletteSize; ++i) {
    palette[i] = static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i * 3, 2)), nullptr, 16));
  }
  return palette;
}

// Low byte first whatever the machine's own order: 480 (0x01E0) is written as E0 01.
void PutWord(std::string* out, std::uint16_t value) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>(value >> 8));
}

// The reverse of PutWord. The bytes go through uint8_t so that a char above 0x7F does not spread
// its sign over the high byte; the sign comes from the whole word, FF FF giving -1.
std::int16_t Word(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                   static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

// Longer text is cut, shorter text filled with zeros: "LPT1" becomes the byte 4, four characters
// and 75 zeros. kMaxPathLength must stay below kStringField, or the count of zeros wraps around.
void PutString(std::string* out, const std::string& text) {
  const std::size_t length = std::min(text.size(), kMaxPathLength);
  out->push_back(static_cast<char>(length));
  out->append(text, 0, length);
  out->append(kStringField - 1 - length, '\0');
}

// A length byte above the field's room (a file from elsewhere) is read as the whole field.
std::string StringField(std::string_view field) {
  // Without the cast to uint8_t, a length byte of 200 could turn negative where char is signed,
  // and then into a huge size.
  const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(field[0]), kMaxPathLength);
  return std::string(field.substr(1, length));
}

// One field of the file and how it goes into the settings.
struct Field {
  std::size_t size;
  // Gets exactly `size` bytes; the entries index into them without checking.
  std::function<void(std::string_view, Settings*)> apply;
};

// The offsets follow from the sizes: the magic takes 33 bytes, so the working hours start at 33,
// the printer's numbers at 45, its port at 55, the driver file at 135 and the palettes at 220.
std::vector<Field> SettingsFields() {
  std::vector<Field> fields = {
      {12,
       [](std::string_view b, Settings* s) {
         for (int i = 0; i < 6; ++i) s->working_hours[i] = Word(b, 2 * i);
       }},
      {2, [](std::string_view b, Settings* s) { s->printer.chars_per_line = Word(b, 0); }},
      {2, [](std::string_view b, Settings* s) { s->printer.lines_per_page = Word(b, 0); }},
      {2, [](std::string_view b, Settings* s) { s->printer.bottom_margin = Word(b, 0); }},
      {2, [](std::string_view b, Settings* s) { s->printer.top_margin = Word(b, 0); }},
      {2, [](std::string_view b, Settings* s) { s->printer.left_margin = Word(b, 0); }},
      {kStringField, [](std::string_view b, Settings* s) { s->printer.port = StringField(b); }},
      {kStringField, [](std::string_view b, Settings* s) { s->printer.driver_file = StringField(b); }},
      {2, [](std::string_view b, Settings* s) { s->right_button_command = static_cast<std::uint16_t>(Word(b, 0)); }},
      {2, [](std::string_view b, Settings* s) { s->double_click_delay = static_cast<std::uint16_t>(Word(b, 0)); }},
      {1, [](std::string_view b, Settings* s) { s->mouse_buttons_reversed = b[0] != 0; }},
  };
  for (int kind = 0; kind < 3; ++kind) {
    fields.push_back({kPaletteField, [kind](std::string_view b, Settings* s) {
                        // Skips the count byte. `kind` is captured by value because the function
                        // runs after this loop has ended.
                        std::copy(b.begin() + 1, b.end(), s->palettes[kind].begin());
                      }});
  }
  return fields;
}

// Reads `size` bytes at `offset` with the retry protocol; a file that ends early is a read error.
bool ReadAt(os::BlockFile* file, const std::string& path, std::size_t offset, std::size_t size, std::string* bytes) {
  return RetryFileOperation(path, [&] {
    bytes->assign(size, '\0');
    int got = 0;
    // Each try seeks again and starts with a fresh buffer, since a failed read may have moved the
    // position.
    int status = file->Seek(static_cast<std::int64_t>(offset));
    if (status == os::kOk) status = file->Read(bytes->data(), static_cast<int>(size), &got);
    if (status == os::kOk && got != static_cast<int>(size)) status = os::kReadError;
    return status;
  });
}

}  // namespace

std::array<Palette, 3> Settings::DefaultPalettes() {
  return {ParsePalette(kDefaultPalettes[0]), ParsePalette(kDefaultPalettes[1]), ParsePalette(kDefaultPalettes[2])};
}

// Created at the first call and shared by all callers, who may change it through the reference.
Settings& TheSettings() {
  static Settings settings;
  return settings;
}

// Writes `screen_mode` as passed, not settings.screen_mode, which may be older than the screen's
// present state.
std::string EncodeSettings(const Settings& settings, std::uint16_t screen_mode) {
  std::string out(kMagic);
  for (const std::int16_t minutes : settings.working_hours) PutWord(&out, minutes);
  const PrinterSetup& printer = settings.printer;
  for (const std::int16_t value : {printer.chars_per_line, printer.lines_per_page, printer.bottom_margin,
                                   printer.top_margin, printer.left_margin}) {
    PutWord(&out, value);
  }
  PutString(&out, printer.port);
  PutString(&out, printer.driver_file);
  PutWord(&out, settings.right_button_command);
  PutWord(&out, settings.double_click_delay);
  out.push_back(settings.mouse_buttons_reversed ? 1 : 0);
  for (const Palette& palette : settings.palettes) {
    out.push_back(static_cast<char>(kPaletteSize));
    out.append(palette.begin(), palette.end());
  }
  PutWord(&out, screen_mode);
  return out;
}

// A missing file gives false without a message. Fields are applied as they are read, so after a
// later read error `settings` holds a mixture of new and previous values, while driver and screen
// are still untouched.
bool LoadSettings(const std::string& path, Settings* settings, PrinterDriver* driver, ScreenControl& screen) {
  if (!os::FileExists(path)) return false;
  os::BlockFile file;
  if (!RetryFileOperation(path, [&] { return file.Open(path, 1, /*read_only=*/true); })) return false;
  std::string bytes;
  if (!ReadAt(&file, path, 0, kMagic.size(), &bytes)) return false;
  if (bytes != kMagic) {
    MessageBox("Ungültige Konfigurationsdatei!"_cp, kMfError | kMfOkButton);
    return false;
  }
  std::size_t offset = kMagic.size();
  for (const Field& field : SettingsFields()) {
    if (!ReadAt(&file, path, offset, field.size, &bytes)) return false;
    field.apply(bytes, settings);
    offset += field.size;
  }
  if (!ReadAt(&file, path, offset, 2, &bytes)) return false;
  const auto stored_mode = static_cast<std::uint16_t>(Word(bytes, 0));
  file.Close();

  if (!settings->printer.driver_file.empty()) LoadPrinterDriver(settings->printer.driver_file, driver);
  const std::uint16_t current_mode = screen.CurrentScreenMode();
  // The stored mode is not applied while the screen is in monochrome mode; only the low byte
  // decides that, whatever bits are set above it.
  if (stored_mode != current_mode && (current_mode & 0xFF) != kScreenMonochrome) screen.SetScreenMode(stored_mode);
  // Asked of the screen again, because the stored mode may not have been applied.
  settings->screen_mode = screen.CurrentScreenMode();
  screen.RedrawAll();
  return true;
}

// Encodes once, before the first try, so that every retry writes the same bytes.
bool SaveSettings(const std::string& path, const Settings& settings, const ScreenControl& screen) {
  const std::string bytes = EncodeSettings(settings, screen.CurrentScreenMode());
  return RetryFileOperation(path, [&] { return os::WriteFileReplacing(path, bytes); });
}
