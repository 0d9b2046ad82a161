// The loaded holiday calendars with the active one, and the commands that load, choose, save and
// close them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planner/calendar/holiday_calendar.h"
#include "planner/commands/commands.h"
#include "platform/tui/program.h"

class CalendarList {
 public:
  // `set_commands` switches the calendar commands (on while a calendar is loaded);
  // `close_windows` closes every window that shows a calendar about to go.
  CalendarList(std::function<void(bool)> set_commands, std::function<void(HolidayCalendar*)> close_windows);
  // Disposes of the calendars in loading order; each asks about its unsaved changes.
  ~CalendarList();
  CalendarList(const CalendarList&) = delete;
  CalendarList& operator=(const CalendarList&) = delete;

  // Appends `calendar` and makes it the active one; nothing happens for nullptr.
  void AddCalendar(std::unique_ptr<HolidayCalendar> calendar);
  // Closes the calendar's windows, makes the one before it active (the second when it was the
  // first, none when it was the only one) and disposes of it.
  void CloseCalendar(HolidayCalendar* calendar);
  // The loaded calendar whose file name is exactly `file_name`, or nullptr.
  HolidayCalendar* FindCalendarByName(const std::string& file_name) const;

  HolidayCalendar* ActiveCalendar() const { return active_; }
  int Count() const { return static_cast<int>(calendars_.size()); }
  HolidayCalendar* At(int index) const { return calendars_.at(static_cast<std::size_t>(index)).get(); }

 private:
  std::vector<std::unique_ptr<HolidayCalendar>> calendars_;
  HolidayCalendar* active_ = nullptr;
  std::function<void(bool)> set_commands_;
  std::function<void(HolidayCalendar*)> close_windows_;
};

// The commands switched with the list: close, show, information, calculation, the four editing
// commands, save and the reserved one.
inline constexpr std::uint16_t kCalendarCommands[] = {
    cm::kCloseCalendar, cm::kShowCalendar, cm::kCalendarInfo, cm::kCalendarCalc, cm::kEditWeekdays,
    cm::kEditMonths,    cm::kEditWeekend,  cm::kEditHolidays, cm::kSaveCalendar, cm::kReservedCalendarCommand};

// The calendar to work on: none when none is loaded, the only one, or the one chosen in the
// "Kalender wählen:" dialog when several are loaded (none when cancelled).
HolidayCalendar* ChooseCalendar(tui::Program& program, const CalendarList& list);

// Command 101: the file dialog "Kalender laden" for *.GK3, then loading the chosen calendar.
void LoadCalendarCommand(tui::Program& program, CalendarList& list);
// Loads the calendar `name` (resolved like every calendar name) unless it is missing or loaded
// already, reporting each outcome; returns true when it was added.
bool LoadCalendarByName(CalendarList& list, const std::string& name);
// Command 102: closes the only calendar or the chosen one.
void CloseCalendarCommand(tui::Program& program, CalendarList& list);
// Command 111: saves the chosen calendar without asking.
void SaveCalendarCommand(tui::Program& program, CalendarList& list);
