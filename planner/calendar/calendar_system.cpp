#include "planner/calendar/calendar_system.h"

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace {

// Offset of ACM Algorithm 199: the Julian day of 1 March of year 0 minus 1 (proleptic Gregorian).
constexpr std::int32_t kAcm199Offset = 1721119;

// The golden-number cycle of the paschal full moons: position p (1-30) stands for 20 March + p;
// 0 = no golden number on that date. In this arrangement golden number 1 stands at position 25,
// which is its place for the century correction 29 (1900-2199).
constexpr int kGoldenCycle[30] = {0,  14, 3,  0, 11, 0,  19, 8, 0,  16, 5, 0, 13, 2,  0,
                                  10, 0,  18, 7, 0,  15, 4,  0, 12, 1,  0, 9, 0,  17, 6};
constexpr int kCyclePositionOfOne = 25;
constexpr int kMaxParsedText = 40;

// The century correction s of the Gregorian computus.
int CenturyCorrection(int year) {
  if (year <= 1699) return 1;
  if (year <= 1899) return 0;
  if (year <= 2199) return 29;
  if (year <= 2299) return 28;
  if (year <= 2399) return 27;
  return 28;
}

// Position (1-30) of golden number `golden` once the cycle is rotated so that golden number 1
// stands at position (24 - s) mod 30; the rotation is computed instead of carried out.
int PaschalPosition(int golden, int century_correction) {
  int position_of_one = ((24 - century_correction) % 30 + 30) % 30;
  if (position_of_one == 0) position_of_one = 30;
  const int shift = position_of_one - kCyclePositionOfOne;
  for (int p = 1; p <= 30; ++p) {
    if (kGoldenCycle[p - 1] == golden) return ((p - 1 + shift) % 30 + 30) % 30 + 1;
  }
  return 0;  // not reached: every golden number 1-19 is in the cycle
}

// Takes a number token (the longest run of digits and "-") from the front of *text, then one
// separator character if any text is left. False when the token is empty or not an integer.
bool TakeNumber(std::string_view* text, int* value) {
  std::size_t length = 0;
  while (length < text->size() && IsDigitOrMinus((*text)[length])) ++length;
  long number = 0;
  const bool ok = length > 0 && ParseDecimal(text->substr(0, length), &number) && number > -32768 && number < 32768;
  text->remove_prefix(length);
  if (!text->empty()) text->remove_prefix(1);
  *value = static_cast<int>(number);
  return ok;
}

// Drops leading blanks and returns the word up to the next blank (not removed).
std::string_view FirstWord(std::string_view* text) {
  while (!text->empty() && text->front() == ' ') text->remove_prefix(1);
  return text->substr(0, text->find(' '));
}

}  // namespace

void CalendarSystem::SetToday() { current_date_ = TodayJulian(); }

JulianDay CalendarSystem::TodayJulian() const {
  const os::CivilDate today = os::Today();
  return DateToJulian(today.day, today.month, today.year);
}

JulianDay CalendarSystem::DateToJulian(int day, int month, int year) const {
  if (month > 2) {
    month -= 3;
  } else {
    month += 9;
    year -= 1;
  }
  const std::int32_t century = year / 100;
  const std::int32_t year_of_century = year % 100;
  return (146097 * century) / 4 + (1461 * year_of_century) / 4 + (153 * month + 2) / 5 + day + kAcm199Offset;
}

void CalendarSystem::JulianToDate(JulianDay julian_day, int* day, int* month, int* year) const {
  std::int32_t j = julian_day - kAcm199Offset;
  std::int32_t y = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * y;
  std::int32_t d = j / 4;
  j = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * j;
  d = (d + 4) / 4;
  std::int32_t m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  y = 100 * y + j;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  *day = d;
  *month = m;
  *year = y;
}

bool CalendarSystem::AddYears(int delta, int* year) const {
  if (!IsYearValid(*year + delta)) return false;
  *year += delta;
  return true;
}

int CalendarSystem::DaysInMonth(int month, int year) const {
  switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

bool CalendarSystem::IsLeapYear(int year) const { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int CalendarSystem::DayOfWeek(int day, int month, int year) const { return DateToJulian(day, month, year) % 7; }

int CalendarSystem::GoldenNumber(int year) const {
  const int golden = (year + 1) % 19;
  return golden == 0 ? 19 : golden;
}

int CalendarSystem::DayOfYear(int day, int month, int year) const {
  int e = 13;
  int k = 428;
  if (month > 2) {
    e = 1;
    k = 63 - (IsLeapYear(year) ? 1 : 0);
  }
  return ((month + e) * 306) / 10 - k + day;
}

void CalendarSystem::DateOfDayOfYear(int day_of_year, int* day, int* month, int year) const {
  const int n = day_of_year - (IsLeapYear(year) ? 1 : 0);
  int t = 0;
  int q = 0;
  if (n <= 59) {  // January and February, 29 February included
    t = day_of_year + 428;
    q = (10 * t) / 306;
    *month = q - 13;
  } else {
    t = n + 63;
    q = (10 * t) / 306;
    *month = q - 1;
  }
  *day = t - (306 * q) / 10;
  if (*day == 0) {  // the last day of a 306-day stretch comes out as day 0 of the next month
    *day = 31;
    *month -= 1;
  }
}

int CalendarSystem::WeekNumber(int day, int month, int year) const {
  int first_thursday = 1;
  while (DayOfWeek(first_thursday, 1, year) != kThursday) ++first_thursday;
  const JulianDay monday_of_week1 = DateToJulian(1, 1, year) + first_thursday - 3 - 1;
  const JulianDay monday = DateToJulian(day, month, year) - DayOfWeek(day, month, year);
  if (monday < monday_of_week1) return WeekNumber(31, 12, year - 1);
  int week = (monday - monday_of_week1) / 7 + 1;
  if (week == 53 && DayOfWeek(31, 12, year) < kThursday) week = 1;
  return week;
}

int CalendarSystem::EasterDayOfYear(int year) const {
  const int golden = GoldenNumber(year);
  const int position = PaschalPosition(golden, CenturyCorrection(year));
  int day = 20 + position;
  int month = 3;
  if (day > 31) {
    day -= 31;
    month = 4;
  }
  if (month == 4 && day == 18 && golden > 11) {
    day = 17;
  } else if (month == 4 && day == 19) {
    day = 18;
  }
  // The first Sunday strictly after the paschal full moon.
  JulianDay sunday = DateToJulian(day, month, year) + 1;
  while (sunday % 7 != kSunday) ++sunday;
  JulianToDate(sunday, &day, &month, &year);
  return DayOfYear(day, month, year);
}

int CalendarSystem::FirstAdventDayOfYear(int year) const {
  JulianDay sunday = DateToJulian(27, 11, year);
  while (sunday % 7 != kSunday) ++sunday;
  int day = 0;
  int month = 0;
  JulianToDate(sunday, &day, &month, &year);
  return DayOfYear(day, month, year);
}

MoonPhaseTable CalendarSystem::MoonPhases(int month, int year) const { return ComputeMoonPhases(month, year); }

bool CalendarSystem::NextDay(int* day, int* month, int* year) const {
  if (*day < DaysInMonth(*month, *year)) {
    ++*day;
    return true;
  }
  if (!NextMonth(month, year)) return false;
  *day = 1;
  return true;
}

bool CalendarSystem::PrevDay(int* day, int* month, int* year) const {
  if (*day > 1) {
    --*day;
    return true;
  }
  if (!PrevMonth(month, year)) return false;
  *day = DaysInMonth(*month, *year);
  return true;
}

bool CalendarSystem::NextMonth(int* month, int* year) const {
  if (IsMonthValid(*month + 1, *year)) {
    ++*month;
    return true;
  }
  if (!AddYears(1, year)) return false;
  *month = 1;
  return true;
}

bool CalendarSystem::PrevMonth(int* month, int* year) const {
  if (IsMonthValid(*month - 1, *year)) {
    --*month;
    return true;
  }
  if (!AddYears(-1, year)) return false;
  *month = MonthsInYear(*year);
  return true;
}

std::string CalendarSystem::DateText(JulianDay julian_day) const {
  int day = 0;
  int month = 0;
  int year = 0;
  JulianToDate(julian_day, &day, &month, &year);
  return DateNumbersText(day, month, year);
}

std::string CalendarSystem::WeekdayNameOf(JulianDay julian_day) const {
  if (!IsJulianDayValid(julian_day)) return {};
  return WeekdayName(julian_day % 7);
}

bool CalendarSystem::IsNonWorkingJulianDay(JulianDay julian_day) const {
  if (!IsJulianDayValid(julian_day)) return false;
  int day = 0;
  int month = 0;
  int year = 0;
  JulianToDate(julian_day, &day, &month, &year);
  return IsNonWorkingDay(DayOfYear(day, month, year), day, month, year);
}

int CalendarSystem::MonthByName(std::string_view text) const {
  const std::string word = UpperCaseText(FirstWord(&text));
  if (word.empty()) return 0;
  for (int month = 1; month <= MonthsInYear(0); ++month) {
    if (UpperCaseText(MonthName(month)).find(word) != std::string::npos) return month;
  }
  return 0;
}

bool CalendarSystem::ParseDate(std::string_view text) {
  text = text.substr(0, kMaxParsedText);
  int day = 0;
  int month = 0;
  int year = 0;
  GetCurrentDate(&day, &month, &year);

  const auto parsed = [&] {
    std::size_t day_length = 0;
    while (day_length < text.size() && IsDigitOrMinus(text[day_length])) ++day_length;
    if (day_length == text.size()) return false;  // nothing after the day
    if (!TakeNumber(&text, &day)) return false;
    if (!text.empty() && IsDigitOrMinus(text.front())) {
      if (!TakeNumber(&text, &month)) return false;
    } else {
      month = MonthByName(text);
      if (month == 0) return false;
      const std::string_view word = FirstWord(&text);
      text.remove_prefix(word.size());
      if (!text.empty()) text.remove_prefix(1);  // the one blank after the month word
    }
    if (!text.empty()) {
      if (!TakeNumber(&text, &year) || !text.empty()) return false;
      if (year >= 80 && year <= 99) {
        year += 1900;
      } else if (year >= 1 && year <= 79) {
        year += 2000;
      }
    }
    return IsDateValid(day, month, year);
  }();

  if (!parsed) {
    MessageBox("\x03Ungültiges Datum!"_cp, kMfError | kMfOkButton);
    return false;
  }
  SetCurrentDate(day, month, year);
  return true;
}
