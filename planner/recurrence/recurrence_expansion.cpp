#include "planner/recurrence/recurrence_expansion.h"

#include <algorithm>
#include <cstdlib>

#include "planner/calendar/holiday_calendar.h"

namespace {

constexpr int kDaysPerWeek = 7;  // the weekday-name count of every calendar file

struct Date {
  int day = 0;
  int month = 0;
  int year = 0;
};

bool IsWeekday(int value) { return value >= 0 && value < kDaysPerWeek; }

// False for parameters that would make the search endless or name no date (see the header).
bool HasUsableParameters(const RecurrenceRule& rule) {
  const int p1 = rule.Parameter1();
  const int p2 = rule.Parameter2();
  const int p3 = rule.Parameter3();
  switch (rule.Kind()) {
    case kDaily:
    case kDailyWorkingDays: return p1 >= 1;
    case kMonthlyDate:
    case kMonthlyWorkingDay: return p1 >= 1 && p2 != 0;
    case kMonthlyWeek:
    case kMonthlyWeekday: return p1 >= 1 && p2 != 0 && IsWeekday(p3);
    case kYearly: return p1 >= 1 && p2 >= 1 && p2 <= 12 && p3 >= 1;  // a day above the month's is lowered
    case kWeekly: return p1 >= 1 && IsWeekday(p2);
    case kDateAndWeekday: return p1 >= 1 && p1 <= 31 && IsWeekday(p2);
    case kHolidayRelative: return true;
    default: return false;
  }
}

// One expansion of NextOccurrence, before its final checks and the skipping.
class Expansion {
 public:
  Expansion(const RecurrenceRule& rule, const CalendarSystem& calendar) : rule_(rule), calendar_(calendar) {}

  // The occurrence after `from` by the rule's kind (0 = none); `retried` is set for the one
  // repetition from a later start.
  JulianDay From(JulianDay from, bool retried) const {
    if (!calendar_.IsJulianDayValid(from)) return 0;
    Date date;
    calendar_.JulianToDate(from, &date.day, &date.month, &date.year);
    switch (rule_.Kind()) {
      case kDaily: return Daily(from);
      case kDailyWorkingDays: return DailyWorkingDays(from);
      case kMonthlyDate: return MonthlyDate(from, date, retried);
      case kMonthlyWorkingDay: return MonthlyWorkingDay(date);
      case kMonthlyWeek: return MonthlyWeek(from, date, retried);
      case kMonthlyWeekday: return MonthlyWeekday(from, date, retried);
      case kYearly: return Yearly(from, date, retried);
      case kWeekly: return Weekly(from);
      case kDateAndWeekday: return DateAndWeekday(from, date, retried);
      case kHolidayRelative: return HolidayRelative(from, date);
      default: return 0;
    }
  }

 private:
  int Interval() const { return rule_.Parameter1(); }

  // The move of an occurrence; skipping (handling 2) happens afterwards instead.
  JulianDay Move(JulianDay date) const {
    return rule_.Handling() == kSkip ? date : MoveToWorkingDay(date, rule_.Handling(), calendar_);
  }

  bool IsWorkingDay(JulianDay date) const { return !calendar_.IsNonWorkingJulianDay(date); }

  // `months` times NextMonth; false when a step fails.
  bool Advance(int months, Date* date) const {
    for (int i = 0; i < months; ++i) {
      if (!calendar_.NextMonth(&date->month, &date->year)) return false;
    }
    return true;
  }

  // The Julian day of the date with its day clamped into its month.
  JulianDay ClampedJulian(Date date) const {
    date.day = std::clamp(date.day, 1, calendar_.DaysInMonth(date.month, date.year));
    return calendar_.DateToJulian(date.day, date.month, date.year);
  }

  // The repetition from `from`'s date one month later (its day clamped into that month).
  JulianDay RetryNextMonth(Date date) const {
    calendar_.NextMonth(&date.month, &date.year);
    return From(ClampedJulian(date), true);
  }

  // Kind 1: every N days.
  JulianDay Daily(JulianDay from) const {
    for (JulianDay step = 1;; ++step) {
      const JulianDay raw = from + step * Interval();
      if (raw > calendar_.LastJulianDay()) return 0;
      const JulianDay moved = Move(raw);
      if (moved > from) return moved;
    }
  }

  // Kind 2: every N working days.
  JulianDay DailyWorkingDays(JulianDay from) const {
    JulianDay date = from;
    for (int counted = 0; counted < Interval();) {
      if (++date > calendar_.LastJulianDay()) return 0;
      if (IsWorkingDay(date)) ++counted;
    }
    return Move(date);
  }

  // Day `back`-th from the end of the month: the last day for 1, never before the 1st.
  int DayFromEnd(const Date& month, int back) const {
    return std::max(1, calendar_.DaysInMonth(month.month, month.year) - (back - 1));
  }

  // Kind 3: day D of every N-th month, D < 0 counting from the end.
  JulianDay MonthlyDate(JulianDay from, const Date& date, bool retried) const {
    const int wanted = rule_.Parameter2();
    Date found = date;
    if (wanted > 0) {
      if (!Advance(Interval(), &found)) return 0;
      found.day = std::min(wanted, calendar_.DaysInMonth(found.month, found.year));
    } else {
      const int back = -wanted;
      const int months = DayFromEnd(date, back) > date.day ? Interval() - 1 : Interval();
      if (!Advance(months, &found)) return 0;
      found.day = DayFromEnd(found, back);
    }
    const JulianDay moved = Move(calendar_.DateToJulian(found.day, found.month, found.year));
    if (moved > from || retried) return moved;
    Date next_month = date;
    calendar_.NextMonth(&next_month.month, &next_month.year);
    // Counted from the end, the next month's own day is found only from its start: from the
    // same day of that month it would be taken for passed when `from` was late in its month.
    if (wanted < 0) next_month.day = 1;
    return From(ClampedJulian(next_month), true);
  }

  // Kind 4: the D-th working day of every N-th month, D < 0 counting from the end. No move, no
  // retry; a failed month step is ignored.
  JulianDay MonthlyWorkingDay(const Date& date) const {
    Date month = date;
    Advance(Interval(), &month);
    const JulianDay first = calendar_.DateToJulian(1, month.month, month.year);
    const JulianDay last = first + calendar_.DaysInMonth(month.month, month.year) - 1;
    const int wanted = rule_.Parameter2();
    const int step = wanted > 0 ? 1 : -1;
    JulianDay day = (wanted > 0 ? first : last) - step;
    for (int counted = 0; counted < std::abs(wanted);) {
      day += step;
      if (IsWorkingDay(day)) ++counted;
    }
    if (day >= first && day <= last) return day;
    // Fewer working days than wanted: the month's last (first) working day.
    day = wanted > 0 ? last : first;
    while (calendar_.IsJulianDayValid(day - step) && !IsWorkingDay(day)) day -= step;
    return day;
  }

  int WeekdayOf(int day, const Date& month) const { return calendar_.DayOfWeek(day, month.month, month.year); }

  // Kind 5: weekday wd of week W (weeks start on Monday) of every N-th month.
  JulianDay MonthlyWeek(JulianDay from, const Date& date, bool retried) const {
    Date month = date;
    if (!Advance(Interval(), &month)) return 0;
    const int days = calendar_.DaysInMonth(month.month, month.year);
    const int week = rule_.Parameter2();
    int monday = 0;
    if (week > 0) {
      monday = 1;
      while (WeekdayOf(monday, month) != 0) ++monday;
      for (int i = 1; i < week; ++i) {
        if (monday + kDaysPerWeek <= days) monday += kDaysPerWeek;
      }
    } else {
      monday = days;
      while (WeekdayOf(monday, month) != 0) --monday;
      if (monday + kDaysPerWeek - 1 != days) monday -= kDaysPerWeek;
      monday -= (-week - 1) * kDaysPerWeek;
      while (monday < 1) monday += kDaysPerWeek;
    }
    month.day = monday + rule_.Parameter3();
    // The weekday of a week that runs past the month's end: the same weekday a week earlier.
    if (month.day > days) month.day -= kDaysPerWeek;
    const JulianDay moved = Move(calendar_.DateToJulian(month.day, month.month, month.year));
    if (moved > from || retried) return moved;
    return RetryNextMonth(date);
  }

  // Kind 6: the W-th weekday wd of every N-th month, W < 0 counting from the end.
  JulianDay MonthlyWeekday(JulianDay from, const Date& date, bool retried) const {
    Date month = date;
    if (!Advance(Interval(), &month)) return 0;
    const int days = calendar_.DaysInMonth(month.month, month.year);
    const int weekday = rule_.Parameter3();
    const int ordinal = rule_.Parameter2();
    int day = 0;
    if (ordinal > 0) {
      day = 1 + (weekday - WeekdayOf(1, month) + kDaysPerWeek) % kDaysPerWeek;
      for (int i = 1; i < ordinal; ++i) {
        if (day + kDaysPerWeek <= days) day += kDaysPerWeek;
      }
    } else {
      day = days - (WeekdayOf(days, month) - weekday + kDaysPerWeek) % kDaysPerWeek;
      for (int i = 1; i < -ordinal; ++i) {
        if (day - kDaysPerWeek >= 1) day -= kDaysPerWeek;
      }
    }
    const JulianDay moved = Move(calendar_.DateToJulian(day, month.month, month.year));
    if (moved > from || retried) return moved;
    return RetryNextMonth(date);
  }

  // Kind 7: day D of month M every N-th year.
  JulianDay Yearly(JulianDay from, const Date& date, bool retried) const {
    const int wanted_day = rule_.Parameter1();
    const int wanted_month = rule_.Parameter2();
    Date found{wanted_day, wanted_month, date.year};
    const bool this_year = date.month < wanted_month || (date.month == wanted_month && date.day < wanted_day);
    if (!this_year && !calendar_.AddYears(1, &found.year)) return 0;
    found.day = std::min(found.day, calendar_.DaysInMonth(found.month, found.year));
    if (!calendar_.AddYears(rule_.Parameter3() - 1, &found.year)) return 0;
    // 29 February carried into a common year is 28 February there, not 1 March.
    const JulianDay moved = Move(ClampedJulian(found));
    if (moved > from || retried) return moved;
    Date next_year = date;
    if (!calendar_.AddYears(1, &next_year.year)) return 0;
    return From(ClampedJulian(next_year), true);
  }

  // Kind 8: weekday wd every N weeks, counted from the first such weekday from `from` on.
  JulianDay Weekly(JulianDay from) const {
    JulianDay day = from;
    while (day % kDaysPerWeek != rule_.Parameter2()) ++day;
    return Move(day + kDaysPerWeek * Interval());
  }

  // Kind 9: whenever day D of a month falls on weekday wd.
  JulianDay DateAndWeekday(JulianDay from, const Date& date, bool retried) const {
    const int wanted_day = rule_.Parameter1();
    const int weekday = rule_.Parameter2();
    Date month = date;
    do {
      if (!calendar_.NextMonth(&month.month, &month.year)) return 0;
    } while (!calendar_.IsDayValid(wanted_day, month.month, month.year) || WeekdayOf(wanted_day, month) != weekday);
    const JulianDay moved = Move(calendar_.DateToJulian(wanted_day, month.month, month.year));
    if (moved > from || retried) return moved;
    if (!calendar_.NextMonth(&month.month, &month.year)) return 0;
    month.day = wanted_day;
    return From(ClampedJulian(month), true);
  }

  // Kind 10: a fixed distance from a holiday, in the first year where that is after `from`.
  JulianDay HolidayRelative(JulianDay from, const Date& date) const {
    HolidayRule holiday = rule_.CopiedHolidayRule();
    holiday.from_year = 0;
    holiday.to_year = 0;
    int year = date.year;
    for (;;) {
      const int day_of_year = calendar_.HolidayDayOfYear(holiday, year);
      if (day_of_year != 0) {
        const JulianDay moved = Move(calendar_.DateToJulian(1, 1, year) + day_of_year - 1 + rule_.HolidayDistance());
        if (moved > from) return moved;
      }
      if (!calendar_.AddYears(1, &year)) return 0;
    }
  }

  const RecurrenceRule& rule_;
  const CalendarSystem& calendar_;
};

// One occurrence after `from` with the final checks, before skipping.
JulianDay CheckedOccurrence(JulianDay from, const RecurrenceRule& rule, const CalendarSystem& calendar) {
  const JulianDay date = Expansion(rule, calendar).From(from, false);
  return date > from && calendar.IsJulianDayValid(date) ? date : 0;
}

}  // namespace

JulianDay NextOccurrence(JulianDay from, const RecurrenceRule& rule, const CalendarSystem& calendar) {
  if (!HasUsableParameters(rule)) return 0;
  JulianDay date = CheckedOccurrence(from, rule, calendar);
  while (date != 0 && rule.Handling() == kSkip && calendar.IsNonWorkingJulianDay(date)) {
    date = CheckedOccurrence(date, rule, calendar);
  }
  return date;
}

namespace {

// True when the series of `rule` moves its dates and the unmoved one can be found again.
bool ContinuesUnmoved(const RecurrenceRule& rule) {
  const int handling = rule.Handling();
  if (handling != kWorkingDayBefore && handling != kWorkingDayAfter) return false;
  const int kind = rule.Kind();
  return kind != kDaily && kind != kDailyWorkingDays && kind != kMonthlyWorkingDay;
}

// `rule` with its dates kept where they fall.
RecurrenceRule Unmoving(RecurrenceRule rule) {
  rule.SetHandling(kKeep);
  return rule;
}

// True when `date` is a date of `rule` itself (kept where it falls, any interval): the rule's
// first date from just before the period `date` lies in is `date`.
bool IsDateOfRule(JulianDay date, const RecurrenceRule& rule, const CalendarSystem& calendar) {
  RecurrenceRule single = Unmoving(rule);
  JulianDay from = date - 1;
  switch (rule.Kind()) {
    case kMonthlyDate:
    case kMonthlyWeek:
    case kMonthlyWeekday:
    case kDateAndWeekday: {
      // From the last day of the month before, one month on (kind 9 has no interval).
      if (rule.Kind() != kDateAndWeekday) single.SetParameter1(1);
      int day = 0;
      int month = 0;
      int year = 0;
      calendar.JulianToDate(date, &day, &month, &year);
      from = date - day;
      break;
    }
    case kYearly: single.SetParameter3(1); break;
    case kWeekly:
      single.SetParameter1(1);
      from = date - 8;
      break;
    default: break;
  }
  return calendar.IsJulianDayValid(from) && NextOccurrence(from, single, calendar) == date;
}

}  // namespace

SeriesDate SeriesDateOf(JulianDay stored, const RecurrenceRule& rule, const CalendarSystem& calendar) {
  if (!ContinuesUnmoved(rule)) return {stored, stored};
  // The move went in steps of the handling over non-working days; walk them back.
  const int back = -rule.Handling();
  for (JulianDay candidate = stored; calendar.IsJulianDayValid(candidate); candidate += back) {
    if (candidate != stored && !calendar.IsNonWorkingJulianDay(candidate)) break;
    if (IsDateOfRule(candidate, rule, calendar)) return {candidate, stored};
  }
  return {stored, stored};
}

SeriesDate NextInSeries(const SeriesDate& previous, const RecurrenceRule& rule, const CalendarSystem& calendar) {
  if (!ContinuesUnmoved(rule) || !HasUsableParameters(rule)) {
    const JulianDay next = NextOccurrence(previous.date, rule, calendar);
    return {next, next};
  }
  const RecurrenceRule unmoving = Unmoving(rule);
  SeriesDate next{previous.unmoved, 0};
  do {
    next.unmoved = NextOccurrence(next.unmoved, unmoving, calendar);
    if (next.unmoved == 0) return {};
    next.date = MoveToWorkingDay(next.unmoved, rule.Handling(), calendar);
  } while (next.date <= previous.date);
  return next;
}

JulianDay MoveToWorkingDay(JulianDay date, int handling, const CalendarSystem& calendar) {
  if (handling == kKeep) return date;
  while (calendar.IsJulianDayValid(date + handling) && calendar.IsNonWorkingJulianDay(date)) date += handling;
  return date;
}

std::vector<std::string> RecurrencePreviewLines(JulianDay date, const RecurrenceRule& rule,
                                                const HolidayCalendar& calendar) {
  std::vector<std::string> lines;
  SeriesDate series = SeriesDateOf(date, rule, calendar);
  for (int i = 0; i < kPreviewLines; ++i) {
    series = NextInSeries(series, rule, calendar);
    date = series.date;
    if (date == 0) {
      lines.push_back("Fehler!");
      continue;
    }
    std::string line = calendar.DateText(date);
    const std::string weekday = calendar.WeekdayNameOf(date);
    if (!weekday.empty()) line += " (" + weekday + ")";
    int day = 0;
    int month = 0;
    int year = 0;
    calendar.JulianToDate(date, &day, &month, &year);
    const int holiday = calendar.GetDayHolidays(calendar.DayOfYear(day, month, year), year)[0];
    if (holiday >= 0) line += " (" + calendar.HolidayName(holiday) + ")";
    lines.push_back(line);
  }
  return lines;
}
