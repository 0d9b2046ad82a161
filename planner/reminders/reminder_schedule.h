// Reminders of appointments, for the planner, `korvadex naechste` and `korvadex erinnern`.
//
// A reminder falls due `lead` minutes before the start of a timed appointment of a watched area
// and is given once. Appointments keep wall-clock times of this system's time zone; the moment
// of a reminder is the instant of that wall-clock start less the lead time, so that across a
// change of summer time it still comes `lead` real minutes before the start. Appointments
// without a time are never reminded of.
//
// A schedule holds the watched appointments it was given (Replace) and follows the changes of
// the store (Stored, Removed, the listener's calls). A reminder counts as given for one start:
// an appointment moved to another date or time is reminded of again at its new start; a change
// of its text alone is not.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "planner/appointments/appointment.h"
#include "planner/organisation/organisation.h"

// The instant of `minute` after midnight of `day` in local time. A time in the gap of the change
// to summer time counts with the offset before it (02:30 is 03:30); an hour that comes twice at
// the change back counts as its first.
std::time_t LocalInstant(JulianDay day, int minute);
// The local date of an instant.
JulianDay LocalDay(std::time_t instant);

// "10:00 Raum 1 Kontrolle" for an appointment of `today`, "17.12. 10:00 Raum 1 Kontrolle"
// for one of another day (code page 437).
std::string ReminderLine(const AppointmentRecord& record, const AreaCollection& areas, JulianDay today);

// The numbers of the areas `names` watches (names of korvadex.conf, code page 437): every area of
// a name, or, where no area has it exactly, every area with it in upper case.
std::vector<int> WatchedAreaNumbers(const std::vector<std::string>& names, const AreaCollection& areas);

// The first `count` timed appointments of `areas` (numbers; none: every area) among `all` that
// start after `now`, by start (then record number).
std::vector<AppointmentRecord> UpcomingAppointments(const std::vector<Appointment>& all, const std::vector<int>& areas,
                                                    std::time_t now, std::size_t count);

class ReminderSchedule {
 public:
  // Watches `areas` (their numbers) and reminds `lead_minutes` before each start. Reminders
  // already given stay given.
  void Configure(int lead_minutes, std::vector<int> areas);
  int LeadMinutes() const { return lead_minutes_; }
  // The last day whose appointments may be due from `today` on: tomorrow, and further with a
  // lead time of a day (an early start's reminder falls due the day before).
  JulianDay LastDayToWatch(JulianDay today) const { return today + 1 + lead_minutes_ / (24 * 60); }
  bool Watches(int area) const;

  // The watched appointments among `appointments` replace those held.
  void Replace(const std::vector<Appointment>& appointments);
  // An appointment as it was stored, and the stored state of one changed or deleted.
  void Stored(const Appointment& appointment);
  void Removed(const Appointment& appointment);

  // The appointments whose reminder is due at `now` and was not given yet, by start; they count
  // as given from now on. Due means: the start is no more than the lead time away and not past.
  std::vector<AppointmentRecord> TakeDue(std::time_t now);
  // The watched appointment that starts next after `now` (the earliest start, then the lowest
  // record number), if any.
  std::optional<AppointmentRecord> Next(std::time_t now) const;
  // When the next reminder not given yet falls due (at the earliest `now`), for a wait.
  std::optional<std::time_t> NextDue(std::time_t now) const;

 private:
  struct Watched {
    AppointmentRecord record;
    std::time_t start = 0;
  };
  // A reminder given: the record and the start it was given for.
  using Given = std::tuple<std::int32_t, JulianDay, int>;

  bool Takes(const AppointmentRecord& record) const;
  static Given GivenFor(std::int32_t record_number, const AppointmentRecord& record) {
    return {record_number, record.date, record.start_time};
  }

  int lead_minutes_ = 10;
  std::set<int> areas_;
  std::map<std::int32_t, Watched> watched_;  // by record number
  std::set<Given> given_;
};
