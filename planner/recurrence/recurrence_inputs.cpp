/*
 * Turns a stored recurrence rule into the texts and list positions a rule dialog shows, and turns
 * them back into a rule on OK. A constant table gives each dialog a fill and an apply function;
 * InputsOfRule calls the first, ApplyRecurrenceInputs the second, and both then handle the fields
 * common to the dialogs themselves. Numbers pass through ReadNumber, which reports a refusal on
 * the spot, so a false result travels up without a further message. Edits are made on a copy of
 * the rule, which replaces the caller's rule only when every check has passed.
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
// HolidayHandling of each HandlingItem.
constexpr int kHandlingOfItem[] = {kKeep, kWorkingDayBefore, kWorkingDayAfter, kSkip};

// A whole number typed into `text` within [low, high], not 0 unless `zero_allowed`; otherwise
// `message` is shown.
bool ReadNumber(const std::string& text, int low, int high, bool zero_allowed, std::string_view message, int* value) {
  // The range is tested on the long, before the cast to int, so a huge typed number is refused
  // instead of being cut to a valid one. On refusal `value` stays as it was.
  long number = 0;
  if (ParseDecimal(text, &number) && number >= low && number <= high && (zero_allowed || number != 0)) {
    *value = static_cast<int>(number);
    return true;
  }
  MessageBox(message, kMfError | kMfOkButton);
  return false;
}

// Searches kHandlingOfItem backwards: handling -1 gives item 1, handling 2 gives item 3. Where the
// dialog has no skip button, handling 2 finds no item and falls back to kItemKeep, so OK then
// stores 0.
std::uint32_t ItemOfHandling(int handling, bool with_skip) {
  for (std::uint32_t item = 0; item < std::size(kHandlingOfItem); ++item) {
    if (kHandlingOfItem[item] == handling && (with_skip || item != kItemSkip)) return item;
  }
  return kItemKeep;
}

// Anything outside the list becomes its first entry, including the -1 IdentifiedHoliday gives when
// nothing matches. With no entries the result is still 0, so ApplyHoliday checks the position
// again.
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
  // Later years are tried first, earlier ones only if none of them has the date. For 29 February,
  // 2097 leads forward to 2104; 2397 finds nothing up to the last year 2399 and goes back to 2396.
  for (const int step : {1, -1}) {
    for (int candidate = year, i = 0; i <= kYearsToSearch; candidate += step, ++i) {
      if (calendar.IsDateValid(day, month, candidate)) return calendar.DateToJulian(day, month, candidate);
    }
  }
  return calendar.CurrentDate();
}

std::string Text(int value) { return std::to_string(value); }

// ---- Each dialog's own fields ---------------------------------------------------------------------
// Fill: from a rule of one of the dialog's kinds. Apply: checked in the dialog's order, then written.

constexpr auto kIntervalMessage = "Abstand: ungültige Eingabe (1 - 999)"_cp;
constexpr auto kMonthsMessage = "Monate: Ungültige Eingabe (1 - 999)"_cp;

void FillDaily(const RecurrenceRule& rule, const HolidayCalendar&, RecurrenceInputs* inputs) {
  inputs->interval = Text(rule.Parameter1());
  inputs->variant = rule.Kind() == kDailyWorkingDays ? 1 : 0;
}

// Both kinds keep the interval in Parameter1, so the variant changes only the kind. Parameters 2
// and 3 may keep values of an earlier kind, which the rule ignores.
bool ApplyDaily(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  int interval = 0;
  if (!ReadNumber(in.interval, 1, 999, false, kIntervalMessage, &interval)) return false;
  rule->SetKind(in.variant == 1 ? kDailyWorkingDays : kDaily);
  rule->SetParameter1(interval);
  return true;
}

void FillMonthlyDate(const RecurrenceRule& rule, const HolidayCalendar&, RecurrenceInputs* inputs) {
  inputs->interval = Text(rule.Parameter1());
  inputs->number = Text(rule.Parameter2());
  inputs->variant = rule.Kind() == kMonthlyWorkingDay ? 1 : 0;
}

bool ApplyMonthlyDate(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  int interval = 0;
  int day = 0;
  // The || stops at the first refusal, so one message appears at a time, and nothing is written
  // until both numbers are valid. A negative day counts from the end of the month; 0 would name no
  // day and is refused.
  if (!ReadNumber(in.interval, 1, 999, false, kMonthsMessage, &interval) ||
      !ReadNumber(in.number, -36, 36, false, "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"_cp, &day)) {
    return false;
  }
  rule->SetKind(in.variant == 1 ? kMonthlyWorkingDay : kMonthlyDate);
  rule->SetParameter1(interval);
  rule->SetParameter2(day);
  return true;
}

// "Monatlich - Wochentag" and "Monatlich - Woche": every N months, the weekday in its place.
void FillMonthlyPlace(const RecurrenceRule& rule, const HolidayCalendar&, RecurrenceInputs* inputs) {
  inputs->interval = Text(rule.Parameter1());
  inputs->number = Text(rule.Parameter2());
  inputs->weekday = ListEntry(rule.Parameter3(), kWeekdays);
}

// The months, the place within ±`limit` (the ordinal or the week) and the weekday of `kind`.
bool ApplyMonthlyPlace(const RecurrenceInputs& in, int limit, std::string_view message, int kind,
                       RecurrenceRule* rule) {
  // The kind is passed in because two dialogs share these fields and differ only in limit, message
  // and kind. With limit 5, the places -5 to -1 and 1 to 5 are accepted.
  int interval = 0;
  int place = 0;
  if (!ReadNumber(in.interval, 1, 999, false, kMonthsMessage, &interval) ||
      !ReadNumber(in.number, -limit, limit, false, message, &place)) {
    return false;
  }
  rule->SetKind(kind);
  rule->SetParameter1(interval);
  rule->SetParameter2(place);
  rule->SetParameter3(in.weekday);
  return true;
}

bool ApplyMonthlyWeekday(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  // A weekday can occur five times in a month, hence the limit 5, against 4 for the weeks below.
  return ApplyMonthlyPlace(in, 5, "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)"_cp, kMonthlyWeekday, rule);
}

bool ApplyMonthlyWeek(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  return ApplyMonthlyPlace(in, 4, "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)"_cp, kMonthlyWeek, rule);
}

// The yearly rule holds day and month without a year, so YearlyDate has to supply one for the
// month view. The interval is in Parameter3 here, not in Parameter1 as for the daily, weekly and
// monthly kinds.
void FillYearly(const RecurrenceRule& rule, const HolidayCalendar& calendar, RecurrenceInputs* inputs) {
  inputs->interval = Text(rule.Parameter3());
  inputs->date = YearlyDate(rule.Parameter1(), rule.Parameter2(), calendar);
}

bool ApplyYearly(const RecurrenceInputs& in, const HolidayCalendar& calendar, RecurrenceRule* rule) {
  int interval = 0;
  if (!ReadNumber(in.interval, 1, 99, false, "Anzahl Jahre: ungültige Eingabe (1 - 99)!"_cp, &interval)) return false;
  int day = 0;
  int month = 0;
  int year = 0;
  // The year of the picked date is dropped: 5 March 1992 with interval 2 is stored as 5, 3, 2.
  calendar.JulianToDate(in.date, &day, &month, &year);
  rule->SetKind(kYearly);
  rule->SetParameter1(day);
  rule->SetParameter2(month);
  rule->SetParameter3(interval);
  return true;
}

// The weekday is in Parameter2 here, while the monthly kinds with a weekday keep it in Parameter3;
// fill and apply must agree on this.
void FillWeekly(const RecurrenceRule& rule, const HolidayCalendar&, RecurrenceInputs* inputs) {
  inputs->interval = Text(rule.Parameter1());
  inputs->weekday = ListEntry(rule.Parameter2(), kWeekdays);
}

bool ApplyWeekly(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  int interval = 0;
  if (!ReadNumber(in.interval, 1, 999, false, kIntervalMessage, &interval)) return false;
  rule->SetKind(kWeekly);
  rule->SetParameter1(interval);
  rule->SetParameter2(in.weekday);
  return true;
}

// This kind has no interval: the day of the month takes Parameter1, and the interval text stays
// empty and is not checked on OK.
void FillDateAndWeekday(const RecurrenceRule& rule, const HolidayCalendar&, RecurrenceInputs* inputs) {
  inputs->number = Text(rule.Parameter1());
  inputs->weekday = ListEntry(rule.Parameter2(), kWeekdays);
}

bool ApplyDateAndWeekday(const RecurrenceInputs& in, const HolidayCalendar&, RecurrenceRule* rule) {
  int day = 0;
  if (!ReadNumber(in.number, 1, 31, false, "Datum: ungültige Eingabe (1 - 31)"_cp, &day)) return false;
  rule->SetKind(kDateAndWeekday);
  rule->SetParameter1(day);
  rule->SetParameter2(in.weekday);
  return true;
}

void FillHoliday(const RecurrenceRule& rule, const HolidayCalendar& calendar, RecurrenceInputs* inputs) {
  // Only a rule set with a calendar of the same kind names one of its holidays.
  if (rule.CalendarKind() != calendar.Kind()) return;
  // The rule holds a copy of the holiday's rule, not its list position, so the position is looked
  // up again in the active calendar. After the early return above, the first entry and the
  // distance "0" from InputsOfRule remain.
  inputs->holiday = ListEntry(IdentifiedHoliday(calendar, rule), calendar.HolidayCount());
  inputs->number = Text(rule.HolidayDistance());
}

bool ApplyHoliday(const RecurrenceInputs& in, const HolidayCalendar& calendar, RecurrenceRule* rule) {
  int distance = 0;
  // Zero is allowed here, unlike in the other dialogs' own fields: distance 0 is the holiday
  // itself.
  if (!ReadNumber(in.number, -99, 99, true, "Abstand: ungültige Eingabe (-99 - +99)"_cp, &distance)) return false;
  // A calendar without holidays offers nothing to refer to.
  if (in.holiday < 0 || in.holiday >= calendar.HolidayCount()) {
    MessageBox("Kein Feiertag gewählt!"_cp, kMfError | kMfOkButton);
    return false;
  }
  rule->SetHolidayRelative(calendar.GetHolidayRule(in.holiday), distance);
  return true;
}

// DialogOfKind answers kDaily for kind 0 too, so without the first test a rule without recurrence
// would fill the "Täglich" dialog with its leftover parameters.
bool HasDialogsKind(RecurrenceDialog dialog, int kind) { return kind != kNoRecurrence && DialogOfKind(kind) == dialog; }

}  // namespace

using enum RecurrenceDialogShape;

// KindOfDialog uses the enum value as index, so the entries must stand in the order of
// RecurrenceDialog. A dialog for a single kind pads `kinds` with kNoRecurrence.
const std::array<RecurrenceDialogKind, kRecurrenceDialogCount> kRecurrenceDialogs = {{
    {"Täglich"_cp, "~T~äglich"_cp, 40, 13, kTall, true, {kDaily, kDailyWorkingDays}, FillDaily, ApplyDaily},
    {"Monatlich - Datum",
     "~M~onatlich-Datum",
     48,
     13,
     kTall,
     true,
     {kMonthlyDate, kMonthlyWorkingDay},
     FillMonthlyDate,
     ApplyMonthlyDate},
    {"Monatlich - Wochentag",
     "M~o~natlich-Wochentag",
     60,
     10,
     kWide,
     true,
     {kMonthlyWeekday, kNoRecurrence},
     FillMonthlyPlace,
     ApplyMonthlyWeekday},
    {"Monatlich - Woche",
     "Mo~n~atlich-Woche",
     60,
     10,
     kWide,
     true,
     {kMonthlyWeek, kNoRecurrence},
     FillMonthlyPlace,
     ApplyMonthlyWeek},
    // The month view's 22 columns and 37 beside them.
    {"Jährlich"_cp, "~J~ährlich"_cp, 59, 19, kCalendar, true, {kYearly, kNoRecurrence}, FillYearly, ApplyYearly},
    {"Wöchentlich"_cp, "~W~öchentlich"_cp, 59, 10, kWide, true, {kWeekly, kNoRecurrence}, FillWeekly, ApplyWeekly},
    {"Datum + Wochentag",
     "~D~atum+Wochentag",
     50,
     13,
     kTall,
     true,
     {kDateAndWeekday, kNoRecurrence},
     FillDateAndWeekday,
     ApplyDateAndWeekday},
    {"Feiertag", "~F~eiertag", 50, 13, kTall, false, {kHolidayRelative, kNoRecurrence}, FillHoliday, ApplyHoliday},
}};

RecurrenceDialog DialogOfKind(int kind) {
  for (int dialog = 0; dialog < kRecurrenceDialogCount; ++dialog) {
    for (const int edited : kRecurrenceDialogs[dialog].kinds) {
      // Kind 0 must not match the padding in `kinds`; otherwise it would give kMonthlyWeekday, the
      // first padded entry, instead of the fallback below.
      if (kind != kNoRecurrence && edited == kind) return static_cast<RecurrenceDialog>(dialog);
    }
  }
  return RecurrenceDialog::kDaily;
}

RecurrenceInputs InputsOfRule(RecurrenceDialog dialog, const RecurrenceRule& rule, const HolidayCalendar& calendar) {
  RecurrenceInputs inputs;
  // The defaults come before the fill function, which overwrites them only when the rule belongs
  // to this dialog.
  inputs.date = calendar.CurrentDate();
  if (dialog == RecurrenceDialog::kHoliday) inputs.number = std::to_string(0);  // the distance
  const RecurrenceDialogKind& kind = KindOfDialog(dialog);
  if (HasDialogsKind(dialog, rule.Kind())) kind.fill(rule, calendar, &inputs);
  inputs.handling = ItemOfHandling(rule.Handling(), kind.with_skip);
  // An empty rule has count 0 and so opens as unlimited, just like -1; the count text then stays
  // empty.
  if (rule.Count() <= 0) {
    inputs.unlimited = 1;
  } else {
    inputs.count = std::to_string(rule.Count());
  }
  return inputs;
}

bool ApplyRecurrenceInputs(RecurrenceDialog dialog, const RecurrenceInputs& inputs, const HolidayCalendar& calendar,
                           RecurrenceRule* rule) {
  // The count is checked after the dialog's own fields have been written, so a refusal there must
  // find the caller's rule still untouched.
  RecurrenceRule edited = *rule;
  if (!KindOfDialog(dialog).apply(inputs, calendar, &edited)) return false;
  int count = kUnlimitedCount;
  // With the box ticked the count text is not read at all, so an empty text is no error and
  // `count` stays -1.
  if ((inputs.unlimited & 1) == 0 &&
      !ReadNumber(inputs.count, 0, 999, true, "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"_cp, &count)) {
    return false;
  }
  // FillHoliday compares this letter with the active calendar before it looks for the holiday.
  edited.SetCalendarKind(calendar.Kind());
  edited.SetCount(count);
  // The button number is turned into the stored value: item 1 becomes -1, item 3 becomes 2. A
  // number beyond the table counts as kItemKeep.
  edited.SetHandling(kHandlingOfItem[inputs.handling < std::size(kHandlingOfItem) ? inputs.handling : kItemKeep]);
  *rule = edited;
  return true;
}
