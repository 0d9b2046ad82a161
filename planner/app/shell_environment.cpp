/*
 * Prepares what the planner's shell start needs: the program to run, an environment whose prompt
 * carries the reminder, and a warning text. ShellEnvironment picks the variable to extend by the
 * program's base name, so it expects the path that ShellProgram chose. Everything works on the
 * values passed in and returns new ones; the planner's own environment is neither read nor changed
 * here.
 */
#include "planner/app/shell_environment.h"

namespace shell {

namespace {

// Puts `prefix` in front of the value of `name`, or sets it to `prefix` + `fallback`.
void Prepend(std::vector<std::string>* environment, const std::string& name, const std::string& prefix,
             const std::string& fallback) {
  // The "=" is part of the key, so PS1 does not match an entry such as PS10=x.
  const std::string key = name + "=";
  for (std::string& entry : *environment) {
    if (entry.compare(0, key.size(), key) == 0) {
      entry.insert(key.size(), prefix);
      return;
    }
  }
  environment->push_back(key + prefix + fallback);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ShellProgram(const std::optional<std::string>& comspec, const std::optional<std::string>& shell) {
  if (comspec && !comspec->empty()) return *comspec;
  if (shell && !shell->empty()) return *shell;
  return "/bin/sh";
}

std::vector<std::string> ShellEnvironment(const std::vector<std::string>& environment, const std::string& program) {
  std::vector<std::string> result = environment;
  if (BaseName(program) == "bash") {
    // bash runs this value before each prompt; the closing semicolon lets a command already set
    // there follow the printf. The reminder stands in single quotes, so it must not contain one
    // itself.
    Prepend(&result, "PROMPT_COMMAND", std::string("printf '%s\\n' '") + kReminder + "';", "");
  } else {
    Prepend(&result, "PS1", std::string(kReminder) + "\n", "$ ");
  }
  return result;
}

std::string ShellWarning() {
  return "\n"
         "Achtung!\n"
         "\n"
         "Schalten Sie bitte Ihren Rechner erst aus, nachdem Sie mit dem Befehl\n"
         "EXIT wieder KORVADEX aktiviert und ordnungsgemäß beendet haben!\n"
         "Anderenfalls bleiben temporäre Dateien zurück!\n"
         "\n"
         "Keine residenten Programme laden! Dies hat nach der Rückkehr zu\n"
         "KORVADEX mit hoher Wahrscheinlichkeit einen Systemabsturz zur Folge!\n"
         "\n";
}

}  // namespace shell
