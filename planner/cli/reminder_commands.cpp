#include "planner/cli/reminder_commands.h"

#include <algorithm>
#include <utility>

#include "common/cp437.h"
#include "planner/cli/planner_commands.h"
#include "planner/reminders/reminder_loop.h"
#include "platform/os/file.h"
#include "platform/os/file_watch.h"
#include "platform/os/process.h"
#include "platform/os/system.h"

namespace {

// A desktop session can show notifications.
bool DesktopSession() {
  return os::Environment("DISPLAY").value_or("") != "" || os::Environment("WAYLAND_DISPLAY").value_or("") != "";
}

// Gives a reminder: a desktop notification, else (or when it cannot be sent) a line with a bell.
class Reminder {
 public:
  explicit Reminder(std::ostream& out) : out_(out), desktop_(DesktopSession()) {}

  void Give(const std::string& line_utf8) {
    if (desktop_) {
      const os::ChildResult sent = os::RunProgram("notify-send", {"--app-name=Korvadex", "Erinnerung", line_utf8});
      if (sent.status == 0 && sent.exit_code == 0) return;
    }
    out_ << "\a"
         << "Erinnerung: " << line_utf8 << std::endl;
  }

 private:
  std::ostream& out_;
  bool desktop_;
};

// While a server's connection is gone, a wait ends after this long to try again.
constexpr int kReconnectStepMilliseconds = 1000;

// Says on standard error when the server's connection was lost and when it is back.
class ConnectionReport {
 public:
  ConnectionReport(std::ostream& err, std::string server) : err_(err), server_(std::move(server)) {}

  void Update(bool connected) {
    if (connected == connected_) return;
    connected_ = connected;
    err_ << "korvadex erinnern: " << server_
         << (connected ? ": wieder verbunden"
                       : ": nicht erreichbar! Bis er wieder antwortet, gelten die zuletzt gelesenen Termine")
         << std::endl;
  }

 private:
  std::ostream& err_;
  std::string server_;
  bool connected_ = true;
};

int MillisecondsUntil(std::time_t until) {
  const std::time_t now = std::time(nullptr);
  if (until <= now) return 0;
  // The wait ends on the second the reminder falls due, and at the latest after a minute, so
  // that a changed clock (a suspended machine) is noticed soon.
  return static_cast<int>(std::min<std::time_t>(until - now, 60) * 1000);
}

}  // namespace

int PrintNextAppointments(AppointmentStore& store, const std::vector<int>& areas, int count, std::time_t now,
                          std::ostream& out, std::ostream& err) {
  const JulianDay today = LocalDay(now);
  // The next week holds the next appointments mostly; only when it has too few is more read, so
  // that a prompt asking every few seconds reads little, also of a server.
  std::vector<AppointmentRecord> upcoming;
  for (const JulianDay days : {7, 62, CalendarSystem::kLastJulianDay - today}) {
    AppointmentSet set;
    if (!store.QueryByDate(&set, today, today + days)) {
      err << "korvadex naechste: die Termine konnten nicht gelesen werden\n";
      return kExitFailed;
    }
    std::vector<Appointment> in_days;
    for (const auto& appointment : set) in_days.push_back(*appointment);
    upcoming = UpcomingAppointments(in_days, areas, now, static_cast<std::size_t>(count));
    if (upcoming.size() == static_cast<std::size_t>(count)) break;
  }
  if (upcoming.empty()) {
    err << "Keine weiteren Termine\n";
    return kExitNothingFound;
  }
  for (const AppointmentRecord& record : upcoming) {
    out << cp437::ToUtf8(ReminderLine(record, store.Areas(), today)) << "\n";
  }
  return 0;
}

int FollowReminders(const ReminderReader& read, const std::string& directory, const ChangeAnnouncements* announcements,
                    const std::vector<int>& areas, int lead_minutes, std::ostream& out, std::ostream& err) {
  os::CatchTerminationSignals();
  os::FileWatch watch;
  if (watch.Open(directory, "PLAN.TER") != os::kOk) {
    err << "korvadex erinnern: " << directory << " lässt sich nicht beobachten\n";
    return kExitFailed;
  }
  ReminderSchedule schedule;
  schedule.Configure(lead_minutes, areas);
  Reminder reminder(out);
  const AreaCollection empty;
  const AreaCollection* names = &empty;  // of the last reading, for the lines
  ReminderLoopHooks hooks;
  hooks.now = [] { return std::time(nullptr); };
  const auto lost = [&] { return announcements != nullptr && announcements->socket() < 0; };
  // Without its connection a server is not read: it is read again once the connection is back.
  hooks.read = [&](JulianDay from, JulianDay to, std::vector<Appointment>* appointments) {
    return !lost() && read(from, to, appointments, &names);
  };
  hooks.remind = [&](const AppointmentRecord& record) {
    reminder.Give(cp437::ToUtf8(ReminderLine(record, *names, LocalDay(std::time(nullptr)))));
  };
  ConnectionReport report(err, announcements != nullptr ? announcements->server : "");
  hooks.wait = [&](std::time_t until) {
    const int socket = announcements != nullptr ? announcements->socket() : -1;
    const bool reconnecting = lost();
    const int milliseconds = MillisecondsUntil(until);
    const os::FileWatch::Wake woke =
        watch.Wait(reconnecting ? std::min(milliseconds, kReconnectStepMilliseconds) : milliseconds, socket);
    if (woke == os::FileWatch::kChanged) return ReminderWake::kChanged;
    if (woke != os::FileWatch::kOtherReady && woke != os::FileWatch::kTimedOut) return ReminderWake::kStopped;
    // What came, or a step of connecting again; either may find the connection gone or back.
    const bool connected_again = (woke == os::FileWatch::kOtherReady || reconnecting) && announcements->take();
    report.Update(!lost());
    if (woke == os::FileWatch::kOtherReady || connected_again) return ReminderWake::kChanged;
    return ReminderWake::kTimedOut;  // the reminders due are given, connected or not
  };
  RunReminderLoop(&schedule, hooks);
  return 0;
}
