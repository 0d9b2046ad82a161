/*
 * Books appointments in a fresh file and checks which times count as taken, what a store does
 * about a conflict, and which free slots a week offers. Times are minutes after midnight, so 540
 * is 09:00, and days are Julian day numbers relative to kMonday. The slot tests pass OfficeHours
 * as the source of working hours; the last test checks hours derived from a calendar, which come
 * in the same callable form.
 */
#include "planner/calendar/holiday_calendar.h"
#include "planner/settings/working_hours.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"

namespace {

// Adds one booking for the tests to collide with; its record number lets them present the same
// appointment again or delete it.
class ConflictTest : public AppointmentFileTest {
 protected:
  void SetUp() override {
    AppointmentFileTest::SetUp();
    held_ = Store(MakeAppointment(1, kMonday, 540, 60, "Gehalten"));  // area 1, 09:00-10:00
    ASSERT_NE(held_, 0);
  }
  std::int32_t held_ = 0;
};

TEST_F(ConflictTest, ResultsOfTheCheck) {
  // An entry without a time must not change any result below, although it sorts behind the timed
  // entries and so follows even the latest start.
  Store(MakeAppointment(1, kMonday, kNoTime, 5, "ohne Zeit"));
  struct Case {
    const char* what;
    int area, start, duration;
    JulianDay date;
    std::int32_t record;  // the appointment's own record number
    // `longest` is the duration that still fits, set only for kConflictDuration: from 510 to the
    // held start at 540 it is 30. The bounds are half open: 480 + 60 = 540 only touches the held
    // time and is free, while 595 lies before its end at 600 and is taken.
    int result, longest;
  };
  const Case cases[] = {
      {"inside the held time", 1, 570, 30, kMonday, 0, kConflictTaken, 0},
      {"the same start", 1, 540, 5, kMonday, 0, kConflictTaken, 0},
      {"runs into it", 1, 510, 60, kMonday, 0, kConflictDuration, 30},
      {"ends where it starts", 1, 480, 60, kMonday, 0, kConflictFree, 0},
      {"starts where it ends", 1, 600, 60, kMonday, 0, kConflictFree, 0},
      {"five minutes before its end", 1, 595, 5, kMonday, 0, kConflictTaken, 0},
      {"another area", 2, 540, 60, kMonday, 0, kConflictFree, 0},
      {"another day", 1, 540, 60, kMonday + 1, 0, kConflictFree, 0},
      {"itself, moved a little", 1, 545, 60, kMonday, held_, kConflictFree, 0},
      {"itself, longer", 1, 540, 120, kMonday, held_, kConflictFree, 0},
      {"late in the day", 1, 1435, 5, kMonday, 0, kConflictFree, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Appointment a = MakeAppointment(c.area, c.date, c.start, c.duration, "Neu");
    // With its own record number the held appointment is not compared with itself, so it may move
    // to 545 or grow to 120 minutes.
    a.record_number = c.record;
    int longest = 0;
    EXPECT_EQ(file_->CheckConflict(a, &longest), c.result);
    EXPECT_EQ(longest, c.longest);
  }
}

// The index orders a start before midnight (from a file made elsewhere) behind every time of its
// day; the check must not take it for the next appointment.
TEST_F(AppointmentFileTest, AStartBeforeMidnightBlocksNothing) {
  // Taken as the next appointment after 600, this entry would leave -450 - 600 = -1050 minutes of
  // room.
  ASSERT_NE(Store(MakeAppointment(1, kMonday, -450, 225, "aus fremder Datei")), 0);
  int longest = 0;
  EXPECT_EQ(file_->CheckConflict(MakeAppointment(1, kMonday, 600, 60, "Neu"), &longest), kConflictFree);
  EXPECT_EQ(longest, 0);
}

TEST_F(ConflictTest, TheStoreFollowsTheConflictDialog) {
  std::vector<int> shown;  // the longest durations the dialog was shown with
  int answer = 0;          // 0 cancel, 1 shorten, 2 move to 11:00
  // The dialog changes the appointment in place, and returning false cancels the store. A longest
  // of 0 means the start itself is taken, so shortening cannot help.
  file_->SetConflictDialog([&](Appointment* a, int longest) {
    shown.push_back(longest);
    if (answer == 1 && longest != 0) a->record.duration = static_cast<std::int16_t>(longest);
    if (answer == 2) a->record.start_time = 660;
    return answer != 0;
  });
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 570, 30, "belegt")), 0);
  answer = 1;
  Appointment shortened = MakeAppointment(1, kMonday, 510, 60, "gekürzt");
  ASSERT_TRUE(file_->StoreAppointment(&shortened));
  EXPECT_EQ(shortened.record.duration, 30);
  answer = 2;
  Appointment moved = MakeAppointment(1, kMonday, 540, 30, "verschoben");
  ASSERT_TRUE(file_->StoreAppointment(&moved));
  EXPECT_EQ(moved.record.start_time, 660);
  // One entry for each conflict: cancelled, shortened, moved. Asking again after an answer would
  // add another.
  EXPECT_EQ(shown, (std::vector<int>{0, 30, 0}));
  // Without a time there is no check; deleting is never refused.
  EXPECT_NE(Store(MakeAppointment(1, kMonday, kNoTime, 600, "ganztags")), 0);
  Appointment held;
  held.record_number = held_;
  held.delete_on_store = true;
  EXPECT_TRUE(file_->StoreAppointment(&held));
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(AllByDate(), (std::vector<std::string>{"gekürzt", "verschoben", "ganztags"}));
}

TEST_F(ConflictTest, WithoutADialogAConflictRefusesTheStore) {
  file_->SetConflictDialog(nullptr);
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 540, 30, "belegt")), 0);
  EXPECT_EQ(AllByDate(), std::vector<std::string>{"Gehalten"});
}

class FreeSlotTest : public AppointmentFileTest {};

TEST_F(FreeSlotTest, CandidatesWithinTheWorkingHoursOfTheWeek) {
  struct Booking {
    int area;
    JulianDay date;
    int start, duration;
  };
  struct Case {
    const char* what;
    std::vector<Booking> bookings;
    JulianDay wanted;
    int duration;
    // The third value of a slot is what the gap has left after the wanted duration. A booking
    // 600-660 splits 480-1080 into gaps of 120 and 420, which leave 60 and 360 for a duration of
    // 60. With a later booking at 1200, a rest of exactly 60 is expected to give no slot, a rest
    // of 65 one with 5 left.
    std::vector<FreeSlot> slots;  // of the first two days only; later days are checked apart
  };
  const JulianDay d = kMonday, e = kMonday + 1;
  // clang-format off
  const Case cases[] = {
      {"empty area", {}, d, 60, {{d, 480, 540}, {e, 480, 540}}},
      {"one appointment 10-11", {{1, d, 600, 60}}, d, 60, {{d, 480, 60}, {d, 660, 360}, {e, 480, 540}}},
      {"a gap of exactly the duration", {{1, d, 480, 60}, {1, d, 600, 480}}, d, 60, {{d, 540, 0}, {e, 480, 540}}},
      {"17-18 booked: the time before it only", {{1, d, 1020, 60}}, d, 60, {{d, 480, 480}, {e, 480, 540}}},
      {"next appointment after the working day, rest equal to the duration",
       {{1, d, 480, 540}, {1, d, 1200, 30}}, d, 60, {{e, 480, 540}}},
      {"next appointment after the working day, rest longer",
       {{1, d, 480, 535}, {1, d, 1200, 30}}, d, 60, {{d, 1015, 5}, {e, 480, 540}}},
      {"other areas never block", {{2, d, 480, 600}}, d, 60, {{d, 480, 540}, {e, 480, 540}}},
      {"an appointment before the working day", {{1, d, 420, 90}}, d, 60, {{d, 510, 510}, {e, 480, 540}}},
      {"a duration longer than the day", {}, d, 605, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    file_ = OpenAppointmentFile(dir.path() + "/");
    ASSERT_NE(file_, nullptr);
    for (const Booking& b : c.bookings) ASSERT_NE(Store(MakeAppointment(b.area, b.date, b.start, b.duration, "x")), 0);
    std::vector<FreeSlot> slots;
    // The wanted start of 900 does not limit the search: slots from 480 on are expected.
    ASSERT_TRUE(file_->FindFreeSlots(MakeAppointment(1, c.wanted, 900, c.duration, "neu"), OfficeHours, &slots));
    std::vector<FreeSlot> first_days;
    for (const FreeSlot& slot : slots) {
      if (slot.slot_date <= e) first_days.push_back(slot);
    }
    EXPECT_EQ(first_days, c.slots);
    for (const FreeSlot& slot : slots) EXPECT_LE(slot.slot_date, c.wanted + 6);
    // file_ belongs to the fixture and would outlive `dir`, so the file is released before its
    // directory goes out of scope.
    file_.reset();
  }
}

TEST_F(FreeSlotTest, TheWeekEndsAfterSixDaysAndSkipsDaysWithoutWorkingTime) {
  Store(MakeAppointment(1, kMonday + 2, kNoTime, 5, "ohne Zeit"));
  Store(MakeAppointment(1, kMonday + 9, 480, 60, "nächste Woche"));
  std::vector<FreeSlot> slots;
  // 600 minutes fill 480-1080 exactly, so each usable day gives one slot with 0 left. The search
  // covers kMonday + 1 to + 7: the entry without a time on + 2 does not block, and the booking on
  // + 9 lies outside.
  ASSERT_TRUE(file_->FindFreeSlots(MakeAppointment(1, kMonday + 1, 480, 600, "neu"), OfficeHours, &slots));
  // clang-format off
  const std::vector<FreeSlot> expected = {
      {kMonday + 1, 480, 0}, {kMonday + 2, 480, 0}, {kMonday + 3, 480, 0}, {kMonday + 4, 480, 0},
      {kMonday + 7, 480, 0}};
  EXPECT_EQ(slots, expected);
}

TEST_F(FreeSlotTest, TheSearchEndsWithTheCalendarAndNothingBeyondItIsStored) {
  const JulianDay last = CalendarSystem::kLastJulianDay;  // 31 December 2399
  std::vector<FreeSlot> slots;
  ASSERT_TRUE(file_->FindFreeSlots(MakeAppointment(1, last - 1, 480, 60, "neu"), OfficeHours, &slots));
  ASSERT_FALSE(slots.empty());
  // The last day is a Friday, (last - kMonday) % 7 = 4, so OfficeHours gives it working time and
  // it must be the final slot.
  EXPECT_EQ(slots.back().slot_date, last);

  for (const JulianDay outside : {last + 1, CalendarSystem::kFirstJulianDay - 1}) {
    Appointment beyond = MakeAppointment(1, outside, 480, 60, "jenseits");
    EXPECT_FALSE(file_->StoreAppointment(&beyond)) << outside;
  }
  AppointmentSet set;
  ASSERT_TRUE(file_->QueryByDate(&set, 0, INT32_MAX));
  EXPECT_EQ(set.Count(), 0);
}

TEST_F(FreeSlotTest, TheAppointmentDoesNotBlockItsOwnTime) {
  Appointment own = MakeAppointment(1, kMonday, 480, 600, "eigener");
  ASSERT_TRUE(file_->StoreAppointment(&own));
  std::vector<FreeSlot> slots;
  // The store has put the record number into `own`, which lets the search pass over it; otherwise
  // Monday would be full from 480 to 1080.
  ASSERT_TRUE(file_->FindFreeSlots(own, OfficeHours, &slots));
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(slots.front(), (FreeSlot{kMonday, 480, 0}));
}

TEST(WorkingHours, TheKindOfDayChoosesTheHours) {
  // 6 January (day 6 of the year) is a holiday.
  ScriptedPrompter prompter;  // the changed calendar asks about saving when it goes
  auto calendar = MakeCalendar({MakeHoliday("Heilige Drei Könige", 'D', 6)});
  const WorkingHours hours = kDefaultWorkingHours;
  struct Case {
    JulianDay day;
    bool saturday_free;  // Saturday is an active weekend day
    int start, end;
  };
  // clang-format on
  // clang-format off
  const Case cases[] = {
      {kMonday, true, 480, 1080},     // a working day
      {kMonday + 1, true, 0, 0},      // the holiday
      {kMonday + 5, true, 0, 0},      // Saturday as an active weekend day is non-working
      {kMonday + 5, false, 480, 720}, // Saturday, the first weekend day, not active
      {kMonday + 6, false, 0, 0},     // Sunday
  };
  // clang-format on
  for (const Case& c : cases) {
    calendar->SetWeekend(Weekend{kSaturday, c.saturday_free, kSunday, true});
    EXPECT_EQ(WorkdayStart(c.day, hours, *calendar), c.start) << c.day - kMonday;
    EXPECT_EQ(WorkdayEnd(c.day, hours, *calendar), c.end) << c.day - kMonday;
    // No case expects -1, so an output the callable leaves unwritten shows up even on days whose
    // hours are 0.
    int start = -1, end = -1;
    CalendarWorkingHours(hours, *calendar)(c.day, &start, &end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

}  // namespace
