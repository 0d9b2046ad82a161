/*
 * Turns a date given on the command line into a Julian day, choosing the form by its shape: ISO,
 * an offset from today, or else whatever the calendar's own ParseDate accepts.
 */
#include "planner/cli/command_dates.h"

#include <charconv>

#include "planner/cli/quiet_prompter.h"

namespace {

// Reads all of `text` as a decimal number without sign.
bool ReadNumber(std::string_view text, int* value) {
  // Six digits at most keep the value well inside an int. The check of `end` below rejects
  // trailing characters, as in "12a".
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

}  // namespace

std::optional<JulianDay> ReadCommandDate(std::string_view text, JulianDay today, CalendarSystem& calendar) {
  // ParseDate fills missing parts from the current date, so that has to be today before the text
  // is read.
  calendar.SetCurrentJulianDay(today);
  // "16.12.2026" also has ten characters but a digit at index 4, so it goes on to ParseDate.
  if (text.size() == 10 && text[4] == '-') return IsoDate(text, calendar);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    int days = 0;
    if (!ReadNumber(text.substr(1), &days)) return std::nullopt;
    const JulianDay day = today + (text[0] == '+' ? days : -days);
    return calendar.IsJulianDayValid(day) ? std::optional<JulianDay>(day) : std::nullopt;
  }
  QuietPrompter quiet;  // the caller says what is wrong in its own words
  ScopedPrompter scope(&quiet);
  if (!calendar.ParseDate(text)) return std::nullopt;
  // ParseDate delivers its result as the current date; it must be fetched before today is put
  // back.
  const JulianDay day = calendar.CurrentDate();
  calendar.SetCurrentJulianDay(today);
  return day;
}
