// The month view and the navigation line under it, the pieces every calendar screen moves
// through a calendar with: the calendar window, the date prompt and the date calculation.
//
// Both change the calendar's CurrentDate and broadcast cm::kCalendarChanged with the calendar,
// so that every window showing it follows. They draw from the calendar at every redraw, with the
// "Kalender" entries of the application palette.
#pragma once

#include <cstdint>
#include <optional>

#include "planner/calendar/date_steps.h"
#include "platform/tui/view.h"

// Palette entries of the calendar windows ("Kalender" in the colour dialog).
namespace calendar_colours {
inline constexpr std::uint8_t kFramePassive = 64;
inline constexpr std::uint8_t kFrameActive = 65;
inline constexpr std::uint8_t kFrameIcons = 66;
inline constexpr std::uint8_t kScrollBar = 67;
inline constexpr std::uint8_t kScrollBarIcons = 68;
inline constexpr std::uint8_t kHoliday = 69;
inline constexpr std::uint8_t kMonthYear = 70;  // the title, the weekday line and the separators
inline constexpr std::uint8_t kButton = 72;     // the navigation line
inline constexpr std::uint8_t kWorkingDay = 73;
inline constexpr std::uint8_t kDigits = 74;  // the holiday list beside the month
inline constexpr std::uint8_t kCursor = 75;  // CurrentDate
inline constexpr std::uint8_t kWeekend = 76;
}  // namespace calendar_colours

// The step a key of the month view takes, if any.
std::optional<DateStep> StepOfKey(std::uint16_t key_code);

// Makes `date` the calendar's CurrentDate and tells every window of the program (when `view` is
// in one). Nothing happens when the date stays.
void MoveCalendarTo(const tui::View& view, HolidayCalendar& calendar, JulianDay date);

// One month of a calendar: the month and year, the weekday names and six week rows, each followed
// by a separator line. Keys (when focused) and clicks on a day move CurrentDate; a digit opens
// the "Datum eingeben" box with that digit typed. `calendar` must outlive the view.
class MonthView : public tui::View {
 public:
  static constexpr tui::Point kSize = {22, 14};
  MonthView(tui::Point origin, HolidayCalendar& calendar);
  void Draw(tui::DrawContext& context) override;
  void HandleEvent(tui::Event& event) override;

 private:
  HolidayCalendar& calendar_;
};

// "- Jh Jz J MM J Jz Jh +": a click on a part takes its step (to the first day, 100, 10 and 1
// years and a month back, then forward, to the last day). `colour` is its palette entry.
class NavigationLine : public tui::View {
 public:
  static constexpr int kWidth = 22;
  NavigationLine(tui::Point origin, HolidayCalendar& calendar, std::uint8_t colour);
  void Draw(tui::DrawContext& context) override;
  void HandleEvent(tui::Event& event) override;
  // The step of the character at `column`, if any.
  static std::optional<DateStep> StepAt(int column);

 private:
  HolidayCalendar& calendar_;
  std::uint8_t colour_;
};

// The attribute of entry `entry` of the application palette in use.
std::uint8_t EntryColour(const tui::View& view, std::uint8_t entry);
