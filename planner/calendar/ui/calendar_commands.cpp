/*
 * Turns menu commands into calendar screens. CalendarScreenCommand first sorts out commands that
 * are not its own, then asks for a calendar, then opens the window or editor for it. Windows built
 * here go through Place, which positions them on the desktop; name windows and the weekend dialog
 * come from functions that do their own opening.
 */
#include "planner/calendar/ui/calendar_commands.h"

#include <memory>

#include "planner/calendar/ui/calendar_editors.h"
#include "planner/calendar/ui/calendar_windows.h"

namespace {

// Puts `window` on the desktop with its origin at `corner` (negative: from the right or bottom
// edge), and focuses it.
void Place(tui::Program& program, std::unique_ptr<tui::Window> window, tui::Point corner) {
  const tui::Point desktop = program.desktop()->Size();
  const tui::Point size = window->Size();
  // On a desktop 80 wide, a window 36 wide with corner.x = -1 lands at 44. A window larger than
  // the desktop starts at 0, keeping its top left corner in view.
  window->MoveTo({corner.x < 0 ? std::max(0, desktop.x - size.x) : corner.x,
                  corner.y < 0 ? std::max(0, desktop.y - size.y) : corner.y});
  program.desktop()->Insert(std::move(window))->Select();
}

constexpr tui::Point kTopLeft = {0, 0};
constexpr tui::Point kTopRight = {-1, 0};
constexpr tui::Point kBottomRight = {-1, -1};

}  // namespace

bool CalendarScreenCommand(CalendarScreens& screens, std::uint16_t command) {
  // Checked before the choice of a calendar, so a foreign command does not bring up that question.
  switch (command) {
    case cm::kShowCalendar: case cm::kCalendarInfo: case cm::kCalendarCalc: case cm::kEditWeekdays:
    case cm::kEditMonths: case cm::kEditWeekend: case cm::kEditHolidays:
      break;
    default:
      return false;
  }
  HolidayCalendar* calendar = ChooseCalendar(screens.program, screens.calendars);
  // Without a calendar there is nothing to open, but the command still counts as handled.
  if (calendar == nullptr) return true;
  switch (command) {
    case cm::kShowCalendar:
      Place(screens.program, std::make_unique<CalendarWindow>(screens.windows, *calendar), kTopLeft);
      break;
    case cm::kCalendarInfo:
      Place(screens.program, std::make_unique<CalendarInfoWindow>(screens.windows, *calendar), kBottomRight);
      break;
    case cm::kCalendarCalc:
      // The window gets the address of the shared start date, so `screens` must outlive it.
      Place(screens.program,
            std::make_unique<DateCalculationWindow>(screens.windows, *calendar, &screens.calculation_from), kTopRight);
      break;
    case cm::kEditWeekdays:
      OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kWeekdays);
      break;
    case cm::kEditMonths:
      OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kMonths);
      break;
    case cm::kEditWeekend:
      EditWeekend(screens.program, *calendar);
      break;
    case cm::kEditHolidays:
      OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kHolidays);
      break;
  }
  return true;
}

// A null view gives false, since dynamic_cast passes null through.
bool IsCalendarWindow(const tui::View* view) { return dynamic_cast<const CalendarWindow*>(view) != nullptr; }
