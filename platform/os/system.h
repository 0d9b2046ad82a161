// System services for Linux: directories, the environment, searching files along a directory
// list, temporary names, starting child programs, today's date, the memory freed and the cores
// to use. Status codes as in file.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os {

// Keeps memory the program frees for its next use instead of giving it back to the system at
// once: a search or a long list frees tens of megabytes, and taking them back at the next one
// cost page faults that made it up to half as slow again. Call once at the start.
void KeepFreedMemory();

// The processor cores this process may run on (its affinity, as `taskset` sets it); at least 1.
int UsableCores();

// The current directory (absolute, without a trailing "/" except for the root itself).
std::string CurrentDirectory();
int ChangeDirectory(const std::string& path);

// The directory of the running program file with a trailing "/" (from /proc/self/exe). Unlike on
// DOS it is not upper-cased: Linux file names are case-sensitive.
std::string ProgramDirectory();

// Where an installed program keeps its supplied read-only files: share/korvadex beside the
// program's directory ("<prefix>/bin/" gives "<prefix>/share/korvadex/"), with a trailing "/".
std::string SuppliedDirectory();

// True when `path` is a directory; writable when this process may also create files in it.
bool IsDirectory(const std::string& path);
bool IsWritableDirectory(const std::string& path);
// Creates the directory `path` with its missing parents, new ones readable by their owner only.
// Status as in file.h; an existing directory is kOk.
int CreateDirectories(const std::string& path);

// The value of an environment variable, if it is set.
std::optional<std::string> Environment(const std::string& name);
// Every "NAME=value" string of the environment, in order.
std::vector<std::string> EnvironmentStrings();

// The directories of a colon-separated list such as PATH; empty entries mean ".".
std::vector<std::string> SplitPathList(const std::string& list);
// The usual search list: the current directory, ProgramDirectory, SuppliedDirectory, then every
// directory of PATH.
std::vector<std::string> StandardSearchList();
// The first directory of `directories` that holds a file `name`, joined with it; empty when
// none does. A name with a "/" is looked up as it stands.
std::string SearchFile(const std::string& name, const std::vector<std::string>& directories);

// `path` made absolute against the current directory, with "." and ".." resolved by the text
// alone (links are not followed), as DOS expands paths.
std::string ExpandPath(const std::string& path);

// The outcome of running a child program.
struct ChildResult {
  int status = kChildNotRun;  // 0 when it ran; else 2 (not found), 5 (not executable), 8 (memory)
  int exit_code = 0;          // its exit code when status is 0
  static constexpr int kChildNotRun = -1;
};
// Runs `program` with `arguments` (not counting the program itself) and waits for it. A program
// without "/" is looked up along PATH. `environment`, when given, replaces the child's
// environment. A child ended by a signal reports exit code 128 + the signal's number.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>* environment = nullptr);

// Today's date in local time.
struct CivilDate {
  int year;
  int month;  // 1-12
  int day;    // 1-31
};
CivilDate Today();

// The major version of the operating system (the kernel's release number).
int SystemMajorVersion();

}  // namespace os
