#include "planner/calendar/ui/calendar_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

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

// Where a new calendar window goes: calendar windows stand in cascade from the top left corner,
// each one cell right of and below the one before; the first step no calendar window takes, and
// the corner again when the steps reach the desktop's edge.
tui::Point CalendarWindowCorner(const tui::Program& program, const WindowList& windows) {
  const tui::Point room = program.desktop()->Size() - CalendarWindow::kSize;
  const int steps = std::max(1, std::min(room.x, room.y) + 1);
  std::vector<bool> taken(static_cast<std::size_t>(steps));
  for (const PlannerWindow* window : windows.Windows()) {
    const tui::Point origin = window->Origin();
    if (dynamic_cast<const CalendarWindow*>(window) != nullptr && origin.x == origin.y && origin.x >= 0 &&
        origin.x < steps) {
      taken[static_cast<std::size_t>(origin.x)] = true;
    }
  }
  const auto free = std::find(taken.begin(), taken.end(), false);
  const int step = free == taken.end() ? 0 : static_cast<int>(free - taken.begin());
  return {step, step};
}

constexpr tui::Point kTopRight = {-1, 0};
constexpr tui::Point kBottomRight = {-1, -1};

}  // namespace

bool CalendarScreenCommand(CalendarScreens& screens, std::uint16_t command) {
  switch (command) {
    case cm::kShowCalendar:
    case cm::kCalendarInfo:
    case cm::kCalendarCalc:
    case cm::kEditWeekdays:
    case cm::kEditMonths:
    case cm::kEditWeekend:
    case cm::kEditHolidays: break;
    default: return false;
  }
  HolidayCalendar* calendar = ChooseCalendar(screens.program, screens.calendars);
  if (calendar == nullptr) return true;
  switch (command) {
    case cm::kShowCalendar:
      Place(screens.program, std::make_unique<CalendarWindow>(screens.windows, *calendar),
            CalendarWindowCorner(screens.program, screens.windows));
      break;
    case cm::kCalendarInfo:
      Place(screens.program, std::make_unique<CalendarInfoWindow>(screens.windows, *calendar), kBottomRight);
      break;
    case cm::kCalendarCalc:
      Place(screens.program,
            std::make_unique<DateCalculationWindow>(screens.windows, *calendar, &screens.calculation_from), kTopRight);
      break;
    case cm::kEditWeekdays: OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kWeekdays); break;
    case cm::kEditMonths: OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kMonths); break;
    case cm::kEditWeekend: EditWeekend(screens.program, *calendar); break;
    case cm::kEditHolidays: OpenNamesWindow(screens.program, screens.windows, *calendar, NamesKind::kHolidays); break;
  }
  return true;
}

// A null view gives false, since dynamic_cast passes null through.
bool IsCalendarWindow(const tui::View* view) { return dynamic_cast<const CalendarWindow*>(view) != nullptr; }
