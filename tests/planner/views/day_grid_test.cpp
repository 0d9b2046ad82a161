/*
 * Checks the grid behind the day overview, where a day is cut into slots of five minutes and each
 * area has a row. WorkingSlots picks the slots to show and RulerLine labels them. DayGrid::Fill
 * paints a day from the store, after which Follow keeps it current one appointment at a time.
 * AppointmentAtCell goes the other way, from an area and a minute back to an appointment.
 */
#include "planner/views/day_grid.h"

#include <gtest/gtest.h>

#include "tests/planner/calendar/test_calendar.h"
#include "tests/planner/store/file_store_fixture.h"

namespace {

class DayGridTest : public FileStoreTest {
 protected:
  // The base fixture is set up first, then the areas are inserted; their order makes them rows 0
  // and 1. Their durations differ so that a new appointment shows whose it took.
  void SetUp() override {
    FileStoreTest::SetUp();
    AddArea(1, "Raum A", '#', 60);
    AddArea(2, "Raum B", '*', 30);
  }
  void AddArea(int number, const std::string& name, char symbol, int duration) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->name = name;
    area->symbol = symbol;
    area->department_number = 7;
    area->normal_duration = static_cast<std::int16_t>(duration);
    areas_.Insert(std::move(area));
  }
  // The cells of `row` from 9:00 to 9:55.
  std::string NineOClock(const DayGrid& grid, int row) const {
    std::string cells;
    // Twelve slots make an hour, so 9:00 is slot 9 * 12 = 108 and 120 is already 10:00.
    for (int slot = 108; slot < 120; ++slot) cells += grid.At(row, slot);
    return cells;
  }

  HolidayCalendar calendar_{GermanImage(), "G_KAL.GK3"};
};

TEST_F(DayGridTest, WorkingSlotsOfWeekdaysSaturdaysAndDaysWithoutWorkingTime) {
  const WorkingHours hours = {480, 1080, 480, 720, 0, 0};
  // Minutes divided by five give the slots: 480 / 5 = 96 and 1080 / 5 = 216. Both ends count,
  // hence 121 columns and not 120.
  EXPECT_EQ(WorkingSlots(kMonday, hours, calendar_), (SlotRange{96, 216}));  // 121 slot columns
  // Saturday and Sunday are active weekend days: the Sunday hours 0-0, the whole day.
  EXPECT_EQ(WorkingSlots(kMonday + 5, hours, calendar_), (SlotRange{0, 288}));
  EXPECT_EQ(WorkingSlots(kMonday + 6, hours, calendar_), (SlotRange{0, 288}));
  const WorkingHours sunday_morning = {480, 1080, 480, 720, 540, 720};
  EXPECT_EQ(WorkingSlots(kMonday + 6, sunday_morning, calendar_), (SlotRange{108, 144}));
}

TEST_F(DayGridTest, TheRulerPutsEachColonOverItsHour) {
  const std::string ruler = RulerLine();
  // One column more than the 288 slots of a day, for the closing midnight.
  ASSERT_EQ(ruler.size(), 289u);
  // A label starts two columns before its hour so that the colon falls on it: 8 * 12 - 2 = 94.
  EXPECT_EQ(ruler.substr(94, 5), "08:00");
  EXPECT_EQ(ruler[96], ':');
  EXPECT_EQ(ruler.substr(274, 5), "23:00");
  EXPECT_EQ(ruler.substr(0, 10), std::string(10, ' '));  // hour 0 has no label
}

TEST_F(DayGridTest, TimedAppointmentsPaintTheirSlots) {
  Store(MakeAppointment(1, kMonday, 550, 30, "9:10 bis 9:40"));
  Store(MakeAppointment(2, kMonday, -1, 30, "ohne Zeit"));
  Store(MakeAppointment(2, kMonday + 1, 540, 30, "am Dienstag"));
  Store(MakeAppointment(9, kMonday, 540, 30, "ohne Zeile"));
  DayGrid grid(areas_);
  ASSERT_TRUE(grid.Fill(*store_, kMonday));
  // 550 / 5 = 110 is two cells after 9:00, and 30 minutes fill six cells. The other three leave no
  // trace: no time, another day, and an area without a row.
  EXPECT_EQ(NineOClock(grid, 0), "  ######    ");
  EXPECT_EQ(NineOClock(grid, 1), "            ");
  // The broadcasts: a change of the day paints and clears at once; other days change nothing.
  EXPECT_TRUE(grid.Follow(MakeAppointment(2, kMonday, 545, 10, "neu"), true));
  EXPECT_EQ(NineOClock(grid, 1), " **         ");
  // The flag false clears the slots of the appointment passed in, so it must carry the time and
  // area that were painted.
  EXPECT_TRUE(grid.Follow(MakeAppointment(1, kMonday, 550, 30, "weg"), false));
  EXPECT_EQ(NineOClock(grid, 0), "            ");
  EXPECT_FALSE(grid.Follow(MakeAppointment(1, kMonday + 1, 540, 30, "anderer Tag"), true));
  EXPECT_FALSE(grid.Follow(MakeAppointment(1, kMonday, -1, 30, "ohne Zeit"), true));
  // Running past midnight paints to the end of the day only; a start beyond the day (a file from
  // elsewhere) paints nothing.
  EXPECT_TRUE(grid.Follow(MakeAppointment(1, kMonday, 1430, 60, "spät"), true));
  // The start is slot 286; of the twelve slots just 286 and 287 are left in the day.
  EXPECT_EQ(grid.At(0, 287), '#');
  const auto row_of_b = [&] {
    std::string cells;
    for (int slot = 0; slot < kSlotsPerDay; ++slot) cells += grid.At(1, slot);
    return cells;
  };
  const std::string before = row_of_b();
  // Minute 2040 would be slot 408. The result is still true, so it does not promise that a cell
  // changed.
  EXPECT_TRUE(grid.Follow(MakeAppointment(2, kMonday, 2040, 30, "nach dem Tag"), true));
  EXPECT_EQ(row_of_b(), before);
}

TEST_F(DayGridTest, AnAreaWithoutASymbolPaintsBlanks) {
  AddArea(3, "Raum C", '\0', 30);
  Store(MakeAppointment(3, kMonday, 540, 30, "ohne Zeichen"));
  DayGrid grid(areas_);
  ASSERT_TRUE(grid.Fill(*store_, kMonday));
  // Blank cells look like unpainted ones, so the row is first shown to be that of area 3.
  ASSERT_EQ(grid.AreaNumber(2), 3);
  EXPECT_EQ(NineOClock(grid, 2), std::string(12, ' '));
}

TEST_F(DayGridTest, TheCellActionOpensTheCoveringAppointmentOrANewOne) {
  const std::int32_t held = Store(MakeAppointment(1, kMonday, 600, 60, "10 bis 11"));
  struct Case {
    int area;
    int minute;
    std::int32_t record;  // 0: a new one
  };
  // The end is exclusive: 655 is the last covered cell, 660 is free again.
  const Case cases[] = {{1, 600, held}, {1, 630, held}, {1, 655, held}, {1, 660, 0}, {1, 595, 0}, {2, 630, 0}};
  for (const Case& c : cases) {
    const auto appointment = AppointmentAtCell(*store_, areas_, c.area, kMonday, c.minute);
    ASSERT_TRUE(appointment.has_value());
    EXPECT_EQ(appointment->record_number, c.record) << c.area << " " << c.minute;
    if (c.record != 0) continue;
    EXPECT_EQ(appointment->record.area_id, c.area);
    EXPECT_EQ(appointment->record.department_id, 7);
    EXPECT_EQ(appointment->record.start_time, c.minute);
    // A new appointment takes the cell's day, minute and area, and from the area its department
    // and normal duration.
    EXPECT_EQ(appointment->record.duration, c.area == 1 ? 60 : 30);
    EXPECT_EQ(appointment->record.date, kMonday);
  }
}

}  // namespace
