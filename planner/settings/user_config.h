// The user's own configuration file, for what PLAN.CFG has no field for: korvadex.conf in
// $XDG_CONFIG_HOME/korvadex/ (by default ~/.config/korvadex/). UTF-8 text, one setting a line:
//
//   # a comment; blank lines are ignored
//   erinnerung = ein          reminders on ("ein") or off ("aus")
//   vorlauf = 10              minutes between a reminder and the start, 0-1440
//   bereich = Raum 1          an area to watch; one line for each
//   server = postgresql://planer@host/korvadex   the shared store (never with a password)
//
// A line that cannot be read (no "=", an unknown name, a bad value) is reported with its number
// and skipped; every other line still applies. Saving keeps comments and the lines it does not
// write itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserConfig {
  bool reminders_on = false;
  int lead_minutes = 10;
  std::vector<std::string> watched_areas;  // area names, code page 437
  std::optional<std::string> server;       // a connection string or postgresql:// URL
};

inline constexpr int kMaxLeadMinutes = 1440;

// The lead time typed or written as `text`: a whole number of minutes from 0 to kMaxLeadMinutes.
std::optional<int> LeadMinutesOf(std::string_view text);
// What LeadMinutesOf expects, for its messages.
std::string LeadMinutesExpected();

// The file's path from $XDG_CONFIG_HOME and $HOME (either may be unset or empty); "" when
// neither gives one.
std::string UserConfigPath(const char* xdg_config_home, const char* home);

// Reads the text of the file into *config (which keeps its values for what the file does not
// set). Returns one message for each line that was skipped (UTF-8, "Zeile 3: …").
std::vector<std::string> ParseUserConfig(std::string_view text, UserConfig* config);

// `text` with the reminder lines (erinnerung, vorlauf, bereich) of `config` in place of the old
// ones, at the place of the first of them or at the end; every other line kept as it stands.
std::string WithReminderSettings(std::string_view text, const UserConfig& config);

// Reads the file at `path` into *config. A missing file is no error. Returns the messages, each
// naming the file ("korvadex.conf, Zeile 3: …"), or what could not be read (with the path).
std::vector<std::string> LoadUserConfig(const std::string& path, UserConfig* config);

// The file as read at start: where it lives ("" for nowhere), what it holds and what was wrong
// in it (LoadUserConfig's messages).
struct UserConfigFile {
  std::string path;
  UserConfig config;
  std::vector<std::string> messages;
};
// Reads the file at `path` (none for "").
UserConfigFile ReadUserConfigFile(std::string path);

// Writes the reminder settings of `config` into the file at `path` (made with its directory when
// missing), replacing it whole. Returns "" or what failed (UTF-8).
std::string SaveReminderSettings(const std::string& path, const UserConfig& config);
