// A start with a command word ("korvadex termine …"): the command runs on the data directory the
// planner would use, without the screen; its output goes to the standard streams.
#pragma once

#include <string>

#include "planner/app/command_line_options.h"

// The server a start works on: --server, else KORVADEX_SERVER; "" for the data directory's files.
std::string ChosenServer(const PlannerOptions& options);

// Runs options.command (StartRequest::kCommand) and returns its exit code.
int RunCommandStart(const PlannerOptions& options);
