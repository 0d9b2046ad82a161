// Holiday calendars ("Kalendarium"): a CalendarSystem loaded from a *.GK3 file (calendar_file.h)
// that knows the names of weekdays and months, the weekend and the holidays, and so which days
// are non-working.
//
// Kind "G" is HolidayCalendar; kind "E" is SubstituteHolidayCalendar, where an active holiday
// on a weekend day also frees the first working day after that run of free days.
//
// Messages (not a calendar file, file errors, the save question) go through the prompter.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "planner/calendar/calendar_file.h"
#include "planner/calendar/calendar_system.h"

// The four holiday slots of one day: holiday indices, -1 = empty.
using DayHolidays = std::array<int, 4>;

class HolidayCalendar : public CalendarSystem {
 public:
  // Loads the calendar `file_name` (".GK3" added when it has no extension), searched in the
  // current directory, the program directory and along PATH. Failures are reported through the
  // prompter (with the usual offer to repeat a failed read) and leave IsValid() false.
  explicit HolidayCalendar(const std::string& file_name);
  // A calendar made from `image` in memory (tools, tests); valid, unmodified, named `file_name`.
  HolidayCalendar(CalendarFileImage image, std::string file_name);
  // Saves with the question when the calendar was modified.
  ~HolidayCalendar() override;
  HolidayCalendar(const HolidayCalendar&) = delete;
  HolidayCalendar& operator=(const HolidayCalendar&) = delete;

  bool IsValid() const override { return valid_; }
  int MonthsInYear(int year) const override;
  std::string MonthName(int month) const override;
  std::string WeekdayName(int weekday) const override;
  bool IsNonWorkingDay(int day_of_year, int day, int month, int year) const override;
  int HolidayDayOfYear(const HolidayRule& rule, int year) const override;

  // The holidays recorded for day `day_of_year` of `year`, at most four, in list order; the
  // table of one year is built on demand.
  DayHolidays GetDayHolidays(int day_of_year, int year) const;

  // Writes the calendar to FileName(): with `ask`, first "Änderungen in Kalendarium … speichern?"
  // (No: forget the changes, true; Cancel: false). The file on disk is first copied to the
  // backup ".GK~"; the new content is written beside it and renamed over it, so a failure leaves
  // the old file and reports it (false, still modified).
  bool Save(bool ask);

  // The common year in which the dates of rules are shown and typed: the year of CurrentDate,
  // or the next common one (the one before at the end of the range).
  int RuleYear() const;
  // German description of holiday `index`'s rule ("2 Tage vor Ostersonntag", "am 25.12." …).
  std::string HolidayDescription(int index) const;
  // One line per holiday of the month of CurrentDate: "dd.mm.: name", by day and slot.
  std::vector<std::string> HolidaysOfMonth() const;

  int HolidayCount() const { return static_cast<int>(image_.holidays.size()); }
  // Index errors report "Listenfehler!" and give an empty rule or name.
  HolidayRule GetHolidayRule(int index) const;
  bool HolidayActive(int index) const { return GetHolidayRule(index).active != 0; }
  std::string HolidayName(int index) const;

  // Editing. Each change marks the calendar modified, keeps the header's counts and forgets the
  // year table; an index error reports "Listenfehler!" and changes nothing.
  void SetWeekdayName(int weekday, std::string name);
  void SetMonthName(int month, std::string name);
  void SetHolidayName(int index, std::string name);
  void SetHolidayRule(int index, const HolidayRule& rule);
  // Inserts before `index` (HolidayCount() appends).
  void InsertHoliday(int index, Holiday holiday);
  void RemoveHoliday(int index);
  void SetWeekend(const Weekend& weekend);

  Weekend GetWeekend() const { return HeaderWeekend(image_.header); }
  bool IsWeekendDay(int weekday) const;
  // True when an active holiday is recorded for the day.
  bool HasActiveHoliday(int day_of_year, int year) const;
  char Kind() const { return image_.header[kKindOffset]; }
  const std::string& FileName() const { return file_name_; }
  bool IsModified() const { return modified_; }
  // The number of week rows of a month view.
  int WeekRows() const { return kWeekRows; }
  // Everything the file holds, as it would be written.
  const CalendarFileImage& Image() const { return image_; }

 private:
  static constexpr int kWeekRows = 6;
  static constexpr int kYearTableDays = 386;

  // Today as the current date, the standard counts, an empty year table.
  void Setup();
  void Load(const std::string& file_name);
  void Changed();
  bool ValidHolidayIndex(int index) const;

  CalendarFileImage image_;
  std::string file_name_;
  bool modified_ = false;
  bool valid_ = false;
  // Holidays per day of year_table_year_ (index = day of the year, 1-386).
  mutable std::vector<DayHolidays> year_table_;
  mutable int year_table_year_ = 0;
};

class SubstituteHolidayCalendar : public HolidayCalendar {
 public:
  using HolidayCalendar::HolidayCalendar;
  // Also true for the first working day after a run of non-working days in which an active
  // holiday fell on a weekend day.
  bool IsNonWorkingDay(int day_of_year, int day, int month, int year) const override;
};

// True when `name` may be a weekday, month or holiday name: an empty one is refused with "Kein
// Name angegeben!" (a single blank, the name of a new holiday, is a name).
bool CheckCalendarName(const std::string& name);

// " 5.12.": day and month right-aligned in two places, each followed by a point.
std::string DayMonthText(int day, int month);

// The full path of the holiday calendar `name` (".GK3" is added when it has no extension),
// searched in the current directory, the program directory and along PATH; empty when none.
std::string FindCalendarFile(const std::string& name);

// The kind of the calendar file `file_name` (opened as named): 'G' or 'E', or 0 after a message
// when it cannot be read or is not a calendar file.
char CheckCalendarFile(const std::string& file_name);

// The loaded calendar of the file `file_name`, of the class its kind names; nullptr when
// CheckCalendarFile refuses it. The caller asks IsValid() and disposes of an invalid one.
std::unique_ptr<HolidayCalendar> CreateCalendar(const std::string& file_name);
