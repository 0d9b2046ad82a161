// The calendar screens on the headless screen: a program with the planner's palettes, a window
// list and a calendar of German names made in memory.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "planner/calendar/ui/calendar_commands.h"
#include "planner/settings/settings.h"
#include "planner/ui/message_box.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"

struct CalendarScreenFixture {
  explicit CalendarScreenFixture(std::vector<Holiday> holidays = {}) : calendar(MakeCalendar(std::move(holidays))) {
    std::array<std::string, 3> palettes;
    const auto defaults = Settings::DefaultPalettes();
    for (int kind = 0; kind < 3; ++kind) palettes[kind].assign(defaults[kind].begin(), defaults[kind].end());
    program.SetPalettes(palettes);
  }
  // A calendar the test changed asks whether to keep its changes when it goes: "Nein".
  ~CalendarScreenFixture() { screen.PressKey(tui::CharKey('n')); }

  // Runs the program until the script is used up.
  void Run() {
    screen.PressCode(tui::AltLetter('x'));
    program.Run();
  }

  // The attribute of entry `entry` of the default colour palette.
  static std::uint8_t Colour(int entry) { return Settings::DefaultPalettes()[0][static_cast<std::size_t>(entry - 1)]; }

  void SetDate(int day, int month, int year) { calendar->SetCurrentDate(day, month, year); }
  std::string Date() const { return calendar->DateText(calendar->CurrentDate()); }

  tui::HeadlessBackend screen;
  tui::TestProgram program{screen};
  DialogPrompter prompter{program};
  ScopedPrompter prompter_scope{&prompter};
  WindowList windows;
  std::unique_ptr<HolidayCalendar> calendar;
};
