// The eight rule dialogs. Each is a form of the dialog's own controls (top and middle) and the
// shared ones: the holiday handling "Wenn ~F~eiertag:", the count "An~z~ahl:" with
// "~U~nbegrenzt", and the buttons "O~k~", "~C~lear" and "Zurück".
//
// A dialog's title, size and shape are its entry in kRecurrenceDialogs. The wide dialogs (10 rows)
// put the handling in the left column, their own fields in the middle, the weekday list on the
// right and the count under the handling; the tall ones (13 rows) put their own fields on top,
// the handling and the count under them; "Jährlich" has the month view on the left and the rest
// beside it. In the tall ones the check box stands under the count's line, elsewhere beside it.
#include "planner/recurrence/ui/recurrence_dialogs.h"

#include <string>
#include <vector>

#include "common/text_literal.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/calendar/ui/month_view.h"
#include "planner/recurrence/recurrence_inputs.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr int kHandlingWidth = 19;  // " (•) Werktag danach"
constexpr tui::Point kButtonSize = {10, 2};
constexpr tui::ButtonDef kClearButton{"~C~lear", cm::kRecurrenceClear, tui::kBfNormal, tui::kHcNoContext};
constexpr auto kBackTitle = "Zurück"_cp;  // the cancel button, without a hot key here

// The names the lists offer.
struct ListItems {
  std::vector<std::string> weekdays;
  std::vector<std::string> holidays;
};

ListItems ItemsOf(const HolidayCalendar& calendar) {
  ListItems items;
  for (int weekday = 0; weekday < 7; ++weekday) items.weekdays.push_back(calendar.WeekdayName(weekday));
  for (int index = 0; index < calendar.HolidayCount(); ++index) items.holidays.push_back(calendar.HolidayName(index));
  return items;
}

const std::vector<tui::ButtonDef>& Buttons() {
  static const std::vector<tui::ButtonDef> kButtons = {buttons::kOk, kClearButton, buttons::kCancel.Titled(kBackTitle)};
  return kButtons;
}

// A weekday list with its scroll bar in its last column.
void AddWeekdayList(tui::Form& form, const tui::Rect& bounds, tui::LabelAt label, const ListItems& items,
                    RecurrenceInputs* in) {
  form.List({bounds.a.x, bounds.a.y, bounds.b.x - 1, bounds.b.y}, {bounds.b.x - 1, bounds.a.y, bounds.b.x, bounds.b.y},
            &items.weekdays, &in->weekday, {.label = std::move(label)});
}

// The weekday list of the wide dialogs, on their right.
void AddRightWeekdayList(tui::Form& form, tui::Point size, std::string label, const ListItems& items,
                         RecurrenceInputs* in) {
  const int x = size.x - 16;
  AddWeekdayList(form, {x, 2, size.x - 3, 7}, {{x, 1, size.x - 3, 2}, std::move(label)}, items, in);
}

// The shared holiday handling: its label at `at`, the radio buttons under it.
void AddHandling(tui::Form& form, tui::Point at, bool with_skip, RecurrenceInputs* in) {
  std::vector<std::string> items = {"Anzeigen", "Werktag davor", "Werktag danach"};
  if (with_skip) items.push_back("Überspringen"_cp);
  form.RadioButtons({at.x, at.y + 1, at.x + kHandlingWidth, at.y + 1 + static_cast<int>(items.size())}, items,
                    &in->handling, {.label = {{at.x, at.y, at.x + kHandlingWidth, at.y + 1}, "Wenn ~F~eiertag:"}});
}

// The shared count: "An~z~ahl:" and its line at `at`, "~U~nbegrenzt" beside it or under it.
void AddCount(tui::Form& form, tui::Point at, bool box_below, RecurrenceInputs* in) {
  form.Input({at.x + 9, at.y, at.x + 14, at.y + 1}, 3, &in->count,
             {.label = {{at.x, at.y, at.x + 9, at.y + 1}, "An~z~ahl:"}});
  const tui::Point box = box_below ? tui::Point{at.x, at.y + 1} : tui::Point{at.x + 15, at.y};
  form.CheckBoxes({box.x, box.y, box.x + 16, box.y + 1}, {"~U~nbegrenzt"}, &in->unlimited);
}

// The dialog's own controls: the tall ones' on top, the wide ones' in the middle (from column 23)
// with the weekday list on the right, "Jährlich"'s month view with its interval beside it.
void AddOwnFields(RecurrenceDialog dialog, tui::Form& form, tui::Point size, HolidayCalendar& calendar,
                  const ListItems& items, RecurrenceInputs* in) {
  switch (dialog) {
    case RecurrenceDialog::kDaily:
      form.Input({7, 2, 12, 3}, 3, &in->interval, {.label = {{2, 2, 7, 3}, "~A~lle"}})
          .RadioButtons({22, 2, 38, 4}, {"~T~age", "~W~erktage"}, &in->variant);
      return;
    case RecurrenceDialog::kMonthlyDate:
      form.Input({7, 2, 12, 3}, 3, &in->interval, {.label = {{2, 2, 7, 3}, "~A~lle"}})
          .Text({13, 2, 20, 3}, "Monate")
          .Input({24, 2, 29, 3}, 3, &in->number, {.label = {{21, 2, 24, 3}, "a~m~"}})
          .Text({29, 2, 30, 3}, ".")
          .RadioButtons({33, 2, 46, 4}, {"~Tag~", "~W~erktag"}, &in->variant);
      return;
    case RecurrenceDialog::kMonthlyWeekday:
      form.Input({28, 2, 33, 3}, 3, &in->interval, {.label = {{23, 2, 28, 3}, "~A~lle"}})
          .Text({34, 2, 41, 3}, "Monate")
          .Input({26, 4, 30, 5}, 2, &in->number, {.label = {{23, 4, 26, 5}, "a~m~"}})
          .Text({30, 4, 31, 5}, ".");
      return AddRightWeekdayList(form, size, "~W~ochentag:", items, in);
    case RecurrenceDialog::kMonthlyWeek:
      form.Input({28, 2, 33, 3}, 3, &in->interval, {.label = {{23, 2, 28, 3}, "~A~lle"}})
          .Text({34, 2, 42, 3}, "Monate,")
          .Input({29, 4, 33, 5}, 2, &in->number, {.label = {{23, 4, 29, 5}, "~W~oche"}});
      return AddRightWeekdayList(form, size, "a~m~", items, in);
    case RecurrenceDialog::kWeekly:
      form.Input({28, 2, 33, 3}, 3, &in->interval, {.label = {{23, 2, 28, 3}, "~A~lle"}})
          .Text({34, 2, 41, 3}, "Wochen");
      return AddRightWeekdayList(form, size, "a~m~", items, in);
    case RecurrenceDialog::kDateAndWeekday:
      form.Input({7, 2, 11, 3}, 2, &in->number, {.label = {{2, 2, 7, 3}, "~W~enn"}}).Text({11, 2, 12, 3}, ".");
      AddWeekdayList(form, {17, 2, 31, 5}, {{13, 2, 17, 3}, "~a~uf"}, items, in);
      form.Text({32, 2, 38, 3}, "fällt"_cp);
      return;
    case RecurrenceDialog::kHoliday:
      form.Input({13, 2, 18, 3}, 3, &in->number, {.label = {{2, 2, 13, 3}, "~T~age nach"}})
          .List({22, 2, size.x - 3, 5}, {size.x - 3, 2, size.x - 2, 5}, &items.holidays, &in->holiday,
                {.label = {{22, 1, 34, 2}, "F~e~iertag:"}});
      return;
    case RecurrenceDialog::kYearly:
      form.Custom(std::make_unique<MonthView>(tui::Point{2, 2}, calendar), {.label = {{2, 1, 10, 2}, "~D~atum:"}});
      form.Custom(
          std::make_unique<NavigationLine>(tui::Point{2, 2 + MonthView::kSize.y}, calendar, calendar_colours::kButton));
      form.Input({31, 2, 35, 3}, 2, &in->interval, {.label = {{26, 2, 31, 3}, "~A~lle"}}).Text({36, 2, 41, 3}, "Jahre");
      return;
  }
}

// The dialog's controls: its own, then the holiday handling, the count and the buttons where its
// shape puts them.
void AddControls(RecurrenceDialog dialog, tui::Form& form, HolidayCalendar& calendar, const ListItems& items,
                 RecurrenceInputs* in) {
  const RecurrenceDialogKind& kind = KindOfDialog(dialog);
  const tui::Point size = {kind.width, kind.height};
  AddOwnFields(dialog, form, size, calendar, items, in);
  switch (kind.shape) {
    case RecurrenceDialogShape::kTall:
      AddHandling(form, {2, 5}, kind.with_skip, in);
      AddCount(form, {23, 6}, true, in);
      form.ButtonRow(10, kButtonSize, 1, Buttons());
      return;
    case RecurrenceDialogShape::kWide:
      AddHandling(form, {2, 1}, kind.with_skip, in);
      AddCount(form, {2, 6}, false, in);
      form.ButtonRow(7, kButtonSize, 1, Buttons());
      return;
    case RecurrenceDialogShape::kCalendar: {
      const int x = MonthView::kSize.x + 4;  // beside the month view
      AddHandling(form, {x, 4}, kind.with_skip, in);
      AddCount(form, {x, 10}, false, in);
      form.Buttons({x - 1, size.y - 4}, kButtonSize, {kButtonSize.x + 1, 0}, Buttons());
      return;
    }
  }
}

}  // namespace

bool EditRecurrenceRule(tui::Program& program, HolidayCalendar* calendar, int choice, RecurrenceBytes* rule) {
  if (!CheckCalendarLoaded(calendar) || choice < 0 || choice >= kRecurrenceDialogCount) return false;
  const auto dialog = static_cast<RecurrenceDialog>(choice);
  RecurrenceRule edited(*rule);
  RecurrenceInputs inputs = InputsOfRule(dialog, edited, *calendar);
  // "Jährlich" picks its date in the month view, which shows CurrentDate.
  if (dialog == RecurrenceDialog::kYearly) {
    int day = 0;
    int month = 0;
    int year = 0;
    calendar->JulianToDate(inputs.date, &day, &month, &year);
    calendar->SetCurrentDate(day, month, year);
  }
  const ListItems items = ItemsOf(*calendar);
  const RecurrenceDialogKind& kind = KindOfDialog(dialog);
  tui::Form form({kind.width, kind.height}, kind.title);
  AddControls(dialog, form, *calendar, items, &inputs);
  form.EndOn(cm::kRecurrenceClear).Validate([&](std::uint16_t command) {
    if (command == cm::kRecurrenceClear) return true;
    inputs.date = calendar->CurrentDate();
    return ApplyRecurrenceInputs(dialog, inputs, *calendar, &edited);
  });
  switch (form.Run(program)) {
    case kCmOk: *rule = edited.Bytes(); return true;
    case cm::kRecurrenceClear: rule->fill(0); return true;
    default: return false;
  }
}
