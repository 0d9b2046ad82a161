/*
 * Converts between what the settings dialogs edit and what the settings store, and supplies the
 * tables from which the colour dialog builds its lists. The functions keep no state between calls,
 * and none of them writes the settings file: the dialogs do that afterwards through
 * SettingsStore::Save. The two tables are static locals, built on the first call and returned by
 * reference, so references into them stay valid while the program runs. Their order matters,
 * because the dialogs use positions in them as choice numbers.
 */
#include "planner/settings/settings_edits.h"

#include <algorithm>

#include "common/text.h"
#include "common/text_literal.h"

using namespace text_literals;

// Takes over all of `edited`, then puts the old driver name back until the new driver has loaded.
// The stored name therefore keeps matching the driver in use when the load fails, while the other
// fields are changed either way.
void ApplyPrinterSetup(const PrinterSetup& edited, Settings* settings, PrinterDriver* driver) {
  PrinterSetup& printer = settings->printer;
  // A copy, not a reference: the assignment below overwrites the field it comes from.
  const std::string driver_file = printer.driver_file;
  printer = edited;
  printer.driver_file = driver_file;
  // The name comparison comes first, so an unchanged driver file is not loaded again.
  if (edited.driver_file != driver_file && LoadPrinterDriver(edited.driver_file, driver)) {
    printer.driver_file = edited.driver_file;
  }
}

// Text i belongs to hour i, the same order in which ParseWorkingHours reads the texts back.
std::array<std::string, 6> WorkingHoursTexts(const std::array<std::int16_t, 6>& hours) {
  std::array<std::string, 6> texts;
  for (std::size_t i = 0; i < hours.size(); ++i) texts[i] = TimeText(hours[i]);
  return texts;
}

bool ParseWorkingHours(const std::array<std::string, 6>& texts, std::array<std::int16_t, 6>* hours) {
  // Collected apart from *hours, so that a refusal at the sixth text does not leave five new
  // values behind.
  std::array<std::int16_t, 6> parsed{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    int minutes = kNoTime;
    if (!ParseTime(texts[i], &minutes)) return false;
    parsed[i] = static_cast<std::int16_t>(minutes);
  }
  *hours = parsed;
  return true;
}

// The result is a position in kRightButtonCommands, for example 3 for cm::kShowCalendar. An
// unlisted command gives 0, so confirming the mouse dialog then replaces it with "nothing".
int RightButtonChoice(std::uint16_t command) {
  const auto found = std::find(kRightButtonCommands.begin(), kRightButtonCommands.end(), command);
  return found == kRightButtonCommands.end() ? 0 : static_cast<int>(found - kRightButtonCommands.begin());
}

// The entry numbers have gaps and count from 1: "Zeiten" with 134 means index 133 of a Palette.
// Keep each number within 1 to kPaletteSize and give each group at least one item, because the
// colour dialog indexes the palette unchecked and reads a group's first item as soon as the group
// is shown.
const std::vector<ColourGroup>& ColourGroups() {
  // Named beforehand: clang 14 (the fuzz build) crashes on `_cp` inside the nested initializer.
  static const std::string kMenus = "Menüs"_cp, kOverview = "T.- Übersicht"_cp, kChangeCalendar = "Kal. ändern"_cp,
                           kHeading = "Überschrift"_cp;
  // clang-format off
  static const std::vector<ColourGroup> groups = {
      {"Desktop", {{"Farbe", 1}}},
      {kMenus,
       {{"Normal", 2}, {"Inaktiv", 3}, {"Hotkey", 4}, {"Selektiert", 5}, {"Selektiert inaktiv", 6},
        {"Hotkey selektiert", 7}}},
      {"Dialogfenster",
       {{"Rahmen/Hintergrund", 33}, {"Rahmen Symbole", 34},     {"Rollbalken", 35},         {"Rollb. Symbole", 36},
        {"Hinweise", 37},           {"Beschriftung norm.", 38}, {"Beschriftg.selekt.", 39}, {"Beschriftg.Hotkey", 40},
        {"Schalter normal", 41},    {"Schalter eingest.", 42},  {"Schalter selekt.", 43},   {"Schalter Hotkey", 45},
        {"Schalter Schatten", 46},  {"Schaltfeld normal", 47},  {"Schaltfeld selekt.", 48}, {"Schaltfeld Hotkey", 49},
        {"Eingabe normal", 50},     {"Eingabe selektiert", 51}, {"Eingabe Symbole", 52},    {"History Pfeilsybol", 53},
        {"History Fenster", 54},    {"History Rollbalken", 55}, {"Liste normal", 57},       {"Liste fokussiert", 58},
        {"Liste selektiert", 59},   {"Liste Trennzeichen", 60}, {"Infofeld", 61}}},
      {"Termine",
       {{"Rahmen passiv", 8}, {"Rahmen aktiv", 9}, {"Rahmen Symbole", 10}, {"Rollbalken", 11}, {"Rollb. Symbole", 12},
        {"Text normal", 13}, {"Text selektiert", 14}, {"Informationen", 114}, {"Infos hell", 115}}},
      {kOverview,
       {{"Rahmen passiv", 126}, {"Rahmen aktiv", 127}, {"Rahmen Symbole", 128}, {"Rollbalken", 129},
        {"Rollb. Symbole", 130}, {"Text", 131}, {"Spaltenmarkierung", 132}, {"Zeiten", 134}}},
      {"Kalender",
       {{"Rahmen passiv", 64}, {"Rahmen aktiv", 65}, {"Rahmen Symbole", 66}, {"Rollbalken", 67},
        {"Rollb. Symbole", 68}, {"Feiertage", 69}, {"Monat + Jahr", 70}, {"Schaltfeld", 72}, {"Wochentage", 73},
        {"Ziffer", 74}, {"Cursor", 75}, {"Kennung", 76}}},
      {"Kalender-Info",
       {{"Rahmen passiv", 77}, {"Rahmen aktiv", 78}, {"Rahmen Symbole", 79}, {"Text normal", 82},
        {"Text hervorgehoben", 83}, {"Schaltfeld", 85}}},
      {"Kal.-Berchng.",
       {{"Rahmen passiv", 86}, {"Rahmen aktiv", 87}, {"Rahmen Symbole", 88}, {"Text", 91}, {"Schaltfeld", 94}}},
      {kChangeCalendar,
       {{"Rahmen passiv", 95}, {"Rahmen aktiv", 96}, {"Rahmen Symbole", 97}, {"Rollbalken", 98},
        {"Rollb. Symbole", 99}, {"Beschriftung norm.", 100}, {"Beschriftg.selekt.", 101},
        {"Beschriftg.Hotkey", 102}, {"Schalter normal", 103}, {"Schalter eingest.", 104},
        {"Schalter selekt.", 105}, {"Schalter Hotkey", 106}, {"Schalter Schatten", 107}, {"Liste normal", 110},
        {"Liste fokussiert", 111}, {"Liste selektiert", 112}}},
      {"Hilfe",
       {{"Rahmen passiv", 116}, {"Rahmen aktiv", 117}, {"Rahmen Symbole", 118}, {"Rollbalken", 119},
        {"Rollb. Symbole", 120}, {"Text normal", 121}, {"Text hervorgehoben", 122}, {kHeading, 123},
        {"Verweis normal", 124}, {"Verweis selektiert", 125}}},
      {"ASCII-Tabelle", {{"Rahmen passiv", 24}, {"Rahmen aktiv", 25}, {"Rahmen Symbole", 26}, {"Text", 29}}},
  };
  // clang-format on
  return groups;
}

// The position in this list is also the number of the radio button in the colour dialog, which
// maps it both ways. The bright variants differ from the plain ones in bit 3 only: 0x07 becomes
// 0x0F, 0x01 becomes 0x09.
const std::vector<MonochromeAttribute>& MonochromeAttributes() {
  static const std::vector<MonochromeAttribute> attributes = {
      {"Normal", 0x07}, {"Hell", 0x0F}, {"Unterstr.", 0x01}, {"Hell Unt.", 0x09}, {"Invers", 0x70}};
  return attributes;
}
