// The reminder commands without the screen:
//
//   korvadex naechste [--bereich NAME]… [--anzahl N]      the next appointments, a line each
//   korvadex erinnern [--bereich NAME]… [--vorlauf MINUTEN]  reminds until it is stopped
//
// Both watch the areas named, else those of the user's configuration (user_config.h), else
// every area, and take only appointments with a time. erinnern follows PLAN.TER while it runs
// and sends each reminder as a desktop notification (notify-send) when a desktop session is
// there, else as a line with a bell on standard output.
#pragma once

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "planner/cli/planner_data.h"

// Prints the next `count` appointments of `areas` that start after `now` (UTF-8, one line each:
// "10:00 Raum 1 Kontrolle", with the date in front when it is not today); exit 0, or 1 after
// "Keine weiteren Termine" on standard error when there are none.
int PrintNextAppointments(const PlannerData& data, const std::vector<int>& areas, int count, std::time_t now,
                          std::ostream& out, std::ostream& err);

// Reminds of the appointments of `areas` in `directory`, `lead_minutes` before each start, until
// SIGTERM, SIGINT or SIGHUP; exit 0 then, 3 when the directory cannot be followed.
int FollowReminders(const std::string& directory, const std::vector<std::string>& calendar_directories,
                    const std::vector<int>& areas, int lead_minutes, std::ostream& out, std::ostream& err);
