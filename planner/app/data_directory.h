// Where the planner keeps its data files, and getting that directory ready before the screen
// opens: chosen, created on first use, locked against a second planner, given its default
// calendar. A command that works on the files without the screen takes the same steps (and the
// lock, when it writes); one that only reads may ask os::DirectoryInUse instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/directory_lock.h"

// What the choice of the data directory depends on, gathered from the system.
struct DataDirectoryFacts {
  std::optional<std::string> option;       // --daten
  std::optional<std::string> environment;  // KORVADEX_DATA
  std::string start_directory;             // where the planner was started (relative names)
  std::string program_directory;           // with a trailing "/"
  bool program_directory_writable = false;
  bool program_installed = false;            // its supplied files lie in share/korvadex beside it
  std::optional<std::string> xdg_data_home;  // XDG_DATA_HOME
  std::optional<std::string> home;           // HOME
};

enum class DataDirectorySource { kOption, kEnvironment, kProgramDirectory, kUserData, kNone };

struct DataDirectoryChoice {
  std::string path;  // absolute, with a trailing "/"; empty for kNone
  DataDirectorySource source = DataDirectorySource::kNone;
};

// The data directory: the option, else the variable, else the program directory when it is
// writable, not a system program directory and not an installed program's, else
// $XDG_DATA_HOME/korvadex (a relative XDG_DATA_HOME is ignored, as the XDG rules say), else
// $HOME/.local/share/korvadex. kNone when not even HOME is known. Empty values count as unset.
DataDirectoryChoice ChooseDataDirectory(const DataDirectoryFacts& facts);

// True for the directories the system installs programs in (/usr/bin, /bin, /usr/local/bin, …).
bool IsSystemProgramDirectory(const std::string& directory);

// The facts of this process, with `option` from the command line.
DataDirectoryFacts GatherDataDirectoryFacts(const std::optional<std::string>& option);

// Makes the chosen directory ready: the user data directory is created when missing; a directory
// named by the option or the variable must exist. Returns an empty text, or why the planner
// cannot use it (UTF-8, for standard error).
std::string PrepareDataDirectory(const DataDirectoryChoice& choice);

// Takes `lock` on the ready data directory for as long as the lock lives: alone for a planner on
// the files, shared for one on a server (whose appointments and organisation are not here; two
// such planners of one user write only whole files here, each by rename). Returns an empty text,
// or why not (UTF-8): "Das Datenverzeichnis … wird bereits von einem anderen Korvadex benutzt."
// when another program holds it, or that the lock file cannot be made.
std::string LockDataDirectory(const std::string& directory, os::DirectoryLock* lock,
                              os::LockSharing sharing = os::LockSharing::kAlone);

// The supplied files a planner writes and so needs in its own data directory: copies each of
// `names` that `data_directory` (with a trailing "/") lacks from the first directory of
// `supplied` that has it, whole (two planners sharing the directory may do so at once). A file
// found nowhere is left to its reader to report.
void ProvideSuppliedFiles(const std::string& data_directory, const std::vector<std::string>& names,
                          const std::vector<std::string>& supplied);
