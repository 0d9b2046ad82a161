// Editing a calendar: the name windows for weekdays, months and holidays (the holiday window with
// "~N~eu", "Lö~s~chen" and "La~g~e"), the weekend dialog and the holiday rule dialog. Every change
// marks the calendar modified and broadcasts cm::kCalendarChanged and cm::kHolidaysChanged, so
// that the calendar windows show it at once; saving is the calendar list's command.
#pragma once

#include "planner/calendar/holiday_calendar.h"
#include "planner/ui/planner_window.h"
#include "platform/tui/lists.h"
#include "platform/tui/program.h"

enum class NamesKind { kWeekdays, kMonths, kHolidays };

// "<file> (Wt)", " (M)" or " (F)", 36 × 13: the names in a list with "~E~dit" (and, for holidays,
// "~N~eu", "Lö~s~chen", "La~g~e"). Enter and a double click edit like "~E~dit", which refuses an
// empty name; Ins and Del insert and delete holidays; Left and Right move like Up and Down. `calendar` must outlive the
// window (it closes with its calendar).
class NamesWindow : public PlannerWindow {
 public:
  NamesWindow(WindowList& list, HolidayCalendar& calendar, NamesKind kind);
  void HandleEvent(tui::Event& event) override;
  std::string_view Palette() const override;
  int FocusedItem() const { return list_->FocusedItem(); }

 private:
  std::vector<std::string> Names() const;
  void HandleBroadcast(tui::Event& event);
  void Refresh();
  void Edit();
  void InsertHoliday();
  void DeleteHoliday();
  void EditRule();
  // After a change: the list shows it, and the calendar windows are told.
  void Changed();

  HolidayCalendar& calendar_;
  NamesKind kind_;
  tui::ListBox* list_;
};

// Brings the name window of `kind` for `calendar` to the front, or opens one.
void OpenNamesWindow(tui::Program& program, WindowList& windows, HolidayCalendar& calendar, NamesKind kind);

// "Wochenende festlegen": the two weekend days and whether each is active. True after OK.
bool EditWeekend(tui::Program& program, HolidayCalendar& calendar);

// The rule dialog of holiday `index`, titled with its name: the kind ("Ad~v~ent", "~O~stern",
// "~D~atum", "~W~ochentag", "~S~chaltjahr") with the fields it needs, the years, "~A~ktiv" and
// the old setting. A wrong field is reported and keeps the rule as it was. True when stored.
bool EditHolidayRule(tui::Program& program, HolidayCalendar& calendar, int index);
