/*
 * Builds the description from three pieces in a fixed order: what recurs, how non-working days are
 * handled, and how often. The wording follows the rule's kind, since the same parameter means
 * different things from kind to kind. Names and dates come from the calendar when there is one;
 * otherwise numbers take their place, so a missing calendar still gives a text.
 */
#include "planner/recurrence/recurrence_description.h"

#include <cstdio>
#include <cstdlib>

#include "common/text_literal.h"
#include "planner/calendar/holiday_calendar.h"

using namespace text_literals;

namespace {

constexpr std::size_t kMaxDescription = 255;

// Number keeps the sign; Absolute drops it where a word such as "vor" or "letzten" expresses it
// instead.
std::string Number(int value) { return std::to_string(value); }
std::string Absolute(int value) { return std::to_string(std::abs(value)); }

// The weekday's name cut to `length` characters and `suffix`; without a name "Tag" and
// `fallback_number`.
std::string WeekdayText(const HolidayCalendar* calendar, int weekday, std::size_t length, std::string_view suffix,
                        int fallback_number) {
  // A missing calendar and an unnamed weekday both end in the fallback, which gets neither the cut
  // nor the suffix. "Montag" with length 2 and suffix "." becomes "Mo.".
  const std::string name = calendar != nullptr ? calendar->WeekdayName(weekday) : std::string();
  if (name.empty()) return "Tag" + Number(fallback_number);
  return name.substr(0, length) + std::string(suffix);
}

// "25.12." for day `day_of_year` of a common year: the year of the calendar's current date, or
// the next one while that is a leap year (the one before at the end of the range).
std::string CommonYearDateText(const HolidayCalendar& calendar, int day_of_year) {
  int day = 0;
  int month = 0;
  int year = 0;
  calendar.GetCurrentDate(&day, &month, &year);
  while (calendar.IsLeapYear(year)) year = calendar.IsYearValid(year + 1) ? year + 1 : year - 1;
  // The year must be a common one by now: day 359 is 25.12. there, but 24.12. in a leap year.
  calendar.DateOfDayOfYear(day_of_year, &day, &month, year);
  char text[32];
  std::snprintf(text, sizeof text, "%2d.%2d.", day, month);
  return text;
}

// "3 Tage vor " / "1 Tage nach "; empty for 0.
std::string DistanceText(int distance) {
  if (distance == 0) return {};
  return Absolute(distance) + " Tage " + (distance < 0 ? "vor " : "nach ");
}

// The copied holiday rule of a kind-10 rule whose holiday the calendar does not know (any more).
std::string CopiedHolidayText(const HolidayRule& holiday, const HolidayCalendar* calendar) {
  // The meaning of `value` depends on the kind: a distance in days for 'A' and 'O', a day of the
  // year for 'D' and 'W'. An 'O' rule with value -2 gives " (2 Tage vor Ostersonntag)".
  switch (holiday.kind) {
    case 'A':
    case 'O': {
      const std::string name = holiday.kind == 'A' ? "1. Advent" : "Ostersonntag";
      if (holiday.value == 0) return name;
      return " (" + DistanceText(holiday.value) + name + ")";
    }
    case 'D':
      return calendar != nullptr ? CommonYearDateText(*calendar, holiday.value) : Number(holiday.value) + ". Tag";
    case 'S': return "Schalttag";
    case 'W':
      return "dem ersten " + WeekdayText(calendar, holiday.weekday, std::string::npos, "", holiday.weekday) +
             " ab dem " +
             (calendar != nullptr ? CommonYearDateText(*calendar, holiday.value)
                                  : Number(holiday.value) + ". Tag d. J.");
    default: return {};
  }
}

std::string HolidayRelativeText(const RecurrenceRule& rule, const HolidayCalendar* calendar) {
  std::string text = DistanceText(rule.HolidayDistance());
  // -1 stands for no holiday found, and 0 is a valid index. The calendar's own name is preferred;
  // the copied rule is described only without one.
  const int holiday = calendar != nullptr ? IdentifiedHoliday(*calendar, rule) : -1;
  if (holiday >= 0) return text + calendar->HolidayName(holiday);
  return text + CopiedHolidayText(rule.CopiedHolidayRule(), calendar);
}

std::string KindText(const RecurrenceRule& rule, const HolidayCalendar* calendar) {
  const std::string n = Absolute(rule.Parameter1());
  const std::string p2 = Absolute(rule.Parameter2());
  // A negative Parameter2 counts from the end of the month. Its sign appears only as this word,
  // because p2 holds the absolute value.
  const std::string last = rule.Parameter2() < 0 ? "letzten " : "";
  switch (rule.Kind()) {
    case kDaily: return "Jeden " + n + ". Tag";
    case kDailyWorkingDays: return "Jeden " + n + ". Werktag";
    case kMonthlyDate: return "Jeden " + n + ". Mon. am " + p2 + "." + last;
    case kMonthlyWorkingDay: return "Jeden " + n + ". Mon. am " + p2 + "." + last + "Werktag";
    // Parameter3 counts weekdays from 0, so the fallback adds 1. Parameters 2, 1 and 0 give "Jeden
    // 2. Mon. i. d. 1. Woche Mo." when weekday 0 is named "Montag".
    case kMonthlyWeek:
      return "Jeden " + n + ". Mon. i. d. " + p2 + ". " + last + "Woche " +
             WeekdayText(calendar, rule.Parameter3(), 2, ".", rule.Parameter3() + 1);
    case kMonthlyWeekday:
      return "Jeden " + n + ". Mon. am " + p2 + ". " + last +
             WeekdayText(calendar, rule.Parameter3(), 2, ".", rule.Parameter3() + 1);
    // Here the interval is Parameter3, while Parameter1 is the day and Parameter2 the month: 24,
    // 12, 1 gives "Jedes 1. Jahr am 24. 12.".
    case kYearly: return "Jedes " + Number(rule.Parameter3()) + ". Jahr am " + n + ". " + p2 + ".";
    // Ten characters are just enough for "Donnerstag", so German weekday names stay whole.
    case kWeekly:
      return "Alle " + n + " Wochen " + WeekdayText(calendar, rule.Parameter2(), 10, ".", std::abs(rule.Parameter2()));
    case kDateAndWeekday:
      return "Wenn " + WeekdayText(calendar, rule.Parameter2(), 10, "", std::abs(rule.Parameter2())) + " auf den " + n +
             ". fällt"_cp.str();
    case kHolidayRelative: return HolidayRelativeText(rule, calendar);
    default: return {};
  }
}

// Each text brings its own leading blank, so an unknown handling adds nothing to the line.
std::string HandlingText(int handling) {
  switch (handling) {
    case kKeep: return " (exakt)";
    case kWorkingDayBefore: return " (Wt. vorher)";
    case kWorkingDayAfter: return " (Wt. danach)";
    case kSkip: return " (Ft. überspringen)"_cp;
    default: return {};
  }
}

std::string CountText(int count) {
  if (count == kUnlimitedCount) return " ∞"_cp;
  return Number(count) + " Mal";
}

}  // namespace

std::string RecurrenceDescription(const RecurrenceRule& rule, const HolidayCalendar* calendar) {
  if (rule.Kind() == kNoRecurrence) return "Keine Wiedervorlage";
  if (rule.Kind() > kHolidayRelative) return {};  // no kind of rule: nothing to describe
  std::string text = KindText(rule, calendar) + HandlingText(rule.Handling()) + "  " + CountText(rule.Count());
  // The count stands last, so an overlong holiday name costs the end of the line first. Code page
  // 437 has one byte per character, so the cut cannot split one.
  if (text.size() > kMaxDescription) text.resize(kMaxDescription);
  return text;
}
