/*
 * Tries the forms of a date in a fixed order: ISO, the day words, a signed count of days, then the
 * planner's own parser. A text with the shape of an earlier form is not offered to a later one.
 * The calendar's current date is the working value: it supplies missing parts and receives the
 * parser's result.
 */
#include "planner/cli/command_dates.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "planner/cli/quiet_prompter.h"

namespace {

// Reads all of `text` as a decimal number without sign.
bool ReadNumber(std::string_view text, int* value) {
  // Six characters at most keep the value well within int; the end check below refuses a number
  // with a tail, such as "12x".
  if (text.empty() || text.size() > 6) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD".
std::optional<JulianDay> IsoDate(std::string_view text, const CalendarSystem& calendar) {
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ReadNumber(text.substr(0, 4), &year) ||
      !ReadNumber(text.substr(5, 2), &month) || !ReadNumber(text.substr(8, 2), &day) ||
      !calendar.IsDateValid(day, month, year)) {
    return std::nullopt;
  }
  return calendar.DateToJulian(day, month, year);
}

// "heute", "morgen", "gestern" in any letter case: days from today; nullopt for other texts.
std::optional<int> DaysOfWord(std::string_view text) {
  constexpr std::pair<std::string_view, int> kWords[] = {{"heute", 0}, {"morgen", 1}, {"gestern", -1}};
  for (const auto& [word, days] : kWords) {
    // The sizes are compared first because std::equal is given no end for the word and would read
    // past it.
    if (text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      return days;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<JulianDay> ReadCommandDate(std::string_view text, JulianDay today, CalendarSystem& calendar) {
  // Without this, "16.12." would take its year from whatever date the calendar held before.
  calendar.SetCurrentJulianDay(today);
  if (text.size() == 10 && text[4] == '-') return IsoDate(text, calendar);
  if (const std::optional<int> days = DaysOfWord(text)) return today + *days;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    int days = 0;
    if (!ReadNumber(text.substr(1), &days)) return std::nullopt;
    const JulianDay day = today + (text[0] == '+' ? days : -days);
    return calendar.IsJulianDayValid(day) ? std::optional<JulianDay>(day) : std::nullopt;
  }
  QuietPrompter quiet;  // the caller says what is wrong in its own words
  ScopedPrompter scope(&quiet);
  if (!calendar.ParseDate(text)) return std::nullopt;
  // ParseDate leaves its result in CurrentDate, so it is read before the calendar goes back to
  // today.
  const JulianDay day = calendar.CurrentDate();
  calendar.SetCurrentJulianDay(today);
  return day;
}
