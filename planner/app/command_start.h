// A start with a command word ("korvadex termine …"): the command runs on the data directory the
// planner would use, without the screen; its output goes to the standard streams.
#pragma once

#include "planner/app/command_line_options.h"

// Runs options.command (StartRequest::kCommand) and returns its exit code.
int RunCommandStart(const PlannerOptions& options);
