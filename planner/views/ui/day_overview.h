// The day overview "Übersicht <date>": a row per area, a column per 5-minute slot of the day's
// working time, the slots that appointments occupy in the area's symbol, a ruler with the hours
// above. Tab and Shift+Tab step the day; Enter opens the appointment under the cursor or a new
// one there. It follows the changes of the appointments and reads its day again when changes were
// missed or the organisation changed.
#pragma once

#include <memory>

#include "planner/views/day_grid.h"
#include "planner/views/ui/view_screens.h"
#include "platform/tui/lists.h"

class DayOverviewWindow : public PlannerWindow {
 public:
  // A window on `bounds` (the whole desktop) showing `day`; Filled() tells whether its first
  // filling read the appointment file completely (else it must not be shown).
  DayOverviewWindow(const ViewScreens& screens, tui::Rect bounds, JulianDay day);
  bool IsAppointmentView() const override { return true; }
  std::string_view Palette() const override;
  bool Filled() const;

 private:
  class Grid;
  class Ruler;
  Grid* grid_;
};

// Opens a day overview of `day` on the desktop; false when its filling failed (nothing opened).
bool OpenDayOverview(const ViewScreens& screens, JulianDay day);
