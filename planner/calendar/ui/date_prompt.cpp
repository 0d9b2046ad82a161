/*
 * Asks for a date in two ways, by a month view in a modal dialog or by a typed text. Neither keeps
 * a date of its own: both work directly on the calendar's CurrentDate, so PromptDate reads its
 * result from the calendar once the dialog is closed.
 */
#include "planner/calendar/ui/date_prompt.h"

#include <algorithm>
#include <memory>
#include <string>

#include "common/prompter.h"
#include "planner/calendar/ui/month_view.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

namespace {

constexpr tui::Point kPromptSize = {33, 20};
constexpr int kMaxDateText = 40;

}  // namespace

bool CheckCalendarLoaded(const HolidayCalendar* calendar) {
  if (calendar != nullptr) return true;
  MessageBox("\x03Kein Kalender geladen!", kMfError | kMfOkButton);
  return false;
}

JulianDay PromptDate(tui::Program& program, HolidayCalendar* calendar, std::string_view title) {
  if (!CheckCalendarLoaded(calendar)) return 0;
  // Centres the month view; the navigation line shares the column.
  const int x = (kPromptSize.x - MonthView::kSize.x) / 2;
  tui::Form form(kPromptSize, std::string(title));
  form.HelpContext(hc::kDateInput);
  form.Custom(std::make_unique<MonthView>(tui::Point{x, 1}, *calendar));
  form.Custom(
      std::make_unique<NavigationLine>(tui::Point{x, 1 + MonthView::kSize.y}, *calendar, calendar_colours::kButton));
  form.ButtonRow(kPromptSize.y - 3, {12, 2}, 2, {buttons::kOk, buttons::kCancel});
  return form.Run(program) == kCmOk ? calendar->CurrentDate() : 0;
}

bool AskNewDate(tui::Program& program, HolidayCalendar& calendar) {
  std::string text = calendar.DateText(calendar.CurrentDate());
  // Blanks used as padding go, so "5. 3.1992" is offered as "5.3.1992".
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (InputBox("Datum eingeben", "~N~eues Datum", &text, kMaxDateText, hc::kDateInput) == kCmCancel) return false;
  if (!calendar.ParseDate(text)) return false;
  // ParseDate has set the date without passing through MoveCalendarTo, so the windows must be told
  // here.
  tui::View::Message(program.desktop(), tui::kEvBroadcast, cm::kCalendarChanged, &calendar);
  program.Invalidate();
  return true;
}
