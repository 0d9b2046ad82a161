#include "planner/cli/reminder_commands.h"

#include <chrono>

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

// The appointments of `data` from `from` to `to`.
std::vector<Appointment> InDays(const PlannerData& data, JulianDay from, JulianDay to) {
  std::vector<Appointment> taken;
  for (const Appointment& appointment : data.appointments) {
    if (appointment.record.date >= from && appointment.record.date <= to) taken.push_back(appointment);
  }
  return taken;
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
    out_ << "\a" << "Erinnerung: " << line_utf8 << std::endl;
  }

 private:
  std::ostream& out_;
  bool desktop_;
};

int MillisecondsUntil(std::time_t until) {
  const std::time_t now = std::time(nullptr);
  if (until <= now) return 0;
  // The wait ends on the second the reminder falls due, and at the latest after a minute, so
  // that a changed clock (a suspended machine) is noticed soon.
  return static_cast<int>(std::min<std::time_t>(until - now, 60) * 1000);
}

}  // namespace

int PrintNextAppointments(const PlannerData& data, const std::vector<int>& areas, int count, std::time_t now,
                          std::ostream& out, std::ostream& err) {
  const std::vector<AppointmentRecord> upcoming =
      UpcomingAppointments(data.appointments, areas, now, static_cast<std::size_t>(count));
  if (upcoming.empty()) {
    err << "Keine weiteren Termine\n";
    return kExitNothingFound;
  }
  const JulianDay today = LocalDay(now);
  for (const AppointmentRecord& record : upcoming) out << cp437::ToUtf8(ReminderLine(record, data.areas, today)) << "\n";
  return 0;
}

int FollowReminders(const std::string& directory, const std::vector<std::string>& calendar_directories,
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
  AreaCollection names;  // of the last reading, for the lines
  ReminderLoopHooks hooks;
  hooks.now = [] { return std::time(nullptr); };
  hooks.read = [&](JulianDay from, JulianDay to, std::vector<Appointment>* appointments) {
    PlannerData data;
    const std::string problem = ReadPlannerData(directory, calendar_directories, &data);
    if (!problem.empty()) {
      err << "korvadex erinnern: " << problem << std::endl;
      return false;
    }
    *appointments = InDays(data, from, to);
    names = std::move(data.areas);
    return true;
  };
  hooks.remind = [&](const AppointmentRecord& record) {
    reminder.Give(cp437::ToUtf8(ReminderLine(record, names, LocalDay(std::time(nullptr)))));
  };
  hooks.wait = [&](std::time_t until) {
    switch (watch.Wait(MillisecondsUntil(until))) {
      case os::FileWatch::kChanged: return ReminderWake::kChanged;
      case os::FileWatch::kTimedOut: return ReminderWake::kTimedOut;
      default: return ReminderWake::kStopped;
    }
  };
  RunReminderLoop(&schedule, hooks);
  return 0;
}
