/*
 * Translates between a recurrence rule and the texts, radio items and list entries of the rule
 * dialogs, in both directions. On opening, InputsOfRule starts from defaults and lets
 * FillOwnFields add the stored parameters when the rule's kind belongs to the dialog. On OK,
 * ApplyRecurrenceInputs works on a copy: ApplyOwnFields checks and writes the kind and its
 * parameters, the common fields follow, and the copy replaces the caller's rule only after the
 * last check. Typed numbers go through ReadNumber, which also shows the refusal.
 */
#include "planner/recurrence/recurrence_inputs.h"

#include <string_view>

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "planner/calendar/holiday_calendar.h"

using namespace text_literals;

namespace {

constexpr int kWeekdays = 7;
// A weekday can fall five times in a month, so ordinals run to 5 while weeks stop at 4;
// ApplyOwnFields picks the message that matches the limits it passes.
constexpr auto kOrdinalMessage = "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)"_cp;
constexpr auto kWeekMessage = "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)"_cp;
// HolidayHandling of each HandlingItem.
constexpr int kHandlingOfItem[] = {kKeep, kWorkingDayBefore, kWorkingDayAfter, kSkip};

// A whole number typed into `text` within [low, high], not 0 unless `zero_allowed`; otherwise
// `message` is shown.
bool ReadNumber(const std::string& text, int low, int high, bool zero_allowed, std::string_view message,
                int* value) {
  // Held as a long and compared with the limits before the cast, so narrowing to int cannot change
  // the number. `value` is written on success only.
  long number = 0;
  // The test for 0 matters where the range spans it: the day of the month (-36 to 36) refuses 0,
  // the holiday distance (-99 to 99) accepts it.
  if (ParseDecimal(text, &number) && number >= low && number <= high && (zero_allowed || number != 0)) {
    *value = static_cast<int>(number);
    return true;
  }
  MessageBox(message, kMfError | kMfOkButton);
  return false;
}

// Finds the radio item by its handling value: -1 gives item 1, 1 gives item 2. Without `with_skip`
// a stored 2 matches nothing and falls back to keep, as does a value outside the table.
std::uint32_t ItemOfHandling(int handling, bool with_skip) {
  for (std::uint32_t item = 0; item < std::size(kHandlingOfItem); ++item) {
    if (kHandlingOfItem[item] == handling && (with_skip || item != kItemSkip)) return item;
  }
  return kItemKeep;
}

// An index outside the list becomes its first entry. This also absorbs the -1 of a holiday that
// was not found; with no entries the result is still 0, which ApplyOwnFields refuses for holidays.
int ListEntry(int value, int entries) { return value >= 0 && value < entries ? value : 0; }

// The date "Jährlich" shows for day.month: in the year of CurrentDate, or else in the next year
// in which it exists (29 February: the next leap year; the one before at the end of the range);
// CurrentDate itself for a day.month of no year.
JulianDay YearlyDate(int day, int month, const HolidayCalendar& calendar) {
  constexpr int kYearsToSearch = 8;  // leap years can be eight years apart (2096, 2104)
  int current_day = 0;
  int current_month = 0;
  int year = 0;
  calendar.GetCurrentDate(&current_day, &current_month, &year);
  // The backward pass runs only when the forward one found no valid year. In 2097, 29 February
  // fails for 2097 to 2103 and stops at 2104, the eighth candidate; 31 February fails all 18 tries
  // and ends at the current date.
  for (const int step : {1, -1}) {
    for (int candidate = year, i = 0; i <= kYearsToSearch; candidate += step, ++i) {
      if (calendar.IsDateValid(day, month, candidate)) return calendar.DateToJulian(day, month, candidate);
    }
  }
  return calendar.CurrentDate();
}

// The dialog's own fields of `rule`, which has one of its kinds.
void FillOwnFields(RecurrenceDialog dialog, const RecurrenceRule& rule, const HolidayCalendar& calendar,
                   RecurrenceInputs* inputs) {
  const auto text = [](int value) { return std::to_string(value); };
  switch (dialog) {
    case RecurrenceDialog::kDaily:
      inputs->interval = text(rule.Parameter1());
      inputs->variant = rule.Kind() == kDailyWorkingDays ? 1 : 0;
      break;
    case RecurrenceDialog::kMonthlyDate:
      inputs->interval = text(rule.Parameter1());
      inputs->number = text(rule.Parameter2());
      inputs->variant = rule.Kind() == kMonthlyWorkingDay ? 1 : 0;
      break;
    case RecurrenceDialog::kMonthlyWeekday:
    case RecurrenceDialog::kMonthlyWeek:
      inputs->interval = text(rule.Parameter1());
      inputs->number = text(rule.Parameter2());
      inputs->weekday = ListEntry(rule.Parameter3(), kWeekdays);
      break;
    case RecurrenceDialog::kYearly:
      // The interval sits in parameter 3 because 1 and 2 hold day and month. No year is stored, so
      // YearlyDate has to choose one to show.
      inputs->interval = text(rule.Parameter3());
      inputs->date = YearlyDate(rule.Parameter1(), rule.Parameter2(), calendar);
      break;
    case RecurrenceDialog::kWeekly:
      inputs->interval = text(rule.Parameter1());
      inputs->weekday = ListEntry(rule.Parameter2(), kWeekdays);
      break;
    case RecurrenceDialog::kDateAndWeekday:
      inputs->number = text(rule.Parameter1());
      inputs->weekday = ListEntry(rule.Parameter2(), kWeekdays);
      break;
    case RecurrenceDialog::kHoliday:
      // Only a rule set with a calendar of the same kind names one of its holidays.
      if (rule.CalendarKind() != calendar.Kind()) break;
      // A holiday that the calendar does not list gives -1, so the list opens on its first entry
      // while the stored distance is still shown.
      inputs->holiday = ListEntry(IdentifiedHoliday(calendar, rule), calendar.HolidayCount());
      inputs->number = text(rule.HolidayDistance());
      break;
  }
}

// DialogOfKind maps kind 0 to the daily dialog, so without the first test an empty rule would open
// there with interval "0" instead of an empty field.
bool HasDialogsKind(RecurrenceDialog dialog, int kind) { return kind != kNoRecurrence && DialogOfKind(kind) == dialog; }

// The dialog's own checks and fields; false (and nothing written) at the first invalid input.
bool ApplyOwnFields(RecurrenceDialog dialog, const RecurrenceInputs& in, const HolidayCalendar& calendar,
                    RecurrenceRule* rule) {
  constexpr auto kIntervalMessage = "Abstand: ungültige Eingabe (1 - 999)"_cp;
  constexpr auto kMonthsMessage = "Monate: Ungültige Eingabe (1 - 999)"_cp;
  int interval = 0;
  int number = 0;
  switch (dialog) {
    case RecurrenceDialog::kDaily:
      if (!ReadNumber(in.interval, 1, 999, false, kIntervalMessage, &interval)) return false;
      rule->SetKind(in.variant == 1 ? kDailyWorkingDays : kDaily);
      rule->SetParameter1(interval);
      return true;
    case RecurrenceDialog::kMonthlyDate:
      // The || stops at the first refusal, so a wrong interval shows one message and the day is
      // not looked at.
      if (!ReadNumber(in.interval, 1, 999, false, kMonthsMessage, &interval) ||
          !ReadNumber(in.number, -36, 36, false, "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"_cp, &number)) {
        return false;
      }
      rule->SetKind(in.variant == 1 ? kMonthlyWorkingDay : kMonthlyDate);
      rule->SetParameter1(interval);
      rule->SetParameter2(number);
      return true;
    case RecurrenceDialog::kMonthlyWeekday:
    case RecurrenceDialog::kMonthlyWeek: {
      // Both dialogs fill the same three parameters; only the kind, the limits and the message
      // differ.
      const bool weekday = dialog == RecurrenceDialog::kMonthlyWeekday;
      if (!ReadNumber(in.interval, 1, 999, false, kMonthsMessage, &interval) ||
          !ReadNumber(in.number, weekday ? -5 : -4, weekday ? 5 : 4, false,
                      weekday ? kOrdinalMessage.view() : kWeekMessage.view(), &number)) {
        return false;
      }
      rule->SetKind(weekday ? kMonthlyWeekday : kMonthlyWeek);
      rule->SetParameter1(interval);
      rule->SetParameter2(number);
      rule->SetParameter3(in.weekday);
      return true;
    }
    case RecurrenceDialog::kYearly: {
      if (!ReadNumber(in.interval, 1, 99, false, "Anzahl Jahre: ungültige Eingabe (1 - 99)!"_cp, &interval)) {
        return false;
      }
      int day = 0;
      int month = 0;
      int year = 0;
      // Only day and month go into the rule; the year of the picked date is dropped.
      calendar.JulianToDate(in.date, &day, &month, &year);
      rule->SetKind(kYearly);
      rule->SetParameter1(day);
      rule->SetParameter2(month);
      rule->SetParameter3(interval);
      return true;
    }
    case RecurrenceDialog::kWeekly:
      if (!ReadNumber(in.interval, 1, 999, false, kIntervalMessage, &interval)) return false;
      rule->SetKind(kWeekly);
      rule->SetParameter1(interval);
      rule->SetParameter2(in.weekday);
      return true;
    case RecurrenceDialog::kDateAndWeekday:
      if (!ReadNumber(in.number, 1, 31, false, "Datum: ungültige Eingabe (1 - 31)"_cp, &number)) return false;
      rule->SetKind(kDateAndWeekday);
      rule->SetParameter1(number);
      rule->SetParameter2(in.weekday);
      return true;
    case RecurrenceDialog::kHoliday:
      if (!ReadNumber(in.number, -99, 99, true, "Abstand: ungültige Eingabe (-99 - +99)"_cp, &number)) return false;
      // A calendar without holidays offers nothing to refer to.
      if (in.holiday < 0 || in.holiday >= calendar.HolidayCount()) {
        MessageBox("Kein Feiertag gewählt!"_cp, kMfError | kMfOkButton);
        return false;
      }
      // Sets the kind as well, and copies the holiday's identifying fields rather than its list
      // index, so the rule can be matched again by IdentifiedHoliday.
      rule->SetHolidayRelative(calendar.GetHolidayRule(in.holiday), number);
      return true;
  }
  return false;
}

}  // namespace

// Kinds 1 and 2 take the default branch together with 0 and unknown numbers, so a caller that must
// tell "no recurrence" from daily has to test for kind 0 itself.
RecurrenceDialog DialogOfKind(int kind) {
  switch (kind) {
    case kMonthlyDate:
    case kMonthlyWorkingDay:
      return RecurrenceDialog::kMonthlyDate;
    case kMonthlyWeekday:
      return RecurrenceDialog::kMonthlyWeekday;
    case kMonthlyWeek:
      return RecurrenceDialog::kMonthlyWeek;
    case kYearly:
      return RecurrenceDialog::kYearly;
    case kWeekly:
      return RecurrenceDialog::kWeekly;
    case kDateAndWeekday:
      return RecurrenceDialog::kDateAndWeekday;
    case kHolidayRelative:
      return RecurrenceDialog::kHoliday;
    default:
      return RecurrenceDialog::kDaily;
  }
}

RecurrenceInputs InputsOfRule(RecurrenceDialog dialog, const RecurrenceRule& rule, const HolidayCalendar& calendar) {
  RecurrenceInputs inputs;
  inputs.date = calendar.CurrentDate();
  // Stands before FillOwnFields, which replaces it only for a kind-10 rule of the same calendar
  // kind; otherwise the field opens on 0, the holiday itself.
  if (dialog == RecurrenceDialog::kHoliday) inputs.number = std::to_string(0);  // the distance
  if (HasDialogsKind(dialog, rule.Kind())) FillOwnFields(dialog, rule, calendar, &inputs);
  inputs.handling = ItemOfHandling(rule.Handling(), dialog != RecurrenceDialog::kHoliday);
  // The empty rule has count 0, so it opens as unlimited, like -1, with the count text left empty.
  if (rule.Count() <= 0) {
    inputs.unlimited = 1;
  } else {
    inputs.count = std::to_string(rule.Count());
  }
  return inputs;
}

bool ApplyRecurrenceInputs(RecurrenceDialog dialog, const RecurrenceInputs& inputs, const HolidayCalendar& calendar,
                           RecurrenceRule* rule) {
  // The count is checked after the dialog's own fields are written, so a refusal there would leave
  // a half-changed rule if the caller's object were edited directly.
  RecurrenceRule edited = *rule;
  if (!ApplyOwnFields(dialog, inputs, calendar, &edited)) return false;
  int count = kUnlimitedCount;
  // With the box ticked the count text is not read at all, and `count` keeps -1.
  if ((inputs.unlimited & 1) == 0 &&
      !ReadNumber(inputs.count, 0, 999, true, "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"_cp, &count)) {
    return false;
  }
  // FillOwnFields compares this letter with the active calendar before it looks for the rule's
  // holiday.
  edited.SetCalendarKind(calendar.Kind());
  edited.SetCount(count);
  // The item is unsigned, so the upper bound is the only one needed before indexing; a number past
  // the table means keep.
  edited.SetHandling(kHandlingOfItem[inputs.handling < std::size(kHandlingOfItem) ? inputs.handling : kItemKeep]);
  *rule = edited;
  return true;
}
