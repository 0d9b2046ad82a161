// The recurrence rule ("Wiedervorlage") of an appointment: 17 bytes inside the appointment record
// (offset 117), held here exactly as stored, with accessors for its fields.
//
// Layout (integers little-endian, signed unless said otherwise):
//
//   OFFSET SIZE DESCRIPTION
//        0    1 CalendarKind: kind letter ("G" or "E") of the calendar active when the rule was
//               set; 0 in an empty rule
//        1    2 Count: occurrences still to be planned, 0-999; -1 = unlimited
//        3    2 HolidayHandling: 0 keep, -1 working day before, 1 working day after, 2 skip
//        5    1 Kind (unsigned): 0 = no recurrence, 1-10 (RecurrenceKind)
//        6    2 Parameter1, by kind
//        8    2 Parameter2, by kind
//       10    2 Parameter3, by kind
//       12    5 used by kind 10 only
//
// Parameters by kind (weekdays 0 = Monday ... 6 = Sunday):
//
//   KIND                  PARAMETER1            PARAMETER2                  PARAMETER3
//    1 Daily              interval N days       -                           -
//    2 DailyWorkingDays   interval N work days  -                           -
//    3 MonthlyDate        interval N months     day D, 1..36 or -36..-1     -
//    4 MonthlyWorkingDay  interval N months     working day D, as kind 3    -
//    5 MonthlyWeek        interval N months     week W, 1..4 or -4..-1      weekday
//    6 MonthlyWeekday     interval N months     ordinal W, 1..5 or -5..-1   weekday
//    7 Yearly             day                   month                       interval N years
//    8 Weekly             interval N weeks      weekday                     -
//    9 DateAndWeekday     day D of the month    weekday                     -
//
// Kind 10 (HolidayRelative) holds a copy of a holiday's 11-byte rule (calendar_file.h) in bytes
// 6-16, its first five bytes put to other use:
//
//   OFFSET SIZE DESCRIPTION
//        6    1 0 (the holiday rule's active flag)
//        7    2 distance in days from the holiday, -99..99 (in the place of its first year)
//        9    2 0 (its last year)
//       11    1 the holiday's kind
//       12    2 the holiday's value
//       14    2 the holiday rule's reserved word
//       16    1 the holiday's weekday
//
// A rule of kind 0 is no recurrence whatever the other bytes hold; parameters a kind does not
// use are ignored and may hold values of an earlier kind.
#pragma once

#include <array>
#include <cstdint>

#include "planner/calendar/calendar_file.h"

class HolidayCalendar;

inline constexpr int kRecurrenceRuleSize = 17;

// The bytes as they stand in the appointment record.
using RecurrenceRuleBytes = std::array<std::uint8_t, kRecurrenceRuleSize>;

enum RecurrenceKind : int {
  kNoRecurrence = 0,
  kDaily = 1,
  kDailyWorkingDays = 2,
  kMonthlyDate = 3,
  kMonthlyWorkingDay = 4,
  kMonthlyWeek = 5,
  kMonthlyWeekday = 6,
  kYearly = 7,
  kWeekly = 8,
  kDateAndWeekday = 9,
  kHolidayRelative = 10,
};

// What happens to an occurrence on a non-working day.
enum HolidayHandling : int {
  kKeep = 0,               // it stays ("exakt")
  kWorkingDayBefore = -1,  // it moves to the working day before
  kWorkingDayAfter = 1,    // it moves to the working day after
  kSkip = 2,               // the occurrence after it is taken instead
};

// Count of a series without end.
inline constexpr int kUnlimitedCount = -1;

class RecurrenceRule {
 public:
  // The empty rule: all 17 bytes 0, no recurrence.
  RecurrenceRule() = default;
  explicit RecurrenceRule(const RecurrenceRuleBytes& bytes) : bytes_(bytes) {}

  const RecurrenceRuleBytes& Bytes() const { return bytes_; }
  // All 17 bytes 0 (the dialogs' "Clear").
  void Clear() { bytes_ = {}; }

  char CalendarKind() const { return static_cast<char>(bytes_[0]); }
  int Count() const { return Int16At(1); }
  int Handling() const { return Int16At(3); }
  int Kind() const { return bytes_[5]; }
  int Parameter1() const { return Int16At(6); }
  int Parameter2() const { return Int16At(8); }
  int Parameter3() const { return Int16At(10); }

  void SetCalendarKind(char kind) { bytes_[0] = static_cast<std::uint8_t>(kind); }
  void SetCount(int count) { SetInt16At(1, count); }
  void SetHandling(int handling) { SetInt16At(3, handling); }
  void SetKind(int kind) { bytes_[5] = static_cast<std::uint8_t>(kind); }
  void SetParameter1(int value) { SetInt16At(6, value); }
  void SetParameter2(int value) { SetInt16At(8, value); }
  void SetParameter3(int value) { SetInt16At(10, value); }

  // Kind 10: the distance in days from the holiday (bytes 7-8).
  int HolidayDistance() const { return Int16At(7); }
  // Kind 10: the copied holiday rule of bytes 6-16 as it stands (active flag 0, first year = the
  // distance, last year 0).
  HolidayRule CopiedHolidayRule() const;
  // Makes the rule kind 10: bytes 6-16 := `holiday`, then bytes 6-10 := 0 and bytes 7-8 :=
  // `distance`. The common fields (calendar kind, count, handling) are left as they are.
  void SetHolidayRelative(const HolidayRule& holiday, int distance);

  bool operator==(const RecurrenceRule&) const = default;

 private:
  int Int16At(int offset) const { return static_cast<std::int16_t>(bytes_[offset] | (bytes_[offset + 1] << 8)); }
  void SetInt16At(int offset, int value) {
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }

  RecurrenceRuleBytes bytes_{};
};

// The index of the first holiday of `calendar` (list order) that is identified with the kind-10
// `rule`: its rule's kind, value, reserved word and weekday equal bytes 11-16. -1 when there is
// none.
int IdentifiedHoliday(const HolidayCalendar& calendar, const RecurrenceRule& rule);
