// The free-slot search on the screen: the wish "Terminwunsch:", the candidate chooser "Termin
// auswählen", the start-time chooser and command 1103.
#include <string>
#include <vector>

#include "common/text_literal.h"
#include "planner/appointments/appointment_editing.h"
#include "planner/appointments/ui/appointment_screens.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/organisation/organisation_editing.h"
#include "planner/organisation/ui/choose_from_list.h"
#include "planner/store/free_slot_search.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

// The text under the area button runs from column 3 to 17, which is room for exactly 14
// characters.
constexpr int kWishAreaLength = 14;  // characters of the area's name in the wish

// Where a chooser puts its parts: a list with its scroll bar and label, OK and cancel below each
// other right of it.
struct ChooserLayout {
  tui::Point size;
  tui::Rect list;
  tui::Rect scroll_bar;
  tui::ListOptions options;
};

// The slot lines need a wide single column. Only list, scroll bar and size are given here;
// ChooseLine derives the button positions from the scroll bar.
const ChooserLayout kSlotChooser{
    {51, 15},
    {2, 3, 34, 14},
    {34, 3, 35, 14},
    {.help_context = hc::kFreeSlots, .label = {{2, 2, 35, 3}, "~M~ögliche Zeiträume:"_cp}}};
// Start times are short, so they are spread over three columns of a narrower list.
const ChooserLayout kStartChooser{
    {48, 15},
    {2, 3, 31, 14},
    {31, 3, 32, 14},
    {.help_context = hc::kStartTimes, .label = {{2, 2, 24, 3}, "~Z~eiten"}, .columns = 3}};

// Shows `lines` in a chooser titled `title`; the index of the focused line on OK, -1 on cancel.
int ChooseLine(tui::Program& program, const ChooserLayout& layout, const std::string& title,
               const std::vector<std::string>& lines) {
  // The first line has the focus at the start. The form keeps this variable up to date through the
  // pointer, and its value counts only after OK.
  int focused = 0;
  // The buttons begin one column right of the scroll bar. For the slot chooser that is 35 + 1 =
  // 36, ending at 49 in a form 51 wide; for the start chooser 33 to 46 in a form 48 wide.
  const int buttons_x = layout.scroll_bar.b.x + 1;
  tui::Form form(layout.size, title);
  form.List(layout.list, layout.scroll_bar, &lines, &focused, layout.options)
      .Button({buttons_x, 4, buttons_x + 13, 6}, buttons::kOk)
      .Button({buttons_x, 7, buttons_x + 13, 9}, buttons::kCancel.Titled("~A~bbrechen"));
  return form.Run(program) == kCmOk ? focused : -1;
}

}  // namespace

// Duration and area are preset from the caller's values, whereas the date passed in is not read.
// All work is done on local copies, so a cancel leaves the three values of the caller unchanged.
bool WishDialog(const AppointmentScreens& screens, JulianDay* date, int* duration, std::int16_t* area) {
  HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  JulianDay wished_date = calendar->CurrentDate();
  std::int16_t wished_area = *area;
  std::string duration_text = std::to_string(*duration);
  // These handles are filled by the form below and captured by reference, so the handlers see the
  // controls although the lambdas are written in the same chain.
  tui::StaticText* date_text = nullptr;
  tui::InputLine* duration_line = nullptr;
  tui::StaticText* area_text = nullptr;
  tui::Form form({38, 14}, "Terminwunsch:");
  form.Button({2, 2, 14, 4}, {"~D~atum:", cm::kAppointmentDate, tui::kBfNormal, hc::kWishDate})
      .Text({3, 4, 15, 5}, calendar->DateText(wished_date), {.handle = &date_text})
      .Input({10, 6, 16, 7}, 4, &duration_text,
             {.help_context = hc::kWishDuration, .label = {{2, 6, 10, 7}, "Da~u~er:"}, .handle = &duration_line})
      .Focused()  // Enter confirms what is typed
      .Text({17, 6, 21, 7}, "min.")
      .Button({2, 9, 14, 11}, {"~B~ereich:", cm::kAppointmentArea, tui::kBfNormal, hc::kWishArea})
      .Text({3, 11, 17, 12}, NameOfNumber(screens.areas, wished_area).substr(0, kWishAreaLength),
            {.handle = &area_text})
      .Button({23, 3, 36, 5}, buttons::kOk)
      .Button({23, 6, 36, 8}, buttons::kCancel.Titled("~A~bbrechen"))
      .OnCommand(cm::kAppointmentDate,
                 [&] {
                   const JulianDay chosen = PromptDate(screens.program, calendar, "Gewünschtes Datum:"_cp);
                   // No date chosen: the wish and its text keep the former day.
                   if (chosen == 0) return;
                   wished_date = chosen;
                   date_text->SetText(calendar->DateText(chosen));
                 })
      .OnCommand(cm::kAppointmentArea,
                 [&] {
                   // Leaving the list without a choice finds no area and ends in the null test
                   // below, so area and duration stay.
                   const Area* chosen = FindByNumber(screens.areas, ChooseFromList(screens.program, screens.areas));
                   if (chosen == nullptr) return;
                   wished_area = chosen->number;
                   area_text->SetText(chosen->name.substr(0, kWishAreaLength));
                   // The area's normal duration replaces what was typed; the user can still
                   // overtype it before OK.
                   duration_line->SetText(std::to_string(chosen->normal_duration));
                 })
      .Validate([&](std::uint16_t) {
        // Only the verdict matters here, the parsed minutes are dropped. A false keeps the dialog
        // open with the typed text.
        int minutes = 0;
        return ParseWishDuration(duration_text, &minutes);
      });
  if (form.Run(screens.program) != kCmOk) return false;
  // Parses the same text that passed validation, this time into the caller's variable. The outputs
  // are written only from here on, after the cancel exit.
  ParseWishDuration(duration_text, duration);  // checked when the dialog ended
  *date = wished_date;
  *area = wished_area;
  return true;
}

// Supplies the two choosers and leaves the search itself to FreeSlotSearch, which calls back for a
// slot and then for a start within it. Each callback answers with a line index, or -1 after a
// cancel.
bool SearchFreeSlot(const AppointmentScreens& screens, Appointment* appointment) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  FreeSlotChoosers choosers;
  // Both callbacks capture locals by reference, which is sound because `choosers` is a local of
  // this function as well.
  choosers.choose_slot = [&](const std::vector<std::string>& lines) {
    return ChooseLine(screens.program, kSlotChooser, "Termin auswählen"_cp, lines);
  };
  choosers.choose_start = [&](const FreeSlot& slot, const std::vector<std::string>& times) {
    // The title names the day of the slot picked before, so it has to be built when the callback
    // runs.
    return ChooseLine(screens.program, kStartChooser,
                      "Zeit für den "_cp.str() + calendar->DateText(slot.slot_date) + " auswählen:"_cp.str(), times);
  };
  return FreeSlotSearch(screens.store, appointment, CalendarWorkingHours(screens.working_hours, *calendar), *calendar,
                        choosers);
}

// Runs wish, search, appointment dialog and store in that order. Each step works on the same local
// appointment, and leaving any of the first three ends the command with nothing stored.
void FreeAppointmentCommand(const AppointmentScreens& screens) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckAreasExist(screens.departments, screens.areas) || !CheckCalendarLoaded(calendar)) return;
  Appointment appointment = NewAppointment(calendar->CurrentDate(), screens.areas);
  // A reference into the appointment, so the date and area that WishDialog writes land directly in
  // the record.
  AppointmentRecord& record = appointment.record;
  record.area_id = screens.areas.At(0)->number;
  // WishDialog takes a pointer to int, so the record's duration travels through this variable and
  // is narrowed again afterwards.
  int duration = record.duration;
  if (!WishDialog(screens, &record.date, &duration, &record.area_id)) return;
  record.duration = static_cast<std::int16_t>(duration);
  // Must follow the wish, which may have changed the area. The lookup result is used without a
  // null test: the area is either the first one or one that WishDialog found in the same
  // collection.
  record.department_id = FindByNumber(screens.areas, record.area_id)->department_number;
  // The search comes first because it sets date and start time, which the dialog then shows for a
  // last change.
  if (SearchFreeSlot(screens, &appointment) && EditAppointment(screens, &appointment)) {
    screens.store.StoreAppointment(&appointment);
  }
}
