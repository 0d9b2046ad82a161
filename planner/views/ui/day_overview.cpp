/*
 * Shows one day as a character grid, areas down and time slots across, and turns keys, clicks and
 * commands on a cell into edits of an appointment. Fill reads the day into the DayGrid; after that
 * the scroll offset plus the cursor position name a cell, and drawing, the ruler and editing all
 * use the same sum. Edits go to the store alone, and its broadcasts bring them back into the grid.
 * The window creates bars, grid and ruler in that order and fills last; OpenDayOverview puts it on
 * the desktop only after a complete read.
 */
#include "planner/views/ui/day_overview.h"

#include <algorithm>

#include "common/text_literal.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/commands/commands.h"
#include "planner/organisation/organisation_editing.h"

using namespace text_literals;

namespace {

constexpr int kNameColumns = 15;  // the area's name (14 characters) and a blank
constexpr int kNameLength = 14;
// The window's ten entries: 126 to 135 of the application palette.
constexpr char kOverviewPalette[] = "\x7E\x7F\x80\x81\x82\x83\x84\x85\x86\x87";

std::string OverviewTitle(const HolidayCalendar& calendar, JulianDay day) {
  return "Übersicht "_cp.str() + calendar.DateText(day);
}

}  // namespace

// ---- The grid ------------------------------------------------------------------------------

// One row per area, one column per slot from FirstSlot on behind the name column; the cursor
// marks a cell. Changes come only through the broadcasts.
class DayOverviewWindow::Grid : public tui::Scroller {
 public:
  Grid(const tui::Rect& bounds, tui::ScrollBar* horizontal, tui::ScrollBar* vertical, const ViewScreens& screens,
       DayOverviewWindow& window)
      : tui::Scroller(bounds, horizontal, vertical),
        screens_(screens),
        window_(window),
        grid_(screens.appointments.areas) {
    SetHelpContext(hc::kDayOverview);
    // Draw paints no highlight for the current cell, so the visible cursor is its only mark.
    SetState(tui::kSfCursorVisible | tui::kSfCursorInsert, true);
  }

  // Fills the grid for `day` and lays it out; false when the appointments could not be read (the
  // rows stay clear).
  bool Fill(JulianDay day) {
    // The result is kept because the window's constructor cannot return it; Filled() hands it on.
    scan_ok_ = grid_.Fill(screens_.appointments.store, day);
    if (!scan_ok_) return false;
    const HolidayCalendar* calendar = screens_.appointments.calendars.ActiveCalendar();
    // Without an active calendar the slot range stays as it was.
    if (calendar != nullptr) slots_ = WorkingSlots(day, screens_.appointments.working_hours, *calendar);
    // The last added column lets the cursor stand on slots_.end itself. For slots 96 to 192 (08:00
    // to 16:00) the width is 96 + 15 + 1 = 112, and unscrolled column 111 is slot 192, where Draw
    // puts no cell but CellAction can still begin an appointment.
    SetLimit({slots_.end - slots_.first + kNameColumns + 1, grid_.RowCount()});
    SetCursor({kNameColumns, 0});
    ScrollTo({0, 0});
    return true;
  }

  // Reads the day again with the areas as they are now; the cursor and the scrolling stay where
  // they still can.
  void ReadAgain() {
    // Saved first, because the next statement replaces the grid that holds the day.
    const JulianDay day = grid_.Day();
    grid_ = DayGrid(screens_.appointments.areas);
    scan_ok_ = grid_.Fill(screens_.appointments.store, day);
    // The day is the same, so the slot range and with it the width still hold; only the number of
    // areas can differ.
    SetLimit({Limit().x, grid_.RowCount()});
    // With 9 areas left, a cursor on screen row 4 of a view scrolled by 5 points at row 9, which
    // is gone; view and cursor then both return to the top, and the column is kept.
    if (Delta().y + CursorPos().y >= grid_.RowCount()) {
      ScrollTo({Delta().x, 0});
      SetCursor({CursorPos().x, 0});
    }
    DrawView();
  }

  bool ScanOk() const { return scan_ok_; }
  int FirstSlot() const { return slots_.first; }

  void Draw(tui::DrawContext& context) override {
    const std::uint8_t normal = context.Color(1);
    const std::uint8_t hour = context.Color(2);
    for (int y = 0; y < Size().y; ++y) {
      context.Fill({0, y, Size().x, y + 1}, ' ', normal);
      // The hour columns are painted before the row check, so the stripes run down the whole view,
      // also below the last area.
      for (int x = kNameColumns; x < Size().x; ++x) {
        if (SlotAt(x) % kSlotsPerHour == 0) context.Put(x, y, ' ', hour);
      }
      const int row = Delta().y + y;
      if (row >= grid_.RowCount()) continue;
      // Drawn at column 0 whatever the horizontal scroll, so the names stay in place while the
      // slots move.
      context.Text(0, y, std::string_view(grid_.AreaName(row)).substr(0, kNameLength), normal);
      for (int x = kNameColumns; x < Size().x; ++x) {
        const int slot = SlotAt(x);
        // Slots grow with x, so the first one past either end finishes the row. The day's end
        // bounds the grid index, slots_.end the working time.
        if (slot >= kSlotsPerDay || slot >= slots_.end) break;
        const char cell = grid_.At(row, slot);
        // A free cell is skipped and keeps the background painted above, including the hour
        // stripe.
        if (cell != ' ')
          context.Put(x, y, static_cast<std::uint8_t>(cell), SlotAt(x) % kSlotsPerHour == 0 ? hour : normal);
      }
    }
  }

  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEvBroadcast &&
        (event.message.command == cm::kAppointmentRemoved || event.message.command == cm::kAppointmentStored)) {
      const auto* appointment = static_cast<const Appointment*>(event.message.info);
      // The flag tells a stored appointment from a removed one. The event is not cleared, so other
      // open windows can follow the same change.
      if (grid_.Follow(*appointment, event.message.command == cm::kAppointmentStored)) DrawView();
      return;
    }
    if (event.what == tui::kEvBroadcast &&
        (event.message.command == cm::kReadAgain || event.message.command == cm::kOrganisationChanged)) {
      ReadAgain();
      return;
    }
    if (event.what == tui::kEvCommand) {
      if (!Command(event.message.command)) return;
      event.Clear();
      return;
    }
    if (event.what == tui::kEvMouseDown) {
      Click(event);
      return;
    }
    if (event.what == tui::kEvKeyDown && Focused() && Key(event.key.code)) {
      event.Clear();
      return;
    }
    tui::Scroller::HandleEvent(event);
  }

 private:
  // With first slot 96, scrolled by 12, column 20 is slot 96 + 12 + 20 - 15 = 113. A name column
  // would give a slot left of the view, so callers begin at or clamp to kNameColumns.
  int SlotAt(int column) const { return slots_.first + Delta().x + column - kNameColumns; }
  // Neither limit leaves the grid's origin: a very narrow view still yields kNameColumns, and a
  // grid without areas yields row 0.
  int LastColumn() const { return std::max(kNameColumns, std::min(Size().x, Limit().x) - 1); }
  int LastRow() const { return std::max(0, std::min(Size().y, grid_.RowCount()) - 1); }
  void MoveCursor(int x, int y) {
    SetCursor({x, y});
    DrawView();
  }
  // Scrolls by `step`; true when the view moved.
  bool ScrollBy(tui::Point step) {
    // ScrollTo may stop at an edge, so only comparing the offsets shows whether anything moved.
    // The page keys use the answer to move the cursor to the edge instead.
    const tui::Point before = Delta();
    ScrollTo(Delta() + step);
    return Delta() != before;
  }

  bool Command(std::uint16_t command) {
    switch (command) {
      case cm::kEditAppointment: CellAction(); return true;
      case cm::kNextDay: StepDay(1); return true;
      case cm::kPrevDay: StepDay(-1); return true;
      default: return false;
    }
  }

  bool Key(std::uint16_t key) {
    const tui::Point cursor = CursorPos();
    // At least 1, so that a page key still moves in a window too small for any slot.
    const int page_x = std::max(1, Size().x - kNameColumns);
    const int page_y = std::max(1, Size().y);
    switch (key) {
      case tui::kKeyLeft:
        // The arrows move the cursor inside the view first; at its border the cursor stays and the
        // grid scrolls under it.
        if (cursor.x > kNameColumns) MoveCursor(cursor.x - 1, cursor.y);
        else ScrollBy({-1, 0});
        return true;
      case tui::kKeyRight:
        if (cursor.x < LastColumn()) MoveCursor(cursor.x + 1, cursor.y);
        else ScrollBy({1, 0});
        return true;
      case tui::kKeyUp:
        if (cursor.y > 0) MoveCursor(cursor.x, cursor.y - 1);
        else ScrollBy({0, -1});
        return true;
      case tui::kKeyDown:
        // Two borders count here: the bottom of the view, and the last area when there are fewer
        // areas than screen rows.
        if (cursor.y < Size().y - 1 && Delta().y + cursor.y < grid_.RowCount() - 1) MoveCursor(cursor.x, cursor.y + 1);
        else ScrollBy({0, 1});
        return true;
      case tui::kKeyPgUp:
        if (!ScrollBy({0, -page_y})) MoveCursor(cursor.x, 0);
        return true;
      case tui::kKeyPgDn:
        if (!ScrollBy({0, page_y})) MoveCursor(cursor.x, LastRow());
        return true;
      case tui::kKeyCtrlLeft:
        if (!ScrollBy({-page_x, 0})) MoveCursor(kNameColumns, cursor.y);
        return true;
      case tui::kKeyCtrlRight:
        if (!ScrollBy({page_x, 0})) MoveCursor(LastColumn(), cursor.y);
        return true;
      case tui::kKeyHome:
        ScrollTo({0, Delta().y});
        MoveCursor(kNameColumns, cursor.y);
        return true;
      case tui::kKeyEnd:
        // The whole limit is more than can be scrolled; this relies on ScrollTo stopping at the
        // last full view. LastColumn is a view column, so it holds at any offset.
        ScrollTo({Limit().x, Delta().y});
        MoveCursor(LastColumn(), cursor.y);
        return true;
      case tui::kKeyCtrlPgUp:
        ScrollTo({Delta().x, 0});
        MoveCursor(cursor.x, 0);
        return true;
      case tui::kKeyCtrlPgDn:
        ScrollTo({Delta().x, Limit().y});
        MoveCursor(cursor.x, LastRow());
        return true;
      case tui::kKeyCtrlHome:
        ScrollTo({0, 0});
        MoveCursor(kNameColumns, 0);
        return true;
      case tui::kKeyCtrlEnd:
        ScrollTo(Limit());
        MoveCursor(LastColumn(), LastRow());
        return true;
      case tui::kKeyEnter: CellAction(); return true;
      case tui::kKeyTab: StepDay(1); return true;
      case tui::kKeyShiftTab: StepDay(-1); return true;
      default: return false;
    }
  }

  // Only the left button places the cursor: the right one issues the command chosen for it under
  // "Maus", or nothing.
  void Click(tui::Event& event) {
    if ((event.mouse.buttons & tui::kLeftButton) == 0) {
      event.Clear();
      return;
    }
    const tui::Point local = MakeLocal(event.mouse.where);
    // A click below the last area lands on the last area. Unlike the arrow keys a click may leave
    // the cursor in the name column, which CellAction allows for.
    MoveCursor(std::clamp(local.x, 0, std::min(Size().x, Limit().x) - 1), std::clamp(local.y, 0, LastRow()));
    // The cursor has to be moved before this, as CellAction takes its cell from it.
    if (event.mouse.double_click) CellAction();
    event.Clear();
  }

  // Opens the appointment under the cursor, or a new one of the row's area at the cursor's time.
  // A cursor in the name column stands for the first slot shown.
  void CellAction() {
    const int row = Delta().y + CursorPos().y;
    const int slot = SlotAt(std::max(kNameColumns, CursorPos().x));
    // With no areas row 0 already fails here. The slot check keeps the start time inside the day.
    if (row >= grid_.RowCount() || slot >= kSlotsPerDay) return;
    const AppointmentScreens& screens = screens_.appointments;
    // The slot becomes minutes since midnight: slot 113 * 5 = 565, which is 09:25.
    std::optional<Appointment> appointment =
        AppointmentAtCell(screens.store, screens.areas, grid_.AreaNumber(row), grid_.Day(), slot * kSlotMinutes);
    if (appointment && EditAppointment(screens, &*appointment)) screens.store.StoreAppointment(&*appointment);
  }

  // Steps from the day shown, and Fill puts cursor and scrolling back to the start. At either end
  // of the calendar the step is ignored and the day stays.
  void StepDay(int step) {
    const HolidayCalendar* calendar = screens_.appointments.calendars.ActiveCalendar();
    if (!CheckCalendarLoaded(calendar)) return;
    const JulianDay day = grid_.Day() + step;
    if (!calendar->IsJulianDayValid(day)) return;
    Fill(day);
    window_.SetTitle(OverviewTitle(*calendar, day));
  }

  // A reference, so the screens must outlive the window.
  const ViewScreens& screens_;
  DayOverviewWindow& window_;
  DayGrid grid_;
  SlotRange slots_;
  bool scan_ok_ = false;
};

// ---- The ruler -----------------------------------------------------------------------------

// "Zeit:" and the hour labels over the grid's slots.
class DayOverviewWindow::Ruler : public tui::View {
 public:
  Ruler(const tui::Rect& bounds, const Grid& grid) : tui::View(bounds), grid_(grid), line_(RulerLine()) {
    grow_mode_ = tui::kGfGrowHiX;
  }
  std::string_view Palette() const override { return "\x09"; }

  void Draw(tui::DrawContext& context) override {
    const std::uint8_t colour = context.Color(1);
    context.Fill(Extent(), ' ', colour);
    context.Text(0, 0, "Zeit:", colour);
    // The ruler text covers the day with one character per slot, so the slot number in the grid's
    // first slot column is also the index into it.
    const std::size_t from = static_cast<std::size_t>(grid_.FirstSlot() + grid_.Delta().x);
    // substr throws for a start beyond the end, hence the check.
    if (from < line_.size()) context.Text(kNameColumns, 0, std::string_view(line_).substr(from), colour);
  }

 private:
  const Grid& grid_;
  std::string line_;
};

// ---- The window ----------------------------------------------------------------------------

DayOverviewWindow::DayOverviewWindow(const ViewScreens& screens, tui::Rect bounds, JulianDay day)
    : PlannerWindow(screens.windows, bounds, "") {
  options_ |= tui::kOfTileable;
  const int w = bounds.Width();
  const int h = bounds.Height();
  // Starts right of the name column, because only the slots scroll sideways.
  auto* horizontal = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{1 + kNameColumns, h - 1, w - 2, h}));
  horizontal->SetGrowMode(tui::kGfGrowLoY | tui::kGfGrowHiX | tui::kGfGrowHiY);
  auto* vertical = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{w - 1, 2, w, h - 1}));
  vertical->SetGrowMode(tui::kGfGrowLoX | tui::kGfGrowHiX | tui::kGfGrowHiY);
  // The grid takes both bars, and the ruler a reference to the grid, so the order of these
  // insertions matters. The window owns the grid; grid_ only points to it.
  grid_ = Insert(std::make_unique<Grid>(tui::Rect{1, 2, w - 1, h - 1}, horizontal, vertical, screens, *this));
  Insert(std::make_unique<Ruler>(tui::Rect{1, 1, w - 1, 2}, *grid_));
  grid_->Select();
  const HolidayCalendar* calendar = screens.appointments.calendars.ActiveCalendar();
  // Filling needs the finished grid and bars, so it comes last. After a failed read, or without a
  // calendar, the title stays empty.
  if (grid_->Fill(day) && calendar != nullptr) title_ = OverviewTitle(*calendar, day);
}

// The size less one leaves out the literal's terminating zero, which is no palette entry.
std::string_view DayOverviewWindow::Palette() const { return {kOverviewPalette, sizeof kOverviewPalette - 1}; }

bool DayOverviewWindow::Filled() const { return grid_->ScanOk(); }

bool OpenDayOverview(const ViewScreens& screens, JulianDay day) {
  tui::Program& program = screens.appointments.program;
  auto window = std::make_unique<DayOverviewWindow>(screens, program.desktop()->Extent(), day);
  // The window is not on the desktop yet, so returning simply destroys it.
  if (!window->Filled()) return false;
  program.desktop()->Insert(std::move(window))->Select();
  return true;
}

void NewOverviewCommand(const ViewScreens& screens) {
  const AppointmentScreens& appointments = screens.appointments;
  if (!CheckAreasExist(appointments.departments, appointments.areas)) return;
  const JulianDay day = PromptDate(appointments.program, appointments.calendars.ActiveCalendar(), "Datum eingeben:");
  // 0 is the prompt's answer for no date chosen.
  if (day != 0) OpenDayOverview(screens, day);
}
