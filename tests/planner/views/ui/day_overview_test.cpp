#include "planner/views/ui/day_overview.h"

#include <gtest/gtest.h>

#include "common/text_literal.h"
#include "tests/planner/views/ui/view_screen_fixture.h"

using namespace text_literals;

namespace {

class DayOverview : public ViewScreenTest {
 protected:
  // `count` cells of screen row `y` from column `x`, in a window on the whole desktop (the row's
  // first glyph, the frame, takes three bytes).
  std::string Cells(int y, int x, int count) const {
    return screen_.RowText(y).substr(static_cast<std::size_t>(x + 2), count);
  }
  // The grid row of `area_row` from 9:00 to 9:55 (8:00 in the first slot column).
  std::string NineOClock(int area_row) const { return Cells(3 + area_row, 16 + 12, 12); }
  // Moves the cursor from 8:00 to `minute` of the first area's row.
  void CursorTo(int minute) {
    for (int step = 0; step < (minute - 480) / 5; ++step) screen_.PressCode(tui::kKeyRight);
  }
};

TEST_F(DayOverview, F4AsksForTheDayAndShowsItsSlots) {
  Hold(550, 30, "9:10 bis 9:40");
  Hold(-1, 30, "ohne Zeit", 2);
  Hold(600, 30, "Raum B", 2);
  screen_.PressCode(tui::kKeyEnter);  // the date prompt: Monday
  NewOverviewCommand(*views_);
  screen_.Freeze();
  Run();
  EXPECT_TRUE(ShowsPicture(screen_, {0, 1}, R"(
╔═[■]═══════════════════════ Übersicht  5. 1. 2026 ══════════════════════1═[↕]═╗
║Zeit:          :00       09:00       10:00       11:00       12:00       13:00║
║Raum A                       ######                                           ▲
║Raum B                                 ******                                 ■
║                                                                              ▒
)"));
  EXPECT_EQ(screen_.Cursor(), (tui::Point{16, 3}));
}

// Told that changes were missed, the overview reads its day again, with the areas as they are now.
TEST_F(DayOverview, ReadingAgainShowsWhatWasMissed) {
  Hold(550, 30, "9:10 bis 9:40");
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  ChangeUnheard([&] { Hold(540, 30, "Raum B", 2); });
  Run();
  EXPECT_EQ(NineOClock(0), "  ######    ");
  EXPECT_EQ(NineOClock(1), "******      ");
  areas_.AtFree(0);
  ChangeUnheard([] {});
  Run();
  EXPECT_EQ(NineOClock(0), "******      ") << "Raum A is gone";
}

TEST_F(DayOverview, WithoutAreasThereIsNoOverview) {
  areas_.FreeAll();
  NewOverviewCommand(*views_);
  EXPECT_EQ(Title(), "");
  EXPECT_NE(prompter_.LastUtf8().find("Noch kein Bereich angelegt!"), std::string::npos);
}

TEST_F(DayOverview, EnterOpensTheCoveredAppointmentOrANewOneAtTheCell) {
  Hold(600, 60, "10 bis 11");
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  CursorTo(630);
  screen_.PressCode(tui::kKeyEnter);  // in the middle: that appointment
  screen_.PressCode(tui::kKeyEnter);
  for (int step = 0; step < 6; ++step) screen_.PressCode(tui::kKeyRight);  // 11:00, the first cell after it
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::kKeyEsc);   // cancelled: nothing stored
  screen_.PressCode(tui::kKeyDown);  // Raum B at 11:00
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::kKeyEnter);
  Run();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 10:00/60 1:7 10 bis 11", "+0 11:00/30 2:7 "}));
  // The new one is painted at once.
  EXPECT_EQ(Cells(4, 16 + 36, 8), "******  ");
}

TEST_F(DayOverview, AClickPutsTheCursorAndADoubleClickRunsTheCellAction) {
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  screen_.Click({40, 12});  // below the last area: the last row
  Run();
  EXPECT_EQ(screen_.Cursor(), (tui::Point{40, 4}));
  screen_.DoubleClick({28, 4});  // Raum B, 9:00
  screen_.PressCode(tui::kKeyEnter);
  Run();
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 09:00/30 2:7 "});
}

// With "Nichts" for the right button its clicks reach the grid unchanged: they do nothing.
TEST_F(DayOverview, TheRightButtonLeavesTheCursorWhereItIs) {
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  Run();
  const tui::Point before = screen_.Cursor();
  screen_.Click({40, 4}, tui::kRightButton);
  screen_.Click({40, 4}, tui::kRightButton);  // nor a double click
  Run();
  EXPECT_EQ(screen_.Cursor(), before);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(DayOverview, TabStepsTheDayWithinTheCalendar) {
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  screen_.PressCode(tui::kKeyTab);
  Run();
  EXPECT_EQ(Title(), "Übersicht  6. 1. 2026"_cp.str());
  screen_.PressCode(tui::kKeyShiftTab);
  screen_.PressCode(tui::kKeyShiftTab);
  Run();
  EXPECT_EQ(Title(), "Übersicht  4. 1. 2026"_cp.str());
  ASSERT_TRUE(OpenDayOverview(*views_, CalendarSystem::kLastJulianDay));
  screen_.PressCode(tui::kKeyTab);
  Run();
  EXPECT_EQ(Title(), "Übersicht 31.12. 2399"_cp.str());
}

TEST_F(DayOverview, StoresElsewherePaintAndClearAtOnce) {
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday));
  Run();
  EXPECT_EQ(NineOClock(0), "            ");
  const std::int32_t held = Hold(550, 30, "9:10");
  Run();
  EXPECT_EQ(NineOClock(0), "  ######    ");
  Appointment moved = MakeAppointment(1, kMonday + 1, 550, 30, "9:10", 7);
  moved.record_number = held;
  ASSERT_TRUE(file_->StoreAppointment(&moved));
  Run();
  EXPECT_EQ(NineOClock(0), "            ");
}

TEST_F(DayOverview, TheCursorKeysScrollAtTheEdges) {
  ASSERT_TRUE(OpenDayOverview(*views_, kMonday + 6));  // Sunday: the whole day, 289 slot columns
  screen_.PressCode(tui::kKeyEnd);
  Run();
  EXPECT_EQ(screen_.Cursor(), (tui::Point{78, 3}));
  EXPECT_TRUE(screen_.RowContains(2, "23:00   "));
  screen_.PressCode(tui::kKeyLeft);
  screen_.PressCode(tui::kKeyCtrlHome);
  screen_.PressCode(tui::kKeyLeft);
  Run();
  EXPECT_EQ(screen_.Cursor(), (tui::Point{16, 3}));
  EXPECT_TRUE(screen_.RowContains(2, "Zeit:                    01:00"));
}

}  // namespace
