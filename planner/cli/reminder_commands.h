// The reminder commands without the screen:
//
//   korvadex naechste [--bereich NAME]… [--anzahl N]      the next appointments, a line each
//   korvadex erinnern [--bereich NAME]… [--vorlauf MINUTEN]  reminds until it is stopped
//
// Both watch the areas named, else those of the user's configuration (user_config.h), else
// every area, and take only appointments with a time. erinnern follows the appointments while it
// runs (PLAN.TER through inotify, a server through its announcements) and sends each reminder
// as a desktop notification (notify-send) when a desktop session is there, else as a line with a
// bell on standard output.
#pragma once

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "planner/organisation/organisation.h"
#include "planner/store/appointment_store.h"

// Prints the next `count` appointments of `areas` in `store` that start after `now` (UTF-8, one
// line each: "10:00 Raum 1 Kontrolle", with the date in front when it is not today); exit 0, or
// 1 after "Keine weiteren Termine" on standard error when there are none, 3 when the store
// could not be read.
int PrintNextAppointments(AppointmentStore& store, const std::vector<int>& areas, int count, std::time_t now,
                          std::ostream& out, std::ostream& err);

// How erinnern reads: the appointments from day `from` to day `to`, and in *names the areas
// (valid until the next reading); false (after saying why on standard error) when they cannot be
// read.
using ReminderReader = std::function<bool(JulianDay from, JulianDay to, std::vector<Appointment>* appointments,
                                          const AreaCollection** names)>;

// How erinnern hears of the changes a server announces: `socket` is readable when some came (-1
// while the connection is gone), `take` takes them and, while the connection is gone, takes a
// step without waiting to make it again (true once it is made: what was read must be read again).
// `server` names the server in messages ("Server <name>", UTF-8).
struct ChangeAnnouncements {
  std::function<int()> socket;
  std::function<bool()> take;
  std::string server;
};

// Reminds of the appointments of `areas`, `lead_minutes` before each start, until SIGTERM,
// SIGINT or SIGHUP; exit 0 then, 3 when the data directory cannot be followed. It reads through
// `read` at the start, at midnight, after each change of PLAN.TER in `directory` and, with
// `announcements` (a server), after each announcement. While the server's connection is gone it
// reminds of what it read last and tries to connect again every second, and it says on `err`
// when the connection was lost and when it is back.
int FollowReminders(const ReminderReader& read, const std::string& directory, const ChangeAnnouncements* announcements,
                    const std::vector<int>& areas, int lead_minutes, std::ostream& out, std::ostream& err);
