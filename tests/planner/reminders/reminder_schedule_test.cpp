/*
 * Checks when reminders fall due, first with the schedule alone, then with the schedule fed by the
 * appointment file, and last in the loop that waits for them. Appointments get in by Replace, or
 * one at a time by Stored and Removed; TakeDue then hands out what is due, and not again unless
 * the start changes. Time is passed in as an argument or through a hook, so nothing here depends
 * on the real clock.
 */
#include "planner/reminders/reminder_schedule.h"

#include <gtest/gtest.h>

#include "planner/recurrence/planning.h"
#include "planner/reminders/reminder_loop.h"
#include "planner/store/file_store.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/recurrence/recurrence_test_support.h"
#include "tests/support/time_zone.h"

namespace {

constexpr JulianDay kSpringChange = 2461493;  // Sunday 28 March 2027: 02:00 CET becomes 03:00 CEST
constexpr JulianDay kAutumnChange = 2461710;  // Sunday 31 October 2027: 03:00 CEST becomes 02:00 CET

// An instant given in UTC.
std::time_t Utc(JulianDay day, int hour, int minute) {
  // 2440588 is the Julian day of 1 January 1970, so kSpringChange is day 20905 of Unix time. The
  // expected instants are worked out here without time zone rules, independently of LocalInstant.
  return static_cast<std::time_t>(day - 2440588) * 86400 + hour * 3600 + minute * 60;
}

Appointment Numbered(std::int32_t record_number, Appointment appointment) {
  appointment.record_number = record_number;
  return appointment;
}

std::vector<std::string> Texts(const std::vector<AppointmentRecord>& records) {
  std::vector<std::string> texts;
  for (const AppointmentRecord& record : records) texts.push_back(record.text);
  return texts;
}

class ReminderScheduleTest : public ::testing::Test {
 protected:
  ReminderScheduleTest() { schedule_.Configure(10, {1, 2}); }
  // The reminders due at `now`.
  std::vector<std::string> Due(std::time_t now) { return Texts(schedule_.TakeDue(now)); }

  TimeZone berlin_{"Europe/Berlin"};
  ReminderSchedule schedule_;
};

TEST_F(ReminderScheduleTest, LocalInstantsFollowTheChangesOfSummerTime) {
  struct Case {
    const char* what;
    JulianDay day;
    int minute;
    std::time_t instant;
  };
  // 02:30 does not exist in spring: with the winter offset of one hour it is 01:30 UTC, the same
  // instant as 03:30 summer time. In autumn the first 02:30 still has an offset of two hours,
  // giving 00:30 UTC.
  const Case kCases[] = {
      {"winter", kSpringChange, 60 + 30, Utc(kSpringChange, 0, 30)},
      {"the gap counts with the offset before it", kSpringChange, 2 * 60 + 30, Utc(kSpringChange, 1, 30)},
      {"summer", kSpringChange, 3 * 60 + 30, Utc(kSpringChange, 1, 30)},
      {"the hour that comes twice counts as its first", kAutumnChange, 2 * 60 + 30, Utc(kAutumnChange, 0, 30)},
      {"winter again", kAutumnChange, 3 * 60 + 30, Utc(kAutumnChange, 2, 30)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LocalInstant(c.day, c.minute), c.instant) << c.what;
    EXPECT_EQ(LocalDay(c.instant), c.day) << c.what;
  }
}

TEST_F(ReminderScheduleTest, RemindsAtTheLeadTimeOnceAndNeverOfAnAppointmentWithoutTime) {
  schedule_.Replace({Numbered(1, MakeAppointment(1, kMonday, 10 * 60, 30, "Kontrolle")),
                     Numbered(2, MakeAppointment(1, kMonday, kNoTime, 5, "ohne Zeit")),
                     Numbered(3, MakeAppointment(3, kMonday, 10 * 60, 30, "anderer Bereich"))});
  const std::time_t start = LocalInstant(kMonday, 10 * 60);
  EXPECT_EQ(schedule_.NextDue(start - 3600), start - 600);
  EXPECT_TRUE(Due(start - 601).empty());
  EXPECT_EQ(Due(start - 600), std::vector<std::string>{"Kontrolle"});
  EXPECT_TRUE(Due(start - 300).empty()) << "none twice";
  EXPECT_FALSE(schedule_.NextDue(start - 300));
  // Next ignores whether the reminder was given and reports the appointment until its start; at
  // the start itself it is no longer next.
  EXPECT_EQ(schedule_.Next(start - 300)->text, "Kontrolle");
  EXPECT_FALSE(schedule_.Next(start));
}

TEST_F(ReminderScheduleTest, AStartAfterMidnightIsRemindedTheEveningBefore) {
  schedule_.Replace({Numbered(1, MakeAppointment(2, kMonday + 1, 5, 30, "Nachtschicht"))});
  EXPECT_EQ(LocalDay(LocalInstant(kMonday + 1, 5) - 600), kMonday);
  // 00:05 on Tuesday less ten minutes is 23:55 on Monday, so the reminder belongs to the day
  // before the appointment's date.
  EXPECT_EQ(Due(LocalInstant(kMonday, 23 * 60 + 55)), std::vector<std::string>{"Nachtschicht"});
}

TEST_F(ReminderScheduleTest, AcrossAChangeOfSummerTimeTheLeadIsRealMinutes) {
  schedule_.Configure(60, {1});
  // 03:30 CEST on the day of the change is 01:30 UTC: an hour before is 01:30 CET.
  schedule_.Replace({Numbered(1, MakeAppointment(1, kSpringChange, 3 * 60 + 30, 30, "Frühling")),
                     Numbered(2, MakeAppointment(1, kAutumnChange, 3 * 60 + 30, 30, "Herbst"))});
  EXPECT_TRUE(Due(Utc(kSpringChange, 0, 29)).empty());
  EXPECT_EQ(Due(Utc(kSpringChange, 0, 30)), std::vector<std::string>{"Frühling"});
  // 03:30 CET after the change back is 02:30 UTC: an hour before is 02:30 CEST, the first one.
  EXPECT_TRUE(Due(Utc(kAutumnChange, 1, 29)).empty());
  // The lead is taken off the instant, not the wall clock: 02:30 UTC less 3600 seconds is 01:30
  // UTC.
  EXPECT_EQ(Due(Utc(kAutumnChange, 1, 30)), std::vector<std::string>{"Herbst"});
}

TEST_F(ReminderScheduleTest, FollowsMovesAndDeletionsBeforeTheReminder) {
  const Appointment moved = Numbered(1, MakeAppointment(1, kMonday, 10 * 60, 30, "verschoben"));
  const Appointment deleted = Numbered(2, MakeAppointment(2, kMonday, 10 * 60, 30, "gelöscht"));
  schedule_.Replace({moved, deleted});
  Appointment later = moved;
  later.record.start_time = 11 * 60;
  // A move is reported as the old state removed and the new one stored. Both old reminders were
  // for 09:50, so the empty answer at 09:55 shows that neither survives.
  schedule_.Removed(moved);
  schedule_.Stored(later);
  schedule_.Removed(deleted);
  EXPECT_TRUE(Due(LocalInstant(kMonday, 9 * 60 + 55)).empty());
  EXPECT_EQ(Due(LocalInstant(kMonday, 10 * 60 + 55)), std::vector<std::string>{"verschoben"});

  // Moved once more after its reminder: the new start is reminded of; a new text alone is not.
  Appointment again = later;
  again.record.text = "neuer Text";
  // Storing the same start again must not revive a reminder already given; a changed start below
  // does, at 12:00 less ten minutes, and brings the new text with it.
  schedule_.Stored(again);
  EXPECT_TRUE(Due(LocalInstant(kMonday, 10 * 60 + 56)).empty());
  again.record.start_time = 12 * 60;
  schedule_.Stored(again);
  EXPECT_EQ(Due(LocalInstant(kMonday, 11 * 60 + 50)), std::vector<std::string>{"neuer Text"});
}

TEST_F(ReminderScheduleTest, UpcomingTakesTheNextStartsOfTheAreasInOrder) {
  const std::vector<Appointment> all = {
      Numbered(1, MakeAppointment(1, kMonday + 1, 8 * 60, 30, "morgen")),
      Numbered(2, MakeAppointment(1, kMonday, 9 * 60, 30, "vorbei")),
      Numbered(3, MakeAppointment(2, kMonday, 14 * 60, 30, "Bereich 2")),
      Numbered(4, MakeAppointment(1, kMonday, 11 * 60, 30, "heute")),
      Numbered(5, MakeAppointment(1, kMonday, kNoTime, 5, "ohne Zeit")),
  };
  const std::time_t now = LocalInstant(kMonday, 10 * 60);
  // At 10:00 the 09:00 start is past and the untimed entry has no start, which leaves 11:00 today
  // and 08:00 tomorrow, sorted by start and not by position.
  EXPECT_EQ(Texts(UpcomingAppointments(all, {1}, now, 5)), (std::vector<std::string>{"heute", "morgen"}));
  // No areas given means all of them here; the limit of 2 then cuts off "morgen".
  EXPECT_EQ(Texts(UpcomingAppointments(all, {}, now, 2)), (std::vector<std::string>{"heute", "Bereich 2"}));
  AreaCollection areas;
  auto area = std::make_unique<Area>();
  area->number = 1;
  area->name = "Raum 1";
  areas.Insert(std::move(area));
  EXPECT_EQ(ReminderLine(all[3].record, areas, kMonday), "11:00 Raum 1 heute");
  EXPECT_EQ(ReminderLine(all[0].record, areas, kMonday), "6.1. 08:00 Raum 1 morgen");
}

TEST(WatchedAreas, ANameWatchesEveryAreaOfItElseEveryOneOfItInUpperCase) {
  AreaCollection areas;
  // \x81 is ü in the DOS code page. The literal is split after it because the c of "che" is a hex
  // digit and would be read as part of the escape.
  for (const auto& [number, name] : {std::pair{1, "Raum A"},
                                     {2, "Raum A"},
                                     {3, "Lager"},
                                     {4, "raum a"},
                                     {5,
                                      "K\x81"
                                      "che"}}) {  // "Küche"
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->name = name;
    areas.Insert(std::move(area));
  }
  // Results follow the order of the names, not of the numbers, and an unknown name such as Keller
  // adds nothing. An empty list watches nothing, whereas UpcomingAppointments takes it as all
  // areas.
  const struct {
    std::vector<std::string> names;
    std::vector<int> watched;
  } cases[] = {
      {{"Raum A"}, {1, 2}},     // exactly, both of the name
      {{"raum a"}, {4}},        // exactly
      {{"RAUM A"}, {1, 2, 4}},  // none exactly: every one in upper case
      {{"K\x9a"
        "CHE"},
       {5}},  // "KÜCHE"
      {{"Lager", "Keller", "Raum A"}, {3, 1, 2}},
      {{}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WatchedAreaNumbers(c.names, areas), c.watched) << ::testing::PrintToString(c.names);
}

// The schedule following the appointment file as the planner's views do.
class Following : public AppointmentListener {
 public:
  explicit Following(ReminderSchedule* schedule) : schedule_(schedule) {}
  void AppointmentRemoved(const Appointment& stored) override { schedule_->Removed(stored); }
  void AppointmentStored(const Appointment& stored) override { schedule_->Stored(stored); }

 private:
  ReminderSchedule* schedule_;
};

class PlannedReminderTest : public AppointmentFileTest {
 protected:
  TimeZone berlin_{"Europe/Berlin"};
};

TEST_F(PlannedReminderTest, PlannedOccurrencesAreRemindedOf) {
  ReminderSchedule schedule;
  schedule.Configure(15, {1});
  Following following(&schedule);
  // Set before the base is stored, as the schedule learns of the appointments through this alone;
  // Replace is not called.
  file_->SetListener(&following);
  Appointment base = MakeAppointment(1, kMonday, 8 * 60, 30, "Visite");
  base.record.recurrence = MakeRule(kDaily, 1, 0, 0, kKeep, 2).Bytes();
  ASSERT_TRUE(file_->StoreAppointment(&base));
  const auto calendar = SmallHolidayCalendar();
  DepartmentCollection departments;
  AreaCollection areas;
  FileStore store(*file_, departments, areas);
  PlanningContext context;
  context.store = &store;
  context.calendar = calendar.get();
  ASSERT_TRUE(PlanSeries(base, kMonday + 10, context));
  // The count of 2 ends the series well inside the limit of ten days. 07:45 is 08:00 less 15
  // minutes, and Monday's base has begun by then, so it does not join in.
  for (JulianDay day : {kMonday + 1, kMonday + 2}) {
    EXPECT_EQ(Texts(schedule.TakeDue(LocalInstant(day, 7 * 60 + 45))), std::vector<std::string>{"Visite"});
  }
  // The listener is destroyed at the end of this function while file_ lives on in the fixture and
  // would keep a pointer to it.
  file_->SetListener(nullptr);
}

TEST(ReminderLoop, RemindsOnTheClockReadsAgainAfterAChangeAndEndsWhenStopped) {
  TimeZone berlin("Europe/Berlin");
  ReminderSchedule schedule;
  schedule.Configure(10, {1});
  std::time_t clock = LocalInstant(kMonday, 9 * 60);
  std::vector<Appointment> stored = {Numbered(1, MakeAppointment(1, kMonday, 10 * 60, 30, "erste"))};
  std::vector<std::string> log;
  ReminderLoopHooks hooks;
  hooks.now = [&] { return clock; };
  // The loop asks for today to tomorrow, logged as 0-1, which takes in starts just after midnight
  // whose reminders fall due the evening before.
  hooks.read = [&](JulianDay from, JulianDay to, std::vector<Appointment>* appointments) {
    log.push_back("read " + std::to_string(from - kMonday) + "-" + std::to_string(to - kMonday));
    *appointments = stored;
    return true;
  };
  hooks.remind = [&](const AppointmentRecord& record) { log.push_back("remind " + record.text); };
  // The wait of the loop, scripted: until the first reminder, a change, until the second, a stop.
  int waits = 0;
  hooks.wait = [&](std::time_t until) {
    switch (++waits) {
      case 1:
        EXPECT_EQ(until, LocalInstant(kMonday, 9 * 60 + 50));
        clock = until;
        return ReminderWake::kTimedOut;
      case 2:
        stored.push_back(Numbered(2, MakeAppointment(1, kMonday, 10 * 60 + 5, 30, "zweite")));
        // A change must lead to a fresh read, which returns "erste" once more; the log shows that
        // it is not reminded of again.
        return ReminderWake::kChanged;
      case 3:
        EXPECT_EQ(until, LocalInstant(kMonday, 9 * 60 + 55));
        clock = until;
        return ReminderWake::kTimedOut;
      case 4: EXPECT_EQ(until, LocalInstant(kMonday + 1, 0)) << "nothing left today: until midnight"; break;
      default: ADD_FAILURE() << "no stop";
    }
    return ReminderWake::kStopped;
  };
  RunReminderLoop(&schedule, hooks);
  // Two reads for four waits: a wait that times out leads to a reminder without reading again.
  EXPECT_EQ(log, (std::vector<std::string>{"read 0-1", "remind erste", "read 0-1", "remind zweite"}));
}

}  // namespace
