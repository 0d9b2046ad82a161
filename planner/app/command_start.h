// A start with a command word ("korvadex termine …"): the command runs on the data directory the
// planner would use, without the screen; its output goes to the standard streams.
#pragma once

#include <optional>
#include <string>

#include "planner/app/command_line_options.h"

// The server a start works on: --server, else KORVADEX_SERVER, else the one `configured` in the
// user's korvadex.conf; "" for the data directory's files.
std::string ChosenServer(const PlannerOptions& options, const std::optional<std::string>& configured);

// Runs options.command (StartRequest::kCommand) and returns its exit code.
int RunCommandStart(const PlannerOptions& options);
