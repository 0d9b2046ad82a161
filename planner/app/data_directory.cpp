/*
 * Decides where the data files live and makes that place usable. GatherDataDirectoryFacts reads
 * the system, while ChooseDataDirectory works mainly from those facts, so the order of precedence
 * can be followed without the environment. The choice then goes through PrepareDataDirectory, and
 * its path through LockDataDirectory and ProvideSuppliedFiles, in that order: the directory must
 * exist before it can be locked, and be locked before files are put into it.
 */
#include "planner/app/data_directory.h"

#include <unistd.h>

#include "planner/files/file_helpers.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

namespace {

constexpr char kUserDataName[] = "korvadex";

// The directories programs are installed in by the system or its package manager.
// clang-format off
constexpr const char* kSystemProgramDirectories[] = {
    "/bin/", "/sbin/", "/usr/bin/", "/usr/sbin/", "/usr/games/", "/usr/local/bin/", "/usr/local/sbin/",
    "/usr/local/games/", "/opt/bin/", "/snap/bin/",
};
// clang-format on

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

// Treats an empty value like a missing one, so "KORVADEX_DATA=" falls through to the next
// candidate.
bool Given(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

// `path` made absolute against `start` and tidied, with a trailing "/".
std::string Absolute(const std::string& path, const std::string& start) {
  // Started in "/srv", the name "plan" becomes "/srv/plan/"; a name that begins with "/" ignores
  // the start directory.
  return WithSlash(os::ExpandPath(path[0] == '/' ? path : WithSlash(start) + path));
}

}  // namespace

bool IsSystemProgramDirectory(const std::string& directory) {
  // Both sides of the comparison end in "/", so "/usr/bin" matches. Only the whole path counts:
  // "/usr/bin/planner/" is not a system directory.
  const std::string tidy = WithSlash(os::ExpandPath(directory));
  for (const char* system : kSystemProgramDirectories) {
    if (tidy == system) return true;
  }
  return false;
}

DataDirectoryChoice ChooseDataDirectory(const DataDirectoryFacts& facts) {
  if (Given(facts.option)) return {Absolute(*facts.option, facts.start_directory), DataDirectorySource::kOption};
  if (Given(facts.environment)) {
    return {Absolute(*facts.environment, facts.start_directory), DataDirectorySource::kEnvironment};
  }
  // All three conditions must hold. Being writable is not enough, because a start as root could
  // write to /usr/bin as well.
  if (facts.program_directory_writable && !facts.program_installed &&
      !IsSystemProgramDirectory(facts.program_directory)) {
    return {WithSlash(facts.program_directory), DataDirectorySource::kProgramDirectory};
  }
  // Given comes first because the value is dereferenced after it. A relative path is passed over
  // and HOME gets its turn.
  if (Given(facts.xdg_data_home) && (*facts.xdg_data_home)[0] == '/') {
    return {Absolute(WithSlash(*facts.xdg_data_home) + kUserDataName, "/"), DataDirectorySource::kUserData};
  }
  if (Given(facts.home) && (*facts.home)[0] == '/') {
    return {Absolute(WithSlash(*facts.home) + ".local/share/" + kUserDataName, "/"), DataDirectorySource::kUserData};
  }
  return {};
}

DataDirectoryFacts GatherDataDirectoryFacts(const std::optional<std::string>& option) {
  DataDirectoryFacts facts;
  facts.option = option;
  facts.environment = os::Environment("KORVADEX_DATA");
  facts.start_directory = os::CurrentDirectory();
  facts.program_directory = os::ProgramDirectory();
  facts.program_directory_writable = os::IsWritableDirectory(facts.program_directory);
  // Whether the program is installed is judged only by the supplied directory being there.
  facts.program_installed = os::IsDirectory(os::SuppliedDirectory());
  facts.xdg_data_home = os::Environment("XDG_DATA_HOME");
  facts.home = os::Environment("HOME");
  return facts;
}

std::string PrepareDataDirectory(const DataDirectoryChoice& choice) {
  switch (choice.source) {
    case DataDirectorySource::kNone:
      return "kein Datenverzeichnis: weder --daten noch KORVADEX_DATA noch HOME ist gesetzt";
    // Only the per-user directory is created. The default branch covers the option, the variable
    // and the program directory, where a mistyped path is reported instead of being made. The
    // check for writing below applies to both branches.
    case DataDirectorySource::kUserData:
      if (os::CreateDirectories(choice.path) != os::kOk) {
        return "das Datenverzeichnis " + choice.path + " lässt sich nicht anlegen";
      }
      break;
    default:
      if (!os::IsDirectory(choice.path)) return "das Datenverzeichnis " + choice.path + " gibt es nicht";
  }
  if (!os::IsWritableDirectory(choice.path)) {
    return "in das Datenverzeichnis " + choice.path + " darf Korvadex nicht schreiben";
  }
  return {};
}

std::string LockDataDirectory(const std::string& directory, os::DirectoryLock* lock, os::LockSharing sharing) {
  switch (lock->Acquire(directory, sharing)) {
    case os::kOk: return {};
    case os::kDirectoryInUse:
      return "Das Datenverzeichnis " + directory + " wird bereits von einem anderen Korvadex benutzt.";
    default: return "das Datenverzeichnis " + directory + " lässt sich nicht sperren";
  }
}

void ProvideSuppliedFiles(const std::string& data_directory, const std::vector<std::string>& names,
                          const std::vector<std::string>& supplied) {
  for (const std::string& name : names) {
    // A file already there is left alone, which keeps the user's own changes to it.
    if (os::FileExists(data_directory + name)) continue;
    const std::string found = os::SearchFile(name, supplied);
    if (found.empty()) continue;
    // A name of this process's own beside the file, so that a reader never meets half a copy.
    const std::string fresh = data_directory + name + "." + std::to_string(::getpid()) + "~";
    // The copy gets its real name only once it is complete. If copying or renaming fails, the
    // temporary file is erased and the loop goes on with the next name.
    if (!CopyFile(found, fresh) || os::ReplaceFile(fresh, data_directory + name) != os::kOk) os::EraseFile(fresh);
  }
}
