/*
 * Stores a holiday's rule inside the bytes of a recurrence rule and finds that holiday again in a
 * calendar. SetHolidayRelative writes the copy, CopiedHolidayRule unpacks it, and
 * IdentifiedHoliday compares the unpacked copy with the calendar's list.
 */
#include "planner/recurrence/recurrence_rule.h"

#include "planner/calendar/holiday_calendar.h"

namespace {

// Where the copied holiday rule starts inside the recurrence rule.
constexpr int kHolidayRuleOffset = 6;

}  // namespace

HolidayRule RecurrenceRule::CopiedHolidayRule() const {
  HolidayRule rule;
  rule.active = bytes_[kHolidayRuleOffset];
  rule.from_year = static_cast<std::int16_t>(Int16At(kHolidayRuleOffset + 1));
  rule.to_year = static_cast<std::int16_t>(Int16At(kHolidayRuleOffset + 3));
  rule.kind = static_cast<char>(bytes_[kHolidayRuleOffset + 5]);
  rule.value = static_cast<std::int16_t>(Int16At(kHolidayRuleOffset + 6));
  rule.reserved = static_cast<std::uint16_t>(Int16At(kHolidayRuleOffset + 8));
  rule.weekday = bytes_[kHolidayRuleOffset + 10];
  return rule;
}

// Bytes 6-11 are also parameters 1 to 3, so values of an earlier kind are overwritten. A distance
// of -2 is stored as FE FF in bytes 7 and 8.
void RecurrenceRule::SetHolidayRelative(const HolidayRule& holiday, int distance) {
  SetKind(kHolidayRelative);
  bytes_[kHolidayRuleOffset] = 0;
  SetInt16At(kHolidayRuleOffset + 1, distance);
  SetInt16At(kHolidayRuleOffset + 3, 0);
  bytes_[kHolidayRuleOffset + 5] = static_cast<std::uint8_t>(holiday.kind);
  SetInt16At(kHolidayRuleOffset + 6, holiday.value);
  SetInt16At(kHolidayRuleOffset + 8, holiday.reserved);
  bytes_[kHolidayRuleOffset + 10] = holiday.weekday;
}

int IdentifiedHoliday(const HolidayCalendar& calendar, const RecurrenceRule& rule) {
  const HolidayRule copy = rule.CopiedHolidayRule();
  for (int index = 0; index < calendar.HolidayCount(); ++index) {
    const HolidayRule holiday = calendar.GetHolidayRule(index);
    // The active flag and both years are left out, since the copy holds 0, the distance and 0
    // there. Of equal holidays the first wins.
    if (holiday.kind == copy.kind && holiday.value == copy.value && holiday.reserved == copy.reserved &&
        holiday.weekday == copy.weekday) {
      return index;
    }
  }
  return -1;
}
