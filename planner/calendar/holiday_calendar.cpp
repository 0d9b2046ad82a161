/*
 * Keeps a calendar definition file in memory, answers which days are free or holidays, and writes
 * edits back. CreateCalendar reads the kind letter from the file header to choose the class, whose
 * constructor then loads the whole file; valid_ tells whether that worked. Day queries go through
 * a table of holiday indices built for one year at a time. The setters end in Changed, which
 * discards that table and marks the image for saving.
 */
#include "planner/calendar/holiday_calendar.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/checked_collection.h"
#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/files/file_helpers.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

using namespace text_literals;

namespace {

// Stands for "the year table belongs to no year", which forces the next GetDayHolidays call to
// build it.
constexpr int kNoYear = INT_MIN;
// Larger than any calendar file can be: 19 names and 32767 holidays of 255 characters.
constexpr std::size_t kMaxCalendarFileSize = 16 * 1024 * 1024;

void ReportNotCalendar(const std::string& file_name) {
  MessageBox("\x03Ungültige Kalenderdefinition ("_cp.str() + file_name + ")!", kMfError | kMfOkButton);
}

std::string Limited(std::string name) {
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  return name;
}

// "3 Tage vor ", "1 Tag nach ", or empty for 0.
std::string OffsetText(int distance) {
  if (distance == 0) return {};
  const int days = std::abs(distance);
  return std::to_string(days) + " Tag" + (days == 1 ? "" : "e") + (distance < 0 ? " vor " : " nach ");
}

}  // namespace

bool CheckCalendarName(const std::string& name) {
  if (!name.empty()) return true;
  MessageBox("Kein Name angegeben!", kMfError | kMfOkButton);
  return false;
}

std::string DayMonthText(int day, int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d.%2d.", day, month);
  return text;
}

HolidayCalendar::HolidayCalendar(const std::string& file_name) {
  Setup();
  Load(file_name);
}

HolidayCalendar::HolidayCalendar(CalendarFileImage image, std::string file_name)
    : image_(std::move(image)), file_name_(std::move(file_name)) {
  Setup();
  valid_ = true;
}

// The result of Save is ignored because destruction cannot be stopped: after a cancel or a failed
// write the edits are gone. A caller that must react to either has to call Save beforehand.
HolidayCalendar::~HolidayCalendar() {
  if (modified_ && valid_) Save(/*ask=*/true);
}

void HolidayCalendar::Setup() {
  SetToday();
  // The extra entry lets the day of the year serve directly as the index; entry 0 stays unused. -1
  // marks a free slot.
  year_table_.assign(kYearTableDays + 1, DayHolidays{-1, -1, -1, -1});
  year_table_year_ = kNoYear;
}

void HolidayCalendar::Load(const std::string& file_name) {
  // Stays false through every early return below, so a failed load leaves the object unusable for
  // Save and keeps the destructor from asking.
  valid_ = false;
  file_name_ = file_name;
  std::string found;
  const bool located = RetryFileOperation(file_name, [&]() -> int {
    found = FindCalendarFile(file_name);
    return found.empty() ? os::kFileNotFound : os::kOk;
  });
  if (!located) return;
  // From here on the located path is used, so Save writes to the file that was read and not to the
  // bare name passed in.
  file_name_ = found;

  CalendarFileStatus status = CalendarFileStatus::kOk;
  const bool read = RetryFileOperation(file_name_, [&]() -> int {
    std::string bytes;
    if (const int error = os::ReadWholeFile(file_name_, &bytes, kMaxCalendarFileSize); error != os::kOk) return error;
    status = DecodeCalendarFile(bytes, &image_);
    // A truncated file is passed off as a read error so that RetryFileOperation handles it like
    // one. A file of the wrong type counts as read here and is reported once, after the loop.
    return status == CalendarFileStatus::kTruncated ? os::kReadError : os::kOk;
  });
  if (!read) return;
  if (status == CalendarFileStatus::kNotCalendar) {
    ReportNotCalendar(file_name_);
    return;
  }
  valid_ = true;
}

// The cast keeps a count above 127 from turning negative where char is signed.
int HolidayCalendar::MonthsInYear(int) const { return static_cast<std::uint8_t>(image_.header[kMonthCountOffset]); }

std::string HolidayCalendar::MonthName(int month) const {
  // Month 0 and negative months wrap to huge unsigned values, so the one comparison below rejects
  // them together with months that are too large.
  const auto index = static_cast<std::size_t>(month - 1);
  return index < image_.month_names.size() ? image_.month_names[index] : std::string();
}

std::string HolidayCalendar::WeekdayName(int weekday) const {
  const auto index = static_cast<std::size_t>(weekday);
  return index < image_.weekday_names.size() ? image_.weekday_names[index] : std::string();
}

bool HolidayCalendar::IsWeekendDay(int weekday) const {
  const Weekend weekend = GetWeekend();
  return (weekday == weekend.first_day && weekend.first_active) ||
         (weekday == weekend.second_day && weekend.second_active);
}

bool HolidayCalendar::HasActiveHoliday(int day_of_year, int year) const {
  for (const int index : GetDayHolidays(day_of_year, year)) {
    // Slots are filled from the front, so the first negative one ends the list.
    if (index < 0) break;
    if (image_.holidays[index].rule.active != 0) return true;
  }
  return false;
}

bool HolidayCalendar::IsNonWorkingDay(int day_of_year, int day, int month, int year) const {
  return IsWeekendDay(DayOfWeek(day, month, year)) || HasActiveHoliday(day_of_year, year);
}

// Turns a rule into a day of the year. A from_year or to_year of 0 leaves that end open. The 'O'
// and 'A' results are not checked against the length of the year; GetDayHolidays drops those
// outside its table.
int HolidayCalendar::HolidayDayOfYear(const HolidayRule& rule, int year) const {
  if ((rule.from_year != 0 && year < rule.from_year) || (rule.to_year != 0 && year > rule.to_year)) return 0;
  // Rule values are day numbers of a common year. 25 December is stored as 359 and becomes 360 in
  // a leap year; values up to 59 (28 February) need no shift.
  const int leap_shift = IsLeapYear(year) && rule.value > 59 ? 1 : 0;
  switch (rule.kind) {
    case 'D': return rule.value + leap_shift;
    case 'W': {
      // Counted instead of stepped day by day: a weekday outside 0-6 or a first occurrence
      // after 31 December 2399 means the holiday does not fall in this year.
      const int start = rule.value + leap_shift;
      if (rule.weekday > kSunday || start < 1 || start > DayOfYear(31, 12, year)) return 0;
      int day = 0;
      int month = 0;
      DateOfDayOfYear(start, &day, &month, year);
      JulianDay found = DateToJulian(day, month, year);
      // Moves forward 0 to 6 days, so the start day itself counts. For a Monday (0) counted from a
      // Wednesday (2) this is (0 - 2 + 7) % 7 = 5 days.
      found += (rule.weekday - found % 7 + 7) % 7;
      if (found > LastJulianDay()) return 0;
      int found_year = 0;
      JulianToDate(found, &day, &month, &found_year);
      // A search starting in the last days of December can end in January, which is no occurrence
      // in this year.
      return found_year == year ? DayOfYear(day, month, year) : 0;
    }
    // The value is a signed distance: -2 is Good Friday, which in 1992 gives 110 - 2 = 108, 17
    // April.
    case 'O': return EasterDayOfYear(year) + rule.value;
    case 'A': return FirstAdventDayOfYear(year) + rule.value;
    case 'S': return IsLeapYear(year) ? 60 : 0;
    default: return 0;
  }
}

// Rebuilds the whole table whenever the year differs from the last call, so queries that alternate
// between years are costly. Holidays sharing a day keep their list order, and beyond the fourth
// they are left out.
DayHolidays HolidayCalendar::GetDayHolidays(int day_of_year, int year) const {
  if (year != year_table_year_) {
    year_table_.assign(kYearTableDays + 1, DayHolidays{-1, -1, -1, -1});
    for (int index = 0; index < HolidayCount(); ++index) {
      const int day = HolidayDayOfYear(image_.holidays[index].rule, year);
      if (day < 1 || day > kYearTableDays) continue;
      for (int& slot : year_table_[day]) {
        if (slot < 0) {
          slot = index;
          break;
        }
      }
    }
    year_table_year_ = year;
  }
  if (day_of_year < 1 || day_of_year > kYearTableDays) return {-1, -1, -1, -1};
  return year_table_[day_of_year];
}

// True means that nothing is left to do, either because the file was written or because the user
// declined; false means cancelled, failed or not valid.
bool HolidayCalendar::Save(bool ask) {
  if (!valid_) return false;
  if (ask) {
    const std::string question = "Änderungen in Kalendarium "_cp.str() + file_name_ + " speichern?";
    switch (MessageBox(question, kMfConfirmation | kMfYesNoCancel)) {
      case kCmYes: break;
      // Clearing the flag keeps the destructor from asking again; the edits themselves remain in
      // memory.
      case kCmNo: modified_ = false; return true;
      default: return false;
    }
  }
  // The backup comes first, and without it the existing file is not touched.
  if (os::FileExists(file_name_) && !MakeBackupCopy(file_name_, ".GK~")) return false;
  const std::string bytes = EncodeCalendarFile(image_);
  if (!RetryFileOperation(file_name_, [&] { return os::WriteFileReplacing(file_name_, bytes); })) return false;
  modified_ = false;
  return true;
}

// Supplies a common year near the current date, because rule values are common-year day numbers.
// Value 60 reads as 1 March there, but would read as 29 February in a leap year.
int HolidayCalendar::RuleYear() const {
  int day = 0;
  int month = 0;
  int year = 0;
  GetCurrentDate(&day, &month, &year);
  while (IsLeapYear(year)) year = IsYearValid(year + 1) ? year + 1 : year - 1;
  return year;
}

std::string HolidayCalendar::HolidayDescription(int index) const {
  if (!ValidHolidayIndex(index)) return {};
  const HolidayRule& rule = image_.holidays[index].rule;
  int day = 0;
  int month = 0;
  // Computed for every kind but used only by 'D' and 'W'; for the others the value is a distance
  // and this date means nothing.
  DateOfDayOfYear(rule.value, &day, &month, RuleYear());
  switch (rule.kind) {
    case 'A': return rule.value == 0 ? "1. Advent" : OffsetText(rule.value) + "dem 1. Advent";
    case 'O': return OffsetText(rule.value) + "Ostersonntag";
    case 'D': return "am " + DayMonthText(day, month);
    case 'W': return "am 1. " + WeekdayName(rule.weekday) + " ab dem " + DayMonthText(day, month);
    case 'S':
      return "In Schaltjahren " +
             (rule.value == 0 ? std::string("am Schalttag") : "am " + std::to_string(rule.value) + ". Schalttag");
    default: return {};
  }
}

std::vector<std::string> HolidayCalendar::HolidaysOfMonth() const {
  int day = 0;
  int month = 0;
  int year = 0;
  GetCurrentDate(&day, &month, &year);
  std::vector<std::string> lines;
  // Only the month and year of CurrentDate matter. A day with several holidays yields one line for
  // each.
  for (day = 1; day <= DaysInMonth(month, year); ++day) {
    for (const int index : GetDayHolidays(DayOfYear(day, month, year), year)) {
      if (index < 0) break;
      lines.push_back(DayMonthText(day, month) + ": " + image_.holidays[index].name);
    }
  }
  return lines;
}

// Reports a bad index itself, so callers simply return or hand back an empty value.
bool HolidayCalendar::ValidHolidayIndex(int index) const {
  if (index >= 0 && index < HolidayCount()) return true;
  ReportListError();
  return false;
}

HolidayRule HolidayCalendar::GetHolidayRule(int index) const {
  return ValidHolidayIndex(index) ? image_.holidays[index].rule : HolidayRule{};
}

std::string HolidayCalendar::HolidayName(int index) const {
  return ValidHolidayIndex(index) ? image_.holidays[index].name : std::string();
}

// Must run after every change to image_. The header count has to match the list before encoding,
// and inserting or removing a holiday shifts the indices held in the year table.
void HolidayCalendar::Changed() {
  modified_ = true;
  SetHeaderHolidayCount(HolidayCount(), &image_.header);
  year_table_year_ = kNoYear;
}

void HolidayCalendar::SetWeekdayName(int weekday, std::string name) {
  if (weekday < 0 || weekday >= static_cast<int>(image_.weekday_names.size())) return ReportListError();
  image_.weekday_names[weekday] = Limited(std::move(name));
  Changed();
}

void HolidayCalendar::SetMonthName(int month, std::string name) {
  if (month < 1 || month > static_cast<int>(image_.month_names.size())) return ReportListError();
  image_.month_names[month - 1] = Limited(std::move(name));
  Changed();
}

void HolidayCalendar::SetHolidayName(int index, std::string name) {
  if (!ValidHolidayIndex(index)) return;
  image_.holidays[index].name = Limited(std::move(name));
  Changed();
}

void HolidayCalendar::SetHolidayRule(int index, const HolidayRule& rule) {
  if (!ValidHolidayIndex(index)) return;
  image_.holidays[index].rule = rule;
  Changed();
}

void HolidayCalendar::InsertHoliday(int index, Holiday holiday) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > HolidayCount() || HolidayCount() >= INT16_MAX) return ReportListError();
  holiday.name = Limited(std::move(holiday.name));
  image_.holidays.insert(image_.holidays.begin() + index, std::move(holiday));
  Changed();
}

void HolidayCalendar::RemoveHoliday(int index) {
  if (!ValidHolidayIndex(index)) return;
  image_.holidays.erase(image_.holidays.begin() + index);
  Changed();
}

void HolidayCalendar::SetWeekend(const Weekend& weekend) {
  SetHeaderWeekend(weekend, &image_.header);
  Changed();
}

// Adds one substitute day after a run of free days that contains an active holiday on a weekend
// day. With a full weekend and holidays on 25 and 26 December 1993, a Saturday and Sunday, Monday
// the 27th becomes free. Tuesday does not: the walk uses the base class test, for which Monday is
// a working day, and stops at once.
bool SubstituteHolidayCalendar::IsNonWorkingDay(int day_of_year, int day, int month, int year) const {
  if (HolidayCalendar::IsNonWorkingDay(day_of_year, day, month, year)) return true;
  // Walk back through the run of free days before this working day.
  bool found = false;
  while (PrevDay(&day, &month, &year)) {
    const int earlier = DayOfYear(day, month, year);
    if (!HolidayCalendar::IsNonWorkingDay(earlier, day, month, year)) return found;
    if (IsWeekendDay(DayOfWeek(day, month, year)) && HasActiveHoliday(earlier, year)) found = true;
  }
  return false;
}

// Returns the kind letter, or 0 after a failure. Only the header is read, so the class can be
// chosen before the full load.
char CheckCalendarFile(const std::string& file_name) {
  std::string header(kCalendarHeaderSize, '\0');
  int got = 0;
  const bool read = RetryFileOperation(file_name, [&]() -> int {
    os::BlockFile file;
    if (const int status = file.Open(file_name, 1, /*read_only=*/true); status != os::kOk) return status;
    return file.Read(header.data(), static_cast<int>(kCalendarHeaderSize), &got);
  });
  if (!read) return 0;
  // Cut to the bytes actually read, so that a short file is judged by its real length and not by
  // the zero padding.
  header.resize(static_cast<std::size_t>(got));
  if (!IsCalendarHeader(header)) {
    ReportNotCalendar(file_name);
    return 0;
  }
  return header[kKindOffset];
}

std::string FindCalendarFile(const std::string& name) {
  const std::string file_name = HasExtension(name) ? name : name + ".GK3";
  const std::string found = os::SearchFile(file_name, os::StandardSearchList());
  return found.empty() ? found : os::ExpandPath(found);
}

// An unknown kind gives nullptr. A non-null result still needs an IsValid check, because the
// constructor reads the file again and that can fail.
std::unique_ptr<HolidayCalendar> CreateCalendar(const std::string& file_name) {
  switch (CheckCalendarFile(file_name)) {
    case 'G': return std::make_unique<HolidayCalendar>(file_name);
    case 'E': return std::make_unique<SubstituteHolidayCalendar>(file_name);
    default: return nullptr;
  }
}
