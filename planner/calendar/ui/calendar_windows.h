// The windows of the "Kalender" menu: the calendar window with its month view (F9), the
// calendar information (Ctrl+F9) and the date calculation (Shift+F9). Each shows the
// CurrentDate of one calendar, follows its changes (cm::kCalendarChanged, cm::kHolidaysChanged)
// and answers cm::kCalendarClosing with itself, so that it closes with its calendar.
#pragma once

#include "planner/calendar/holiday_calendar.h"
#include "planner/ui/planner_window.h"
#include "platform/tui/lists.h"

// A planner window on a calendar. `calendar` must outlive it (closing a calendar closes its
// windows first).
class CalendarBoundWindow : public PlannerWindow {
 public:
  CalendarBoundWindow(WindowList& list, const tui::Rect& bounds, HolidayCalendar& calendar, const char* suffix);
  void HandleEvent(tui::Event& event) override;
  HolidayCalendar& calendar() const { return calendar_; }

 protected:
  // Called when the calendar changed (date, names, weekend or holidays).
  virtual void CalendarChanged() {}

 private:
  HolidayCalendar& calendar_;
};

// "<file> (K)", 54 × 18: the month view, the navigation line under it and, to the right, the
// holidays of the month shown. Takes the "~N~eues Datum" command (Alt+F9) while focused.
class CalendarWindow : public CalendarBoundWindow {
 public:
  static constexpr tui::Point kSize = {54, 18};

  CalendarWindow(WindowList& list, HolidayCalendar& calendar);
  void HandleEvent(tui::Event& event) override;
  std::string_view Palette() const override;

 protected:
  void CalendarChanged() override;

 private:
  class HolidayList;
  HolidayList* holidays_;
};

// "<file> (I)", 46 × 8: the six lines of the calendar information of CurrentDate.
class CalendarInfoWindow : public CalendarBoundWindow {
 public:
  CalendarInfoWindow(WindowList& list, HolidayCalendar& calendar);
  void Draw(tui::DrawContext& context) override;
  std::string_view Palette() const override;
};

// "<file> (B)", 37 × 11: days, working days and weeks from the "Vom" date to CurrentDate ("bis",
// moved with the navigation line and the month view's keys); "~D~atum übernehmen" makes
// CurrentDate the new "Vom" date. `from` (0: not yet chosen) is the program's one "Vom" date and
// must outlive the window.
class DateCalculationWindow : public CalendarBoundWindow {
 public:
  DateCalculationWindow(WindowList& list, HolidayCalendar& calendar, JulianDay* from);
  void HandleEvent(tui::Event& event) override;
  std::string_view Palette() const override;

 private:
  JulianDay* from_;
};
