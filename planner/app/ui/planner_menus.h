// The planner's menu tree and status lines.
#pragma once

#include <vector>

#include "platform/tui/menus.h"

tui::Menu PlannerMenu();
std::vector<tui::StatusDef> PlannerStatusLines();
