/*
 * Wraps Linux and C library calls for directories, the environment, file searches, child programs
 * and a few facts about the machine. Failures come back as a status code or as a fallback value
 * the caller can go on with. No results are kept between calls, so relative paths and the search
 * list follow the current directory of the moment. Path building rests on ExpandPath, and the
 * search list is built from the other functions and then walked in order by SearchFile.
 */
#include "platform/os/system.h"

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os/file.h"

extern char** environ;

namespace os {

void KeepFreedMemory() {
  // 256 << 20 is 268,435,456 bytes, which still fits the int that mallopt takes.
  constexpr int kKeptBytes = 256 << 20;  // freed memory at the top of the heap kept at most
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

int UsableCores() {
  cpu_set_t cores;
  // A kernel whose processor mask is larger than cpu_set_t makes this call fail too, and the
  // answer is then one core.
  if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(CPU_COUNT(&cores), 1);
}

std::string CurrentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  // The buffer was sized for the longest path; it is cut at the terminator getcwd wrote, or the
  // string would carry trailing NULs.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

int ChangeDirectory(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return kOk;
  return errno == ENOENT ? kPathNotFound : StatusFromErrno(errno, kPathNotFound);
}

std::string ProgramDirectory() {
  std::string buffer(PATH_MAX, '\0');
  // readlink writes no terminator, so the returned length alone tells where the path ends.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return CurrentDirectory() + "/";
  buffer.resize(length);
  // Keeps the last slash: "/opt/bin/app" gives "/opt/bin/".
  return buffer.substr(0, buffer.find_last_of('/') + 1);
}

// The ".." cancels the program's own directory by text, and ExpandPath keeps the trailing slash.
std::string SuppliedDirectory() { return ExpandPath(ProgramDirectory() + "../share/korvadex/"); }

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsWritableDirectory(const std::string& path) {
  // Creating a file in a directory needs search permission as well as write permission.
  return IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

int CreateDirectories(const std::string& path) {
  const std::string full = ExpandPath(path);
  // The search starts at 1 to pass over the root slash. "/a/b" makes "/a" first, then "/a/b" when
  // no further slash is found.
  for (std::size_t end = full.find('/', 1);; end = full.find('/', end + 1)) {
    const std::string part = full.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return StatusFromErrno(errno, kAccessDenied, part);
    }
    if (end == std::string::npos) break;
  }
  // EEXIST is also reported for an ordinary file of that name, so the loop alone does not prove
  // that a directory is there.
  return IsDirectory(full) ? kOk : kPathNotFound;
}

std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A variable set to an empty value is returned as an empty string, distinct from one that is not
  // set.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> EnvironmentStrings() {
  std::vector<std::string> strings;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) strings.emplace_back(*entry);
  return strings;
}

std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> directories;
  std::size_t start = 0;
  // The test includes list.size() so that an empty last entry counts: "/bin::/usr/bin:" gives
  // "/bin", ".", "/usr/bin", ".".
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    directories.push_back(entry.empty() ? "." : entry);
    start = end + 1;
  }
  return directories;
}

std::vector<std::string> StandardSearchList() {
  std::vector<std::string> directories = {CurrentDirectory(), ProgramDirectory(), SuppliedDirectory()};
  // SplitPathList turns an empty list into one ".", so an empty PATH is left out here.
  if (const auto path = Environment("PATH"); path && !path->empty()) {
    for (std::string& directory : SplitPathList(*path)) directories.push_back(std::move(directory));
  }
  return directories;
}

std::string SearchFile(const std::string& name, const std::vector<std::string>& directories) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return FileExists(name) ? name : std::string();
  for (const std::string& directory : directories) {
    std::string candidate = directory;
    if (!candidate.empty() && candidate.back() != '/') candidate.push_back('/');
    candidate += name;
    if (FileExists(candidate)) return candidate;
  }
  return {};
}

std::string ExpandPath(const std::string& path) {
  const std::string full = !path.empty() && path[0] == '/' ? path : CurrentDirectory() + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Walks the parts and keeps a stack of names: "/a/./b/../c/" becomes "/a/c/". A ".." at the root
  // has nothing to pop and is dropped, as are empty parts from doubled slashes.
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  if (path.size() > 1 && path.back() == '/') result.push_back('/');
  return result;
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>* environment) {
  std::vector<char*> argv;
  // The pointers lead into the caller's strings, which must stay unchanged until the spawn call
  // returns. By convention the first entry is the program itself.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (environment != nullptr) {
    for (const std::string& entry : *environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
  }
  // The child starts with no signal blocked, whatever this process blocks while it waits.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  // The error number is the return value here, not errno. With no file actions given, the child
  // shares this process's standard streams.
  const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(),
                                   environment != nullptr ? envp.data() : environ);
  ::posix_spawnattr_destroy(&attributes);
  ChildResult result;
  if (error != 0) {
    result.status = error == ENOENT || error == ENOTDIR ? kFileNotFound : StatusFromErrno(error);
    return result;
  }
  int wait_status = 0;
  // A signal handler may interrupt the wait; it is resumed, or the child would be left unreaped.
  while (::waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      result.status = StatusFromErrno(errno);
      return result;
    }
  }
  result.status = kOk;
  // A child killed by signal 9 gives 128 + 9 = 137, the way a shell reports it.
  result.exit_code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return result;
}

CivilDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int SystemMajorVersion() {
  utsname name{};
  if (::uname(&name) != 0) return 0;
  // atoi stops at the first character that is no digit: "6.8.0" gives 6.
  return std::atoi(name.release);
}

}  // namespace os
