// The eight rule dialogs. Each is a form of the dialog's own controls (top and middle) and the
// shared ones: the holiday handling "Wenn ~F~eiertag:", the count "An~z~ahl:" with
// "~U~nbegrenzt", and the buttons "O~k~", "~C~lear" and "Zurück".
//
// Two shapes: the dialogs of 10 rows put the handling in the left column, their own fields in
// the middle, the weekday list on the right and the count under the handling; the dialogs of 13
// rows put their own fields on top, the handling and the count under them. In the narrow ones the
// check box stands under the count's line, elsewhere beside it.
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

std::string TitleOf(RecurrenceDialog dialog) {
  switch (dialog) {
    case RecurrenceDialog::kDaily: return "Täglich"_cp;
    case RecurrenceDialog::kMonthlyDate: return "Monatlich - Datum";
    case RecurrenceDialog::kMonthlyWeekday: return "Monatlich - Wochentag";
    case RecurrenceDialog::kMonthlyWeek: return "Monatlich - Woche";
    case RecurrenceDialog::kYearly: return "Jährlich"_cp;
    case RecurrenceDialog::kWeekly: return "Wöchentlich"_cp;
    case RecurrenceDialog::kDateAndWeekday: return "Datum + Wochentag";
    case RecurrenceDialog::kHoliday: return "Feiertag";
  }
  return {};
}

tui::Point SizeOf(RecurrenceDialog dialog) {
  switch (dialog) {
    case RecurrenceDialog::kDaily: return {40, 13};
    case RecurrenceDialog::kMonthlyDate: return {48, 13};
    case RecurrenceDialog::kMonthlyWeekday:
    case RecurrenceDialog::kMonthlyWeek: return {60, 10};
    case RecurrenceDialog::kYearly: return {MonthView::kSize.x + 37, 19};
    case RecurrenceDialog::kWeekly: return {59, 10};
    default: return {50, 13};
  }
}

// A label and its input line of `length` characters, the label `label_width` wide, from `at` on;
// the input's right edge.
int LabelledInput(tui::Form& form, tui::Point at, int label_width, const std::string& label, int length,
                  std::string* value) {
  const int input_x = at.x + label_width;
  const int right = input_x + length + 2;
  form.Input({input_x, at.y, right, at.y + 1}, length, value).Label({at.x, at.y, input_x, at.y + 1}, label);
  return right;
}

// "~A~lle" and its line of `length` characters with `unit` after it, from `at` on; the right
// edge of the unit.
int AddInterval(tui::Form& form, tui::Point at, int length, const std::string& unit, RecurrenceInputs* in) {
  const int right = LabelledInput(form, at, 5, "~A~lle", length, &in->interval);
  form.Text({right + 1, at.y, right + 2 + static_cast<int>(unit.size()), at.y + 1}, unit);
  return right + 2 + static_cast<int>(unit.size());
}

// A weekday list with its scroll bar at `bounds` (the bar in its last column) and its label.
void AddWeekdayList(tui::Form& form, const tui::Rect& bounds, const tui::Rect& label_bounds, const std::string& label,
                    const ListItems& items, RecurrenceInputs* in) {
  form.List({bounds.a.x, bounds.a.y, bounds.b.x - 1, bounds.b.y}, {bounds.b.x - 1, bounds.a.y, bounds.b.x, bounds.b.y},
            &items.weekdays, &in->weekday)
      .Label(label_bounds, label);
}

// The shared holiday handling: its label at `at`, the radio buttons under it.
void AddHandling(tui::Form& form, tui::Point at, bool with_skip, RecurrenceInputs* in) {
  std::vector<std::string> items = {"Anzeigen", "Werktag davor", "Werktag danach"};
  if (with_skip) items.push_back("Überspringen"_cp);
  form.RadioButtons({at.x, at.y + 1, at.x + kHandlingWidth, at.y + 1 + static_cast<int>(items.size())}, items,
                    &in->handling)
      .Label({at.x, at.y, at.x + kHandlingWidth, at.y + 1}, "Wenn ~F~eiertag:");
}

// The shared count: "An~z~ahl:" and its line at `at`, "~U~nbegrenzt" beside it or under it.
void AddCount(tui::Form& form, tui::Point at, bool box_below, RecurrenceInputs* in) {
  const int right = LabelledInput(form, at, 9, "An~z~ahl:", 3, &in->count);
  const tui::Point box = box_below ? tui::Point{at.x, at.y + 1} : tui::Point{right + 1, at.y};
  form.CheckBoxes({box.x, box.y, box.x + 16, box.y + 1}, {"~U~nbegrenzt"}, &in->unlimited);
}

const std::vector<tui::ButtonDef>& Buttons() {
  static const std::vector<tui::ButtonDef> kButtons = {buttons::kOk, kClearButton, buttons::kCancel.Titled(kBackTitle)};
  return kButtons;
}

// The dialogs of 10 rows: handling on the left, `own` fields in the middle (from column 23), the
// weekday list on the right, the count and the buttons under them.
template <typename Own>
void WideDialog(tui::Form& form, tui::Point size, const std::string& list_label, const ListItems& items,
                RecurrenceInputs* in, Own own) {
  own(tui::Point{23, 2});
  const int list_x = size.x - 16;
  AddWeekdayList(form, {list_x, 2, size.x - 3, 7}, {list_x, 1, size.x - 3, 2}, list_label, items, in);
  AddHandling(form, {2, 1}, true, in);
  AddCount(form, {2, 6}, false, in);
  form.ButtonRow(7, kButtonSize, 1, Buttons());
}

// The dialogs of 13 rows: `own` fields on top, the handling and the count under them.
template <typename Own>
void TallDialog(tui::Form& form, bool with_skip, RecurrenceInputs* in, Own own) {
  own();
  AddHandling(form, {2, 5}, with_skip, in);
  AddCount(form, {23, 6}, true, in);
  form.ButtonRow(10, kButtonSize, 1, Buttons());
}

void AddControls(RecurrenceDialog dialog, tui::Form& form, tui::Point size, HolidayCalendar& calendar,
                 const ListItems& items, RecurrenceInputs* in) {
  switch (dialog) {
    case RecurrenceDialog::kDaily:
      return TallDialog(form, true, in, [&] {
        LabelledInput(form, {2, 2}, 5, "~A~lle", 3, &in->interval);
        form.RadioButtons({22, 2, 38, 4}, {"~T~age", "~W~erktage"}, &in->variant);
      });
    case RecurrenceDialog::kMonthlyDate:
      return TallDialog(form, true, in, [&] {
        const int right = AddInterval(form, {2, 2}, 3, "Monate", in);
        const int day_right = LabelledInput(form, {right + 1, 2}, 3, "a~m~", 3, &in->number);
        form.Text({day_right, 2, day_right + 1, 3}, ".")
            .RadioButtons({33, 2, 46, 4}, {"~Tag~", "~W~erktag"}, &in->variant);
      });
    case RecurrenceDialog::kMonthlyWeekday:
      return WideDialog(form, size, "~W~ochentag:", items, in, [&](tui::Point at) {
        AddInterval(form, at, 3, "Monate", in);
        const int right = LabelledInput(form, {at.x, at.y + 2}, 3, "a~m~", 2, &in->number);
        form.Text({right, at.y + 2, right + 1, at.y + 3}, ".");
      });
    case RecurrenceDialog::kMonthlyWeek:
      return WideDialog(form, size, "a~m~", items, in, [&](tui::Point at) {
        AddInterval(form, at, 3, "Monate,", in);
        LabelledInput(form, {at.x, at.y + 2}, 6, "~W~oche", 2, &in->number);
      });
    case RecurrenceDialog::kWeekly:
      return WideDialog(form, size, "a~m~", items, in, [&](tui::Point at) { AddInterval(form, at, 3, "Wochen", in); });
    case RecurrenceDialog::kDateAndWeekday:
      return TallDialog(form, true, in, [&] {
        const int right = LabelledInput(form, {2, 2}, 5, "~W~enn", 2, &in->number);
        form.Text({right, 2, right + 1, 3}, ".");
        AddWeekdayList(form, {right + 6, 2, right + 20, 5}, {right + 2, 2, right + 6, 3}, "~a~uf", items, in);
        form.Text({right + 21, 2, right + 27, 3}, "fällt"_cp);
      });
    case RecurrenceDialog::kHoliday:
      return TallDialog(form, false, in, [&] {
        LabelledInput(form, {2, 2}, 11, "~T~age nach", 3, &in->number);
        form.List({22, 2, size.x - 3, 5}, {size.x - 3, 2, size.x - 2, 5}, &items.holidays, &in->holiday)
            .Label({22, 1, 34, 2}, "F~e~iertag:");
      });
    case RecurrenceDialog::kYearly: {
      const int x = MonthView::kSize.x + 4;
      form.Custom(std::make_unique<MonthView>(tui::Point{2, 2}, calendar))
          .Label({2, 1, 10, 2}, "~D~atum:")
          .Custom(std::make_unique<NavigationLine>(tui::Point{2, 2 + MonthView::kSize.y}, calendar,
                                                    calendar_colours::kButton));
      AddInterval(form, {x, 2}, 2, "Jahre", in);
      AddHandling(form, {x, 4}, true, in);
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
  const tui::Point size = SizeOf(dialog);
  tui::Form form(size, TitleOf(dialog));
  AddControls(dialog, form, size, *calendar, items, &inputs);
  form.EndOn(cm::kRecurrenceClear).Validate([&](std::uint16_t command) {
    if (command == cm::kRecurrenceClear) return true;
    inputs.date = calendar->CurrentDate();
    return ApplyRecurrenceInputs(dialog, inputs, *calendar, &edited);
  });
  switch (form.Run(program)) {
    case kCmOk:
      *rule = edited.Bytes();
      return true;
    case cm::kRecurrenceClear:
      rule->fill(0);
      return true;
    default:
      return false;
  }
}
