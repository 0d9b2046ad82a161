// The dates a recurrence rule produces: the next occurrence after a date, the move of an
// occurrence off non-working days, and the ten lines of the preview ("Vorschau").
//
// The calendar passed in does the date arithmetic and answers which days are non-working; every
// caller passes the active calendar.
//
// Where the rules of the expansion would go wrong, the sound behaviour is built instead:
//   1. NextOccurrence never gives a date at or before `from`, nor one outside 1582-2399: it
//      gives 0 (no occurrence), so planning stops instead of storing a copy before its own start
//      or repeating one date forever.
//   2. Parameters no dialog can set and that would make the search endless or meaningless (an
//      interval below 1, a weekday outside 0-6, a month outside 1-12, day or week 0) give 0.
//   3. Dates stay in the month they name: kind 5's weekday of a week that runs past the end of
//      the month is taken a week earlier; kind 7's 29 February carried into a common year becomes
//      28 February; the start dates of the retries are clamped into their month.
//   4. The retries of kinds 5, 6, 7 and 9 happen for any occurrence at or before `from` (as for
//      kind 3), not only for one equal to it.
//   5. Kind 3 with a day counted from the end retries from the first day of the month after
//      `from`, so that an occurrence moved back to `from` does not lose the next month's.
//   6. Skipping is a loop, not a recursion.
// As written, kind 7 lowers its day until the date exists, also a day above 31 from a file made
// elsewhere (day 40 in April is 30 April), as kind 3 does.
#pragma once

#include <string>
#include <vector>

#include "planner/calendar/calendar_system.h"
#include "planner/recurrence/recurrence_rule.h"

class HolidayCalendar;

// The first occurrence of `rule` after the date `from`, moved or skipped by the rule's holiday
// handling; 0 when there is none (no recurrence, an invalid `from`, the end of the valid range).
// The result is always a valid day after `from`.
JulianDay NextOccurrence(JulianDay from, const RecurrenceRule& rule, const CalendarSystem& calendar);

// `date` moved by `handling` (-1 back, 1 forward, in steps of that size) while it is a
// non-working day of `calendar`; unchanged for handling 0. A move stops at the end of the valid
// range.
JulianDay MoveToWorkingDay(JulianDay date, int handling, const CalendarSystem& calendar);

// A series continues from the date its rule gave, not from where that date was moved: weekly on
// Friday, moved to the working day after, Good Friday goes to Tuesday and the next date is still
// the following Friday. A stored copy holds only the moved date; for the kinds whose dates the
// calendar fixes (3, 5, 6, 7, 8, 9, 10) the unmoved date is found again from the rule: the day of
// the rule among the non-working days the move passed over. Kinds 1 and 2 count from the previous
// date itself (and kind 2 and kind 4 are never moved), so they continue from the stored date.
struct SeriesDate {
  JulianDay unmoved = 0;  // the date the rule gave
  JulianDay date = 0;     // where it stands, after the move; 0 = none
};

// The series date of an appointment stored on `stored` with `rule`.
SeriesDate SeriesDateOf(JulianDay stored, const RecurrenceRule& rule, const CalendarSystem& calendar);

// The occurrence after `previous` in a series: the rule's next dates from the unmoved one, moved,
// the first that lands after where `previous` stands. Without a move (handling 0 or 2, kinds 1, 2
// and 4) this is NextOccurrence of `previous.date`.
SeriesDate NextInSeries(const SeriesDate& previous, const RecurrenceRule& rule, const CalendarSystem& calendar);

// Number of lines of the preview.
inline constexpr int kPreviewLines = 10;

// The ten lines of the preview of an appointment on `date` with `rule`: the next ten
// occurrences of its series after `date` (the count of the rule does not limit them), each as
// " 5. 3. 1992 (Donnerstag)" followed by " (<first holiday of the day>)" when one is recorded;
// "Fehler!" where no date can be computed.
std::vector<std::string> RecurrencePreviewLines(JulianDay date, const RecurrenceRule& rule,
                                                const HolidayCalendar& calendar);
