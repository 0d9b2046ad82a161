#include "planner/settings/user_config.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace text_literals;

TEST(UserConfig, ReadsEachLineAndSkipsWhatItCannotRead) {
  struct Case {
    const char* what;
    const char* text;
    bool reminders_on;
    int lead_minutes;
    std::vector<std::string> areas;
    std::vector<std::string> messages;
  };
  // clang-format off
  const Case kCases[] = {
      {"good lines", "erinnerung = ein\nvorlauf = 25\nbereich = Raum 1\nbereich = Küche\n", true, 25,
       {"Raum 1", "Küche"_cp}, {}},
      {"comments, blanks, spaces and CR LF", "# Erinnerungen\r\n\r\n   erinnerung=ein   \r\n\tvorlauf =0\r\n", true, 0,
       {}, {}},
      {"no file content keeps the defaults", "", false, 10, {}, {}},
      {"an unknown name, the rest applies", "erinnerung = ein\nfarbe = blau\nvorlauf = 5\n", true, 5, {},
       {"Zeile 2: unbekannter Name \"farbe\""}},
      {"bad values", "erinnerung = ja\nvorlauf = 1441\nvorlauf = -1\nvorlauf = 5 min\nbereich =\n", false, 10, {},
       {"Zeile 1: erinnerung: \"ein\" oder \"aus\" erwartet",
        "Zeile 2: vorlauf: eine Zahl von 0 bis 1440 (Minuten) erwartet",
        "Zeile 3: vorlauf: eine Zahl von 0 bis 1440 (Minuten) erwartet",
        "Zeile 4: vorlauf: eine Zahl von 0 bis 1440 (Minuten) erwartet",
        "Zeile 5: bereich: der Name eines Bereichs erwartet"}},
      {"a line without a value", "erinnerung ein\n", false, 10, {}, {"Zeile 1: \"Name = Wert\" erwartet"}},
      {"a password is refused", "server = postgresql://planer:geheim@host/korvadex\nserver = host=a password=b\n",
       false, 10, {},
       {"Zeile 1: server: kein Passwort hier (dafür ~/.pgpass oder PGPASSWORD)",
        "Zeile 2: server: kein Passwort hier (dafür ~/.pgpass oder PGPASSWORD)"}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    UserConfig config;
    EXPECT_EQ(ParseUserConfig(c.text, &config), c.messages) << c.what;
    EXPECT_EQ(config.reminders_on, c.reminders_on) << c.what;
    EXPECT_EQ(config.lead_minutes, c.lead_minutes) << c.what;
    EXPECT_EQ(config.watched_areas, c.areas) << c.what;
    EXPECT_FALSE(config.server) << c.what;
  }
}

TEST(UserConfig, TakesAServerWithoutPassword) {
  UserConfig config;
  EXPECT_TRUE(ParseUserConfig("server = postgresql://planer@host:5432/korvadex?sslmode=require\n", &config).empty());
  EXPECT_EQ(config.server, "postgresql://planer@host:5432/korvadex?sslmode=require");
}

TEST(UserConfig, SavingReplacesTheReminderLinesAndKeepsTheRest) {
  UserConfig config;
  config.reminders_on = true;
  config.lead_minutes = 15;
  config.watched_areas = {"Raum 1", "Küche"_cp};
  EXPECT_EQ(
      WithReminderSettings("# meine Einstellungen\nerinnerung = aus\nserver = host=planer\nbereich = Alt\n", config),
      "# meine Einstellungen\nerinnerung = ein\nvorlauf = 15\nbereich = Raum 1\nbereich = Küche\n"
      "server = host=planer\n");
  EXPECT_EQ(WithReminderSettings("", config), "erinnerung = ein\nvorlauf = 15\nbereich = Raum 1\nbereich = Küche\n");

  TempDir dir;
  const std::string path = dir.path() + "/neu/korvadex/korvadex.conf";
  ASSERT_EQ(SaveReminderSettings(path, config), "");
  UserConfig read;
  EXPECT_TRUE(LoadUserConfig(path, &read).empty());
  EXPECT_TRUE(read.reminders_on);
  EXPECT_EQ(read.watched_areas, config.watched_areas);
}

TEST(UserConfig, LivesInTheUsersConfigurationDirectory) {
  EXPECT_EQ(UserConfigPath("/x/conf", "/home/anna"), "/x/conf/korvadex/korvadex.conf");
  EXPECT_EQ(UserConfigPath("", "/home/anna"), "/home/anna/.config/korvadex/korvadex.conf");
  EXPECT_EQ(UserConfigPath("relativ", "/home/anna"), "/home/anna/.config/korvadex/korvadex.conf");
  EXPECT_EQ(UserConfigPath(nullptr, nullptr), "");
}

}  // namespace
