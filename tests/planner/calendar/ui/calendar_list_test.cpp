/*
 * Checks which calendar is active as calendars are added and closed, how a file is loaded by name,
 * and when the user is asked to choose one. The list owns the calendars and reports through two
 * callbacks, which the fixture records, while the tests keep plain pointers to tell the calendars
 * apart. Messages go to a scripted prompter, and only the choice among several calendars needs a
 * screen.
 */
#include "planner/calendar/ui/calendar_list.h"

#include <gtest/gtest.h>

#include "tests/planner/calendar/test_calendar.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

// The callbacks capture `this`, so a fixture must stay where it was built. The two recorded fields
// stand before the list because members are destroyed in reverse order, and they must outlive a
// list that can still call back.
struct Fixture {
  bool commands_on = false;
  std::vector<HolidayCalendar*> windows_closed_for;
  CalendarList list{[this](bool on) { commands_on = on; },
                    [this](HolidayCalendar* k) { windows_closed_for.push_back(k); }};

  HolidayCalendar* Add(const std::string& name) {
    auto calendar = std::make_unique<HolidayCalendar>(GermanImage(), name);
    // Taken before the move, which empties the unique_ptr. The list is the owner from then on.
    HolidayCalendar* raw = calendar.get();
    list.AddCalendar(std::move(calendar));
    return raw;
  }
};

TEST(CalendarList, TheNewestIsActiveAndClosingTheActiveOneFallsBack) {
  Fixture f;
  EXPECT_FALSE(f.commands_on);
  HolidayCalendar* a = f.Add("/k/A.GK3");
  HolidayCalendar* b = f.Add("/k/B.GK3");
  HolidayCalendar* c = f.Add("/k/C.GK3");
  EXPECT_TRUE(f.commands_on);
  EXPECT_EQ(f.list.ActiveCalendar(), c);
  EXPECT_EQ(f.list.FindCalendarByName("/k/B.GK3"), b);
  EXPECT_EQ(f.list.FindCalendarByName("/k/b.GK3"), nullptr);  // exact comparison

  f.list.CloseCalendar(a);  // not the active one: the active one stays
  EXPECT_EQ(f.list.ActiveCalendar(), c);
  f.list.CloseCalendar(c);  // the last of the list: the one before it
  EXPECT_EQ(f.list.ActiveCalendar(), b);
  // The closed calendars are compared as addresses only and must not be used through these
  // pointers any more.
  EXPECT_EQ(f.windows_closed_for, (std::vector<HolidayCalendar*>{a, c}));
  f.list.CloseCalendar(b);  // the only one: none, and the commands go off
  EXPECT_EQ(f.list.ActiveCalendar(), nullptr);
  EXPECT_FALSE(f.commands_on);
}

TEST(LoadCalendarByName, TheSameFileTwiceIsRefusedWithAndWithoutItsExtension) {
  TempDir dir;
  const std::string path = dir.File("NRW.GK3");
  {
    // The block ends this calendar before the load, so only the file is left of it.
    HolidayCalendar source(GermanImage(), path);
    ASSERT_TRUE(source.Save(false));
  }
  Fixture f;
  // Receives the messages while it exists, without being passed to the loading function.
  ScriptedPrompter prompter;
  // The missing extension is added before the file is looked for, which is why the full path in
  // the next call counts as the same calendar.
  EXPECT_TRUE(LoadCalendarByName(f.list, dir.File("NRW")));
  EXPECT_EQ(prompter.LastUtf8(), "\x03Kalendarium " + path + " wurde geladen!");
  EXPECT_FALSE(LoadCalendarByName(f.list, path));
  EXPECT_EQ(prompter.LastUtf8(), "\x03Kalendarium ist bereits geladen!");
  EXPECT_FALSE(LoadCalendarByName(f.list, dir.File("MISSING")));
  // Written in octal because the D that follows is a hex digit: "\x03D" would be read as the
  // single character 0x3D.
  EXPECT_EQ(prompter.LastUtf8(), "\003Datei nicht gefunden!");
  EXPECT_EQ(f.list.Count(), 1);
}

TEST(ChooseCalendar, AsksOnlyWhenSeveralAreLoaded) {
  tui::HeadlessBackend screen;
  tui::TestProgram program(screen);
  Fixture f;
  EXPECT_EQ(ChooseCalendar(program, f.list), nullptr);
  HolidayCalendar* a = f.Add("/k/A.GK3");
  EXPECT_EQ(ChooseCalendar(program, f.list), a);  // the only one, without a question
  // No frame was drawn, so neither the empty list nor the single calendar opened a box.
  EXPECT_EQ(screen.Frames(), 0);
  HolidayCalendar* b = f.Add("/k/B.GK3");
  f.Add("/k/C.GK3");
  // Taken before Down, so the picture shows the box as it opens. It starts on the first calendar,
  // not on the active third one, and one Down therefore chooses the second.
  screen.Freeze();
  screen.PressCode(tui::kKeyDown);
  screen.PressCode(tui::kKeyEnter);
  EXPECT_EQ(ChooseCalendar(program, f.list), b);
  EXPECT_TRUE(ShowsPicture(screen, {15, 7}, R"(
╔═[■]═══════════ Kalender wählen: ═══════════════╗
║ Kalender:                                      ║
║ /k/A.GK3                         ▲     Ok    ▄ ║
║ /k/B.GK3                         ■  ▀▀▀▀▀▀▀▀▀▀ ║
║ /k/C.GK3                         ▒   Zurück  ▄ ║
║                                  ▒  ▀▀▀▀▀▀▀▀▀▀ ║
║                                  ▒             ║
║                                  ▒             ║
║                                  ▼             ║
╚════════════════════════════════════════════════╝
)"));
  // Giving up returns the same null as an empty list, so a caller cannot tell the two apart.
  screen.PressCode(tui::kKeyEsc);
  EXPECT_EQ(ChooseCalendar(program, f.list), nullptr);
}

}  // namespace
