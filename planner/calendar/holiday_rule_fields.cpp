/*
 * Translates a holiday's rule into the texts and choices a dialog edits, and typed input back into
 * a rule. RuleFieldsOf fills the fields; StoreRuleFields parses them into a local copy and calls
 * SetHolidayRule once, after the checks have passed. Dates are stored as day-of-year numbers but
 * shown as day and month, so both directions have to use the calendar's RuleYear(). ParseRuleDate
 * borrows the calendar's current date while it parses and puts it back.
 */
#include "planner/calendar/holiday_rule_fields.h"

#include <cstdlib>

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"

using namespace text_literals;

namespace {

// Indexed by HolidayRuleItem, so the order has to match that enum; reading and storing a rule both
// depend on it.
constexpr char kRuleKinds[] = {'A', 'O', 'D', 'W', 'S'};
constexpr int kMaxDistance = 299;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A year field: empty or 0 for no limit (0), otherwise a year of the calendar's range.
bool ParseYearField(const CalendarSystem& calendar, std::string_view text, std::int16_t* year) {
  text = Trimmed(text);
  long value = 0;
  if (text.empty()) {
    *year = 0;
    return true;
  }
  // 0 skips the range check because it means no limit; any other year has to pass it before being
  // narrowed to 16 bits.
  if (!ParseDecimal(text, &value) || (value != 0 && !calendar.IsYearValid(static_cast<int>(value)))) return false;
  *year = static_cast<std::int16_t>(value);
  return true;
}

// The typed date brought into the form ParseDate reads: "d.m." and the rule year, whatever
// stood around and between the two numbers.
std::string NormalisedDate(std::string_view text, int year) {
  // Takes the leading run of digits and minus signs off the text. With rule year 2023, "am 25. 12"
  // loses "am ", yields 25, drops the point, skips the blank, yields 12 and becomes "25.12.2023".
  // Missing numbers leave gaps, as in "..2023", for ParseDate to judge.
  const auto take_number = [&text] {
    std::size_t length = 0;
    while (length < text.size() && IsDigitOrMinus(text[length])) ++length;
    std::string number(text.substr(0, length));
    text.remove_prefix(length);
    return number;
  };
  while (!text.empty() && !IsDigitOrMinus(text.front())) text.remove_prefix(1);
  std::string normalised = take_number();
  if (!text.empty()) text.remove_prefix(1);
  normalised += '.';
  while (!text.empty() && !IsDigitOrMinus(text.front())) text.remove_prefix(1);
  normalised += take_number();
  return normalised + "." + std::to_string(year);
}

// The day of the year of the typed day and month in the rule year; false after "Ungültiges
// Datum!".
bool ParseRuleDate(HolidayCalendar& calendar, std::string_view text, std::int16_t* day_of_year) {
  // The parsed date is read back through GetCurrentDate, so the user's own current date is saved
  // here and restored before either return.
  const JulianDay current = calendar.CurrentDate();
  // Read before ParseDate, because RuleYear() depends on the current date.
  const int year = calendar.RuleYear();
  const bool parsed = calendar.ParseDate(NormalisedDate(text, year));
  int day = 0;
  int month = 0;
  int parsed_year = 0;
  calendar.GetCurrentDate(&day, &month, &parsed_year);
  calendar.SetCurrentJulianDay(current);
  if (!parsed) return false;
  *day_of_year = static_cast<std::int16_t>(calendar.DayOfYear(day, month, year));
  return true;
}

void Refuse(std::string_view message) { MessageBox(std::string("\x03").append(message), kMfError | kMfOkButton); }

}  // namespace

HolidayRuleFields RuleFieldsOf(const HolidayCalendar& calendar, int index) {
  const HolidayRule rule = calendar.GetHolidayRule(index);
  HolidayRuleFields fields;
  for (int item = 0; item < 5; ++item) {
    if (kRuleKinds[item] == rule.kind) fields.item = item;
  }
  fields.first_year = std::to_string(rule.from_year);
  fields.last_year = std::to_string(rule.to_year);
  fields.active = rule.active != 0;
  if (rule.kind == 'A' || rule.kind == 'O') fields.distance = std::to_string(rule.value);
  // Only a date rule's value is a day of the year; any other leaves the date to be typed.
  if (rule.kind == 'D' || rule.kind == 'W') {
    // In an ordinary common year the value 359 gives day 25, month 12 and the text "25.12.".
    int day = 0;
    int month = 0;
    calendar.DateOfDayOfYear(rule.value, &day, &month, calendar.RuleYear());
    fields.date = DayMonthText(day, month);
  }
  if (rule.kind == 'W') fields.weekday = rule.weekday;
  return fields;
}

std::string OldSettingText(const HolidayCalendar& calendar, int index) {
  return std::string("Alte Einstellung: (") + (calendar.HolidayActive(index) ? "" : "nicht ") + "aktiv)   Jedes Jahr";
}

bool StoreRuleFields(HolidayCalendar& calendar, int index, const HolidayRuleFields& fields) {
  // Starts from the stored rule, so the weekday survives when the chosen kind does not use one.
  HolidayRule rule = calendar.GetHolidayRule(index);
  if (!ParseYearField(calendar, fields.first_year, &rule.from_year)) {
    Refuse("1. Jahr ungültig!"_cp);
    return false;
  }
  if (!ParseYearField(calendar, fields.last_year, &rule.to_year)) {
    Refuse("Letztes Jahr ungültig!"_cp);
    return false;
  }
  long distance = 0;
  switch (fields.item) {
    case kRuleAdvent:
    case kRuleEaster:
      if (!ParseDecimal(Trimmed(fields.distance), &distance) || std::labs(distance) > kMaxDistance) {
        Refuse("Abstand ungültig!"_cp);
        return false;
      }
      rule.value = static_cast<std::int16_t>(distance);
      break;
    case kRuleDate:
    case kRuleWeekday:
      if (!ParseRuleDate(calendar, fields.date, &rule.value)) return false;
      if (fields.item == kRuleWeekday) rule.weekday = static_cast<std::uint8_t>(fields.weekday);
      break;
    case kRuleLeapDay: rule.value = 1; break;
    default: return false;
  }
  // The switch has already returned for an item outside the five kinds, which keeps this index in
  // range.
  rule.kind = kRuleKinds[fields.item];
  rule.active = fields.active ? 1 : 0;
  calendar.SetHolidayRule(index, rule);
  return true;
}
