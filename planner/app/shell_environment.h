// What the planner hands the system shell it starts ("Betriebssystem"): the shell's program, the
// environment with the reminder "Rückkehr zu KORVADEX mit EXIT!" in the shell's prompt, and the
// warning written before it starts. Texts in UTF-8, as the terminal shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// The reminder shown above every prompt of the shell.
inline constexpr char kReminder[] = "Rückkehr zu KORVADEX mit EXIT!";

// The shell to start: COMSPEC when set, else SHELL, else /bin/sh.
std::string ShellProgram(const std::optional<std::string>& comspec, const std::optional<std::string>& shell);

// `environment` ("NAME=value" strings) for the shell `program`: bash shows the reminder through
// PROMPT_COMMAND (its start-up files usually set PS1 anew), every other shell (zsh, sh, dash …)
// through PS1 — on a line of its own above the prompt it had, or above "$ " when none was set.
std::vector<std::string> ShellEnvironment(const std::vector<std::string>& environment, const std::string& program);

// The lines written to the terminal before the shell starts.
std::string ShellWarning();

}  // namespace shell
