/*
 * Reads the user's text configuration of "name = value" lines and rewrites its reminder settings.
 * On loading, ParseUserConfig looks up each name in kSettings and calls the reader found there; a
 * faulty line yields a message with its number, and the other lines still count. On saving, the
 * file is read again and WithReminderSettings exchanges only the reminder lines, so comments and
 * other settings survive. Area names are UTF-8 in the file and code page 437 in memory, converted
 * at this border.
 */
#include "planner/settings/user_config.h"

#include <charconv>

#include "common/cp437.h"
#include "common/prompter.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

namespace {

constexpr std::size_t kMaxConfigBytes = 1 << 20;  // far beyond any hand-written file
constexpr std::string_view kFileName = "korvadex.conf";

// Carriage returns are trimmed too, so files with CR LF line ends read the same.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A setting a line may hold: `read` takes the value into the configuration, or returns why not.
struct Setting {
  std::string_view name;
  // An empty result means success; a text is the reason for refusal, and the configuration is then
  // left as it was.
  std::string (*read)(std::string_view value, UserConfig* config);
  // Must be set only for names that WithReminderSettings writes itself: it drops the flagged lines
  // from the old text, so another setting flagged here would be lost on saving.
  bool reminder;  // written by WithReminderSettings
};

std::string ReadSwitch(std::string_view value, UserConfig* config) {
  if (value != "ein" && value != "aus") return "\"ein\" oder \"aus\" erwartet";
  config->reminders_on = value == "ein";
  return "";
}

std::string ReadLead(std::string_view value, UserConfig* config) {
  const std::optional<int> minutes = LeadMinutesOf(value);
  if (!minutes) return LeadMinutesExpected();
  config->lead_minutes = *minutes;
  return "";
}

// Adds to the list; ParseUserConfig empties it before the file's first area line.
std::string ReadArea(std::string_view value, UserConfig* config) {
  if (value.empty()) return "der Name eines Bereichs erwartet";
  config->watched_areas.push_back(cp437::FromUtf8(value));
  return "";
}

// Whether a connection string or URL carries a password: "password=" among its key words or
// its URL parameters, or "user:password@" in a URL.
bool CarriesPassword(std::string_view server) {
  if (server.find("password=") != std::string_view::npos) return true;
  const auto scheme = server.find("://");
  if (scheme == std::string_view::npos) return false;
  const std::string_view rest = server.substr(scheme + 3);
  // The part before the first slash decides, and in it a colon ahead of the last "@":
  // "user:pw@host" carries a password, while in "user@host:5432" the colon only introduces the
  // port.
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const auto at = authority.rfind('@');
  return at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos;
}

std::string ReadServer(std::string_view value, UserConfig* config) {
  if (value.empty()) return "eine Verbindung erwartet";
  if (CarriesPassword(value)) return "kein Passwort hier (dafür ~/.pgpass oder PGPASSWORD)";
  config->server = std::string(value);
  return "";
}

constexpr Setting kSettings[] = {
    {"erinnerung", ReadSwitch, true},
    {"vorlauf", ReadLead, true},
    {"bereich", ReadArea, true},
    {"server", ReadServer, false},
};

// Names must match exactly, including case. An empty name finds nothing, which
// WithReminderSettings relies on to keep comments and blank lines.
const Setting* FindSetting(std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

// The name of a setting line ("" for a blank or comment line or a line without "=").
std::string_view NameOfLine(std::string_view line) {
  line = Trimmed(line);
  const auto equals = line.find('=');
  // The test for an empty line must precede front(), which is undefined on an empty view.
  if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return {};
  return Trimmed(line.substr(0, equals));
}

// Calls `visit` with each line of `text` (without its line feed).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  // A final line feed does not produce an extra empty line, while blank lines in between are
  // visited: "a\n\nb\n" gives "a", "" and "b". ParseUserConfig needs them for its line numbers.
  while (!text.empty()) {
    const auto end = text.find('\n');
    visit(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<int> LeadMinutesOf(std::string_view text) {
  int minutes = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  // The whole text must be the number: "15" is accepted, but "15 min", "+5", an empty text and a
  // number too large for an int are refused.
  if (error != std::errc() || end != text.data() + text.size() || minutes < 0 || minutes > kMaxLeadMinutes) {
    return std::nullopt;
  }
  return minutes;
}

std::string LeadMinutesExpected() {
  return "eine Zahl von 0 bis " + std::to_string(kMaxLeadMinutes) + " (Minuten) erwartet";
}

std::string UserConfigPath(const char* xdg_config_home, const char* home) {
  std::string directory;
  // Only an absolute path counts; a relative or empty value falls back to the home directory. With
  // neither usable the result is empty, and ReadUserConfigFile then loads nothing.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    directory = xdg_config_home;
  } else if (home != nullptr && home[0] != '\0') {
    directory = std::string(home) + "/.config";
  } else {
    return "";
  }
  if (directory.back() != '/') directory += '/';
  return directory + "korvadex/" + std::string(kFileName);
}

std::vector<std::string> ParseUserConfig(std::string_view text, UserConfig* config) {
  std::vector<std::string> messages;
  // Starts from the present values, so a setting that the file does not name keeps its value.
  UserConfig read = *config;
  bool areas_named = false;  // the file's area lines replace the list, they do not add to it
  int number = 0;
  ForEachLine(text, [&](std::string_view raw) {
    ++number;
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#') return;
    const std::string where = "Zeile " + std::to_string(number) + ": ";
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      messages.push_back(where + "\"Name = Wert\" erwartet");
      return;
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    const Setting* setting = FindSetting(name);
    if (setting == nullptr) {
      messages.push_back(where + "unbekannter Name \"" + std::string(name) + "\"");
      return;
    }
    // The first area line empties the list even if its own value is then refused. With "A" preset
    // and lines for "B" and "C", the result is "B" and "C".
    if (setting->read == ReadArea && !areas_named) {
      read.watched_areas.clear();
      areas_named = true;
    }
    // Only the first "=" separates, so a value may contain more of them: "server = host=db
    // port=5432" gives "host=db port=5432".
    const std::string problem = setting->read(Trimmed(line.substr(equals + 1)), &read);
    if (!problem.empty()) messages.push_back(where + std::string(name) + ": " + problem);
  });
  *config = std::move(read);
  return messages;
}

// The new block takes the place of the first reminder line, further reminder lines vanish, and a
// text without any gets the block at its end. Other lines keep their wording and order; a last
// line without a line feed gains one.
std::string WithReminderSettings(std::string_view text, const UserConfig& config) {
  std::string settings = "erinnerung = " + std::string(config.reminders_on ? "ein" : "aus") + "\n";
  settings += "vorlauf = " + std::to_string(config.lead_minutes) + "\n";
  for (const std::string& area : config.watched_areas) settings += "bereich = " + cp437::ToUtf8(area) + "\n";
  std::string result;
  bool written = false;
  ForEachLine(text, [&](std::string_view line) {
    const Setting* setting = FindSetting(NameOfLine(line));
    if (setting != nullptr && setting->reminder) {
      if (!written) result += settings;
      written = true;
      return;
    }
    result.append(line).append("\n");
  });
  if (!written) result += settings;
  return result;
}

// A missing file is no error and gives no message. If reading fails, *config stays unchanged and
// the only message names the path and the reason.
std::vector<std::string> LoadUserConfig(const std::string& path, UserConfig* config) {
  if (!os::FileExists(path)) return {};
  std::string text;
  const int status = os::ReadWholeFile(path, &text, kMaxConfigBytes);
  if (status != os::kOk) return {path + ": " + MessageLineUtf8(FileErrorText(status))};
  std::vector<std::string> messages = ParseUserConfig(text, config);
  for (std::string& message : messages) message = std::string(kFileName) + ", " + message;
  return messages;
}

UserConfigFile ReadUserConfigFile(std::string path) {
  UserConfigFile file{std::move(path), {}, {}};
  if (!file.path.empty()) file.messages = LoadUserConfig(file.path, &file.config);
  return file;
}

std::string SaveReminderSettings(const std::string& path, const UserConfig& config) {
  std::string text;
  if (os::FileExists(path)) {
    const int status = os::ReadWholeFile(path, &text, kMaxConfigBytes);
    // Stops here because going on with an empty text would replace the file by the reminder lines
    // alone.
    if (status != os::kOk) return path + ": " + MessageLineUtf8(FileErrorText(status));
  }
  // Keeps the trailing slash. For a path without one, npos + 1 wraps to 0 and the directory is
  // empty.
  const std::string directory = path.substr(0, path.rfind('/') + 1);
  int status = os::CreateDirectories(directory);
  if (status == os::kOk) status = os::WriteFileReplacing(path, WithReminderSettings(text, config));
  return status == os::kOk ? "" : path + ": " + MessageLineUtf8(FileErrorText(status));
}
