/*
 * Builds the calendar, information and calculation windows on a common base that ties each of them
 * to one calendar by reference. The windows don't tell each other about a new date: a step or a
 * typed date changes the calendar, a broadcast carries the calendar's address, and the base class
 * redraws the windows that show it. What is drawn is read from the calendar at that moment, except
 * for the holiday list, which keeps a copy of its lines and has to be refreshed. The calculation
 * windows also share one start date through a pointer.
 */
#include "planner/calendar/ui/calendar_windows.h"

#include <cstdio>
#include <memory>

#include "common/text_literal.h"
#include "planner/calendar/calendar_info.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/calendar/ui/month_view.h"
#include "planner/commands/commands.h"
#include "platform/tui/controls.h"
#include "platform/tui/program.h"

using namespace text_literals;

namespace {

// The frame takes two of the eight rows, which leaves rows 1 to 6 for the six lines of text.
constexpr tui::Point kInfoWindowSize = {46, 8};
constexpr tui::Point kCalculationWindowSize = {37, 11};
// The month view starts at column 1, so this leaves one free column between it and the list.
constexpr int kHolidayListX = MonthView::kSize.x + 2;

// The window's palette: frame, scroll bar and the window's texts, then the button entries (10 to
// 15) where a window has a button.
constexpr char kCalendarPalette[] = {64, 65, 66, 67, 68, 74, 74, 0};
// Entries count from 1, so entry 6 is 82 and entry 7 is 83, the two text colours that Draw asks
// for. The zeros hold the places of unused entries and don't end the palette, which is why
// Palette() passes the size explicitly.
constexpr char kInfoPalette[] = {77, 78, 79, 0, 0, 82, 83, 0};
constexpr char kCalculationPalette[] = {86, 87, 88, 0, 0, 91, 91, 0, 0, 94, 94, 94, 94, 94, 91};
constexpr std::uint8_t kCalculationButton = 94;  // the "Schaltfeld" entry of the calculation window

tui::Rect WindowBounds(tui::Point origin, tui::Point size) { return {origin, origin + size}; }

// Draws `text`, whose "~" switch between the colours `normal` and `lit`.
void DrawLitText(tui::DrawContext& context, int x, int y, std::string_view text, std::uint8_t normal,
                 std::uint8_t lit) {
  // A tilde flips the colour and takes no column: "Tag ~5~" fills five cells, the last of them in
  // `lit`.
  bool lighted = false;
  for (const char c : text) {
    if (c == '~') {
      lighted = !lighted;
      continue;
    }
    context.Put(x++, y, static_cast<std::uint8_t>(c), lighted ? lit : normal);
  }
}

}  // namespace

// ---- CalendarBoundWindow --------------------------------------------------------------------

CalendarBoundWindow::CalendarBoundWindow(WindowList& list, const tui::Rect& bounds, HolidayCalendar& calendar,
                                         const char* suffix)
    : PlannerWindow(list, bounds, calendar.FileName() + suffix), calendar_(calendar) {
  flags_ = tui::kWfMove | tui::kWfClose;
  options_ &= ~tui::kOfTileable;  // the contents have one fixed size
}

void CalendarBoundWindow::HandleEvent(tui::Event& event) {
  PlannerWindow::HandleEvent(event);
  // The base class has had the event by now. Comparing the address keeps news about another
  // calendar from redrawing this window.
  if (event.what != tui::kEvBroadcast || event.message.info != &calendar_) return;
  switch (event.message.command) {
    case cm::kCalendarClosing:
      // The pointer is set after clearing, so that the sender finds this window in the event as
      // the answer.
      event.Clear();
      event.message.info = this;
      break;
    case cm::kCalendarChanged:
    case cm::kHolidaysChanged:
      // The event stays uncleared here, because other windows of the same calendar need it too.
      CalendarChanged();
      DrawView();
      break;
    default: break;
  }
}

// ---- CalendarWindow -------------------------------------------------------------------------

// The holidays of the month of CurrentDate, one per line, scrolled with both scroll bars.
class CalendarWindow::HolidayList : public tui::Scroller {
 public:
  HolidayList(const tui::Rect& bounds, tui::ScrollBar* horizontal, tui::ScrollBar* vertical, HolidayCalendar& calendar)
      : tui::Scroller(bounds, horizontal, vertical), calendar_(calendar) {
    Refresh();
  }

  void Refresh() {
    lines_ = calendar_.HolidaysOfMonth();
    int width = 0;
    // Lines are in a one-byte character set, so the byte count is also the width in columns. The
    // longest line sets how far the list scrolls sideways.
    for (const std::string& line : lines_) width = std::max(width, static_cast<int>(line.size()));
    SetLimit({width, static_cast<int>(lines_.size())});
    DrawView();
  }

  void Draw(tui::DrawContext& context) override {
    const std::uint8_t colour = context.Color(1);
    context.Fill(Extent(), ' ', colour);
    for (int y = 0; y < Size().y; ++y) {
      const int index = Delta().y + y;
      if (index >= static_cast<int>(lines_.size())) break;
      const std::string& line = lines_[static_cast<std::size_t>(index)];
      // A line that ends left of the scrolled position stays blank; without this test substr would
      // throw for an offset beyond the end of the line.
      if (Delta().x < static_cast<int>(line.size()))
        context.Text(0, y, std::string_view(line).substr(Delta().x), colour);
    }
  }

 private:
  HolidayCalendar& calendar_;
  std::vector<std::string> lines_;
};

CalendarWindow::CalendarWindow(WindowList& list, HolidayCalendar& calendar)
    : CalendarBoundWindow(list, WindowBounds({0, 0}, kSize), calendar, " (K)") {
  SetHelpContext(hc::kCalendarWindow);
  const int w = kSize.x;
  const int h = kSize.y;
  // Both scroll bars are made before the list, which takes pointers to them. The month view comes
  // last and is selected, so that the arrow keys move the date as soon as the window has the
  // focus.
  auto* vertical = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{w - 1, 1, w, h - 1}));
  auto* horizontal = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{kHolidayListX, h - 1, w - 2, h}));
  holidays_ =
      Insert(std::make_unique<HolidayList>(tui::Rect{kHolidayListX, 1, w - 1, h - 1}, horizontal, vertical, calendar));
  Insert(std::make_unique<NavigationLine>(tui::Point{1, 1 + MonthView::kSize.y}, calendar, calendar_colours::kButton));
  Insert(std::make_unique<MonthView>(tui::Point{1, 1}, calendar))->Select();
}

std::string_view CalendarWindow::Palette() const { return {kCalendarPalette, sizeof kCalendarPalette}; }

// The month view reads the calendar at each drawing and needs nothing here; the list would go on
// showing the holidays of the previous month.
void CalendarWindow::CalendarChanged() { holidays_->Refresh(); }

void CalendarWindow::HandleEvent(tui::Event& event) {
  CalendarBoundWindow::HandleEvent(event);
  if (event.what == tui::kEvCommand && event.message.command == cm::kNewCalendarDate) {
    // Cleared before the input box opens, so the command is used up whether or not a date is
    // entered.
    event.Clear();
    if (tui::Program* program = this->program()) AskNewDate(*program, calendar());
  }
}

// ---- CalendarInfoWindow ---------------------------------------------------------------------

CalendarInfoWindow::CalendarInfoWindow(WindowList& list, HolidayCalendar& calendar)
    : CalendarBoundWindow(list, WindowBounds({0, 0}, kInfoWindowSize), calendar, " (I)") {
  SetHelpContext(hc::kCalendarInfo);
}

std::string_view CalendarInfoWindow::Palette() const { return {kInfoPalette, sizeof kInfoPalette}; }

void CalendarInfoWindow::Draw(tui::DrawContext& context) {
  CalendarBoundWindow::Draw(context);
  const std::uint8_t normal = context.Color(6);
  const std::uint8_t lit = context.Color(7);
  const tui::Rect inside = {1, 1, Size().x - 1, Size().y - 1};
  context.Fill(inside, ' ', normal);
  const auto lines = CalendarInfoLines(calendar(), calendar().CurrentDate());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool centred = !calendar().IsJulianDayValid(calendar().CurrentDate());
    // Without a valid date the lines are centred: one of 20 characters starts at column (46 - 20)
    // / 2 = 13. Otherwise they start right behind the frame.
    const int x = centred ? (Size().x - static_cast<int>(lines[i].size())) / 2 : 1;
    DrawLitText(context, x, 1 + static_cast<int>(i), lines[i], normal, lit);
  }
}

// ---- DateCalculationWindow ------------------------------------------------------------------

namespace {

// A column of the window. CalculationValues lies one column further in and therefore draws at
// kValueX - 1 = 11, which lines its values up with the navigation line at column 12.
constexpr int kValueX = 12;
constexpr char kUndefinedValue[] = "######################";

// The dates and values of a calculation window, behind its navigation line and button.
class CalculationValues : public tui::View {
 public:
  CalculationValues(const tui::Rect& bounds, const HolidayCalendar& calendar, const JulianDay* from)
      : tui::View(bounds), calendar_(calendar), from_(from) {}

  void Draw(tui::DrawContext& context) override {
    const std::uint8_t colour = context.Color(6);
    context.Fill(Extent(), ' ', colour);
    context.Text(1, 0, "Vom:", colour);
    context.Text(kValueX - 1, 0, DateOrBlank(*from_), colour);
    context.Text(1, 1, "bis:", colour);
    context.Text(kValueX - 1, 1, DateOrBlank(calendar_.CurrentDate()), colour);
    DateDistance distance;
    // A start date of 0 skips the calculation. In that case, and when the calculation fails, the
    // hashes stand in place of all three numbers.
    const bool defined = *from_ != 0 && CalculateDateDistance(calendar_, *from_, calendar_.CurrentDate(), &distance);
    const int values[] = {distance.days, distance.working_days, distance.weeks};
    const char* labels[] = {"Tage", "Werktage", "Wochen"};
    for (int i = 0; i < 3; ++i) {
      char value[16];
      // Right-aligned in seven columns, so 365 gets four leading blanks. Sixteen bytes hold any
      // 32-bit number with its sign.
      std::snprintf(value, sizeof value, "%7d", values[i]);
      context.Text(1, 3 + i, labels[i], colour);
      context.Text(kValueX - 1, 3 + i, defined ? value : kUndefinedValue, colour);
    }
  }

 private:
  std::string DateOrBlank(JulianDay date) const {
    // The start date may come from a window on another calendar, so it is checked against this one
    // and left blank when it isn't valid here.
    return calendar_.IsJulianDayValid(date) ? calendar_.DateText(date) : std::string();
  }

  const HolidayCalendar& calendar_;
  // A pointer and not a copy, so each drawing picks up a start date that was taken in another
  // window.
  const JulianDay* from_;
};

}  // namespace

DateCalculationWindow::DateCalculationWindow(WindowList& list, HolidayCalendar& calendar, JulianDay* from)
    : CalendarBoundWindow(list, WindowBounds({0, 0}, kCalculationWindowSize), calendar, " (B)"), from_(from) {
  SetHelpContext(hc::kDateCalculation);
  const tui::Point size = kCalculationWindowSize;
  // Covers the whole inside of the window and so goes in first, with the line and the button lying
  // over it. Row 3 of the window is row 2 of this view, which Draw leaves empty for the navigation
  // line.
  Insert(std::make_unique<CalculationValues>(tui::Rect{1, 1, size.x - 1, size.y - 1}, calendar, from));
  Insert(std::make_unique<NavigationLine>(tui::Point{kValueX, 3}, calendar, kCalculationButton));
  Insert(std::make_unique<tui::Button>(tui::Rect{7, 8, 29, 10}, "~D~atum übernehmen"_cp, cm::kTakeFromDate))->Select();
}

std::string_view DateCalculationWindow::Palette() const { return {kCalculationPalette, sizeof kCalculationPalette}; }

void DateCalculationWindow::HandleEvent(tui::Event& event) {
  CalendarBoundWindow::HandleEvent(event);
  if (event.what == tui::kEvCommand && event.message.command == cm::kTakeFromDate) {
    *from_ = calendar().CurrentDate();
    // Every calculation window shows the one "Vom" date.
    if (tui::Program* program = this->program()) program->Invalidate();
    event.Clear();
  } else if (event.what == tui::kEvKeyDown && Focused()) {
    // Uses the same key table as the month view, which this window doesn't contain. Other keys
    // stay uncleared.
    if (const std::optional<DateStep> step = StepOfKey(event.key.code)) {
      MoveCalendarTo(*this, calendar(), StepDate(calendar(), calendar().CurrentDate(), *step));
      event.Clear();
    }
  }
}
