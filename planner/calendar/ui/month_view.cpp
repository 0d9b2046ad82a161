/*
 * Draws a month as a grid of weeks and turns keys and clicks into a new current date. Keys and the
 * navigation line first yield a DateStep, which StepDate applies to the current date, while a
 * click in the grid is worked back to a day number. All these ways end in MoveCalendarTo, which
 * stores the date, redraws the view and broadcasts the change to the desktop. A typed digit goes
 * to the input box for a date instead.
 */
#include "planner/calendar/ui/month_view.h"

#include <cstdio>
#include <string>

#include "planner/calendar/ui/date_prompt.h"
#include "planner/commands/commands.h"
#include "platform/tui/program.h"

namespace {

// StepAt finds the step by the column in this text, so the two must be changed together.
constexpr char kNavigationText[] = "- Jh Jz J MM J Jz Jh +";
constexpr int kFirstWeekRow = 2;           // the title and the weekday line come first
constexpr std::uint8_t kSeparator = 0xC4;  // ─

// The column of a day (or weekday name) of weekday `column`.
int DayX(int column) { return 3 * column + 1; }

std::uint8_t DayColour(const HolidayCalendar& calendar, JulianDay date) {
  // The cursor comes first, so the current day keeps its colour on a holiday or weekend too.
  if (date == calendar.CurrentDate()) return calendar_colours::kCursor;
  switch (MonthDayKindOf(calendar, date)) {
    case MonthDayKind::kHoliday: return calendar_colours::kHoliday;
    case MonthDayKind::kWeekend: return calendar_colours::kWeekend;
    case MonthDayKind::kWorking: break;
  }
  return calendar_colours::kWorkingDay;
}

}  // namespace

std::uint8_t EntryColour(const tui::View& view, std::uint8_t entry) {
  const tui::Program* program = view.program();
  if (program == nullptr) return tui::kErrorAttribute;
  const std::string_view palette = program->Palette();
  // Looks `entry` up directly in the program's palette, past those of the windows between, so the
  // month view has the same colours in a window and in a dialog. Entries count from 1: entry 94 is
  // palette[93]. One out of range gives the error colour.
  return entry >= 1 && entry <= palette.size() ? static_cast<std::uint8_t>(palette[entry - 1]) : tui::kErrorAttribute;
}

std::optional<DateStep> StepOfKey(std::uint16_t key_code) {
  switch (key_code) {
    case tui::kKeyLeft: return DateStep::kPrevDay;
    case tui::kKeyRight: return DateStep::kNextDay;
    case tui::kKeyUp: return DateStep::kPrevWeek;
    case tui::kKeyDown: return DateStep::kNextWeek;
    case tui::kKeyPgUp: return DateStep::kPrevYear;
    case tui::kKeyPgDn: return DateStep::kNextYear;
    case tui::kKeyCtrlPgUp: return DateStep::kPrevDecade;
    case tui::kKeyCtrlPgDn: return DateStep::kNextDecade;
    case tui::kKeyHome: return DateStep::kPrevCentury;
    case tui::kKeyEnd: return DateStep::kNextCentury;
    case tui::kKeyCtrlLeft: return DateStep::kPrevMonth;
    case tui::kKeyCtrlRight: return DateStep::kNextMonth;
    case tui::kKeyCtrlHome: return DateStep::kFirstDay;
    case tui::kKeyCtrlEnd: return DateStep::kLastDay;
    default: return std::nullopt;
  }
}

void MoveCalendarTo(const tui::View& view, HolidayCalendar& calendar, JulianDay date) {
  // A step that ends on the same date causes neither a redraw nor a broadcast.
  if (date == calendar.CurrentDate()) return;
  calendar.SetCurrentJulianDay(date);
  view.DrawView();
  if (tui::Program* program = view.program()) {
    tui::View::Message(program->desktop(), tui::kEvBroadcast, cm::kCalendarChanged, &calendar);
  }
}

// ---- MonthView ------------------------------------------------------------------------------

MonthView::MonthView(tui::Point origin, HolidayCalendar& calendar)
    : tui::View({origin, origin + kSize}), calendar_(calendar) {
  // With the first-click option, the click that brings the focus here also picks the day under it.
  options_ |= tui::kOfSelectable | tui::kOfFirstClick;
}

void MonthView::Draw(tui::DrawContext& context) {
  const std::uint8_t plain = EntryColour(*this, calendar_colours::kMonthYear);
  context.Fill(Extent(), ' ', plain);
  int day = 0;
  int month = 0;
  int year = 0;
  calendar_.GetCurrentDate(&day, &month, &year);
  // Without a valid date the view stays an empty area.
  if (!calendar_.IsJulianDayValid(calendar_.CurrentDate())) return;
  char year_text[8];
  std::snprintf(year_text, sizeof year_text, "%5d", year);
  const std::string title = " " + calendar_.MonthName(month) + " " + year_text + " ";
  context.Text((Size().x - static_cast<int>(title.size())) / 2, 0, title, plain);
  for (int weekday = 0; weekday < 7; ++weekday) {
    context.Text(DayX(weekday), 1, calendar_.WeekdayName(weekday).substr(0, 2), plain);
  }
  for (int row = 0; row < calendar_.WeekRows(); ++row) {
    // Weeks take every second row: the first is on row 2 with its line on row 3, the next on row 4
    // with its line on row 5.
    context.Fill({0, kFirstWeekRow + 2 * row + 1, Size().x, kFirstWeekRow + 2 * row + 2}, kSeparator, plain);
  }
  for (int d = 1; d <= calendar_.DaysInMonth(month, year); ++d) {
    const MonthCell cell = CellOfDay(calendar_, d, month, year);
    char text[12];
    std::snprintf(text, sizeof text, "%2d", d);
    const std::uint8_t colour = DayColour(calendar_, calendar_.DateToJulian(d, month, year));
    context.Text(DayX(cell.column), kFirstWeekRow + 2 * cell.row, text, EntryColour(*this, colour));
  }
}

void MonthView::HandleEvent(tui::Event& event) {
  tui::View::HandleEvent(event);
  if (event.what == tui::kEvMouseDown) {
    const tui::Point local = MakeLocal(event.mouse.where);
    const int row_offset = local.y - kFirstWeekRow;
    const int column = (local.x - 1) / 3;
    // Odd offsets are the lines between the weeks. Column 0 has to be excluded by itself, because
    // (0 - 1) / 3 is cut to 0 and would count as the first weekday.
    if (row_offset >= 0 && row_offset % 2 == 0 && local.x >= 1 && column < 7) {
      int day = 0;
      int month = 0;
      int year = 0;
      calendar_.GetCurrentDate(&day, &month, &year);
      // The reverse of CellOfDay, counted from 0. In a month that starts in column 3, a click at x
      // = 8, y = 6 gives row 2 and column 2, so 14 + 2 - 3 = 13, the 14th. Cells before the first
      // or after the last day fall outside the range and change nothing.
      const int index = (row_offset / 2) * 7 + column - CellOfDay(calendar_, 1, month, year).column;
      if (index >= 0 && index < calendar_.DaysInMonth(month, year)) {
        MoveCalendarTo(*this, calendar_, calendar_.DateToJulian(index + 1, month, year));
      }
    }
    event.Clear();
    return;
  }
  if (event.what != tui::kEvKeyDown) return;
  if (const std::optional<DateStep> step = StepOfKey(event.key.code)) {
    MoveCalendarTo(*this, calendar_, StepDate(calendar_, calendar_.CurrentDate(), *step));
    event.Clear();
  } else if (event.key.IsChar() && event.key.ch >= '0' && event.key.ch <= '9') {
    // The digit goes on to the box, where it replaces the preset date.
    if (tui::Program* program = this->program()) {
      // Put back before clearing, as a cleared event would no longer carry the digit, and before
      // the box opens, which then reads it as its first key.
      program->PutEvent(event);
      event.Clear();
      AskNewDate(*program, calendar_);
    }
  }
}

// ---- NavigationLine -------------------------------------------------------------------------

NavigationLine::NavigationLine(tui::Point origin, HolidayCalendar& calendar, std::uint8_t colour)
    : tui::View({origin, origin + tui::Point{kWidth, 1}}), calendar_(calendar), colour_(colour) {}

// Two-letter marks answer on both of their columns, but the two M's are separate: column 10 goes
// back a month and column 11 forward. The blanks between give no step.
std::optional<DateStep> NavigationLine::StepAt(int column) {
  switch (column) {
    case 0: return DateStep::kFirstDay;
    case 2:
    case 3: return DateStep::kPrevCentury;
    case 5:
    case 6: return DateStep::kPrevDecade;
    case 8: return DateStep::kPrevYear;
    case 10: return DateStep::kPrevMonth;
    case 11: return DateStep::kNextMonth;
    case 13: return DateStep::kNextYear;
    case 15:
    case 16: return DateStep::kNextDecade;
    case 18:
    case 19: return DateStep::kNextCentury;
    case 21: return DateStep::kLastDay;
    default: return std::nullopt;
  }
}

void NavigationLine::Draw(tui::DrawContext& context) {
  context.Text(0, 0, kNavigationText, EntryColour(*this, colour_));
}

void NavigationLine::HandleEvent(tui::Event& event) {
  tui::View::HandleEvent(event);
  if (event.what != tui::kEvMouseDown) return;
  if (const std::optional<DateStep> step = StepAt(MakeLocal(event.mouse.where).x)) {
    MoveCalendarTo(*this, calendar_, StepDate(calendar_, calendar_.CurrentDate(), *step));
  }
  // A click on a blank is used up as well, though it moves nothing.
  event.Clear();
}
