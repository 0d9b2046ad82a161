// The free-slot search with its two choosers, over the file set.
#include "planner/store/free_slot_search.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/planner/store/file_store_fixture.h"

namespace {

class FreeSlotSearchTest : public FileStoreTest {};

// Opening hours run from 08:00 to 18:00, so the stored appointment leaves three slots for 60
// minutes: Monday 08:00 (index 0), Monday 17:00 (1) and all of Tuesday (2).
TEST_F(FreeSlotSearchTest, TheSearchSetsThePickedDateAndStart) {
  auto calendar = MakeCalendar();
  Store(MakeAppointment(1, kMonday, 540, 480, "belegt"));  // 09:00-17:00: 08:00-09:00 and 17:00-18:00 are free
  struct Case {
    int slot, start;  // the choosers' answers
    bool found;
    JulianDay date;
    int start_time;
    std::size_t start_choices;  // lines the start chooser was shown (0: not shown)
  };
  // A start index counts steps of 5 minutes from the slot's beginning: index 3 on Tuesday is 480 +
  // 3 * 5 = 495. The 109 lines are (1020 - 480) / 5 + 1, with both ends included. After either
  // cancellation the wanted appointment keeps Monday 600, even when the Tuesday slot was already
  // picked.
  const Case cases[] = {
      {0, 0, true, kMonday, 480, 0},        // exactly the duration: no start chooser
      {2, 3, true, kMonday + 1, 495, 109},  // Tuesday 08:00 to 17:00 in steps of 5
      {-1, 0, false, kMonday, 600, 0},      // cancelled
      {2, -1, false, kMonday, 600, 109},    // start cancelled
  };
  for (const Case& c : cases) {
    Appointment wanted = MakeAppointment(1, kMonday, 600, 60, "neu");
    std::vector<std::string> lines;
    std::size_t start_choices = 0;
    FreeSlotChoosers choosers{[&](const std::vector<std::string>& shown) {
                                lines = shown;
                                return c.slot;
                              },
                              [&](const FreeSlot&, const std::vector<std::string>& times) {
                                start_choices = times.size();
                                return c.start;
                              }};
    EXPECT_EQ(FreeSlotSearch(*store_, &wanted, OfficeHours, *calendar, choosers), c.found);
    EXPECT_EQ(wanted.record.date, c.date);
    EXPECT_EQ(wanted.record.start_time, c.start_time);
    EXPECT_EQ(start_choices, c.start_choices);
    // Must stop the test when the list is short, because lines[2] is read below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Mo.  5. 1. 2026, 08:00");
    EXPECT_EQ(lines[2], "Di.  6. 1. 2026, 08:00 - 17:00");
  }
  // 1440 minutes exceed any opening day, so no slot is found and the empty choosers are not
  // needed.
  Appointment whole_day = MakeAppointment(1, kMonday, 600, 1440, "zu lang");
  EXPECT_FALSE(FreeSlotSearch(*store_, &whole_day, OfficeHours, *calendar, {}));
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Keine freien Termine innerhalb der folgenden Woche gefunden!");
}

}  // namespace
