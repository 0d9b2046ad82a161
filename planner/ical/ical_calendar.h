// Appointments as iCalendar (RFC 5545) text, written and read with libical; no files, no screen.
//
// One VEVENT per appointment:
//   SUMMARY      the text (UTF-8)
//   DTSTART      local time without a zone (a floating time); an appointment without a time
//                has VALUE=DATE
//   DTEND        start + duration; the next day for an appointment without a time
//   LOCATION     the area's name;  CATEGORIES  the department's name
//   UID          "korvadex-<record number>-<Julian day>@korvadex": the same in every export for
//                as long as the appointment keeps its record and its day
//   X-KORVADEX-BEREICH, X-KORVADEX-ABTEILUNG   the area's and the department's numbers
//   X-KORVADEX-DAUER          the duration of an appointment without a time (DTEND cannot say it)
//   X-KORVADEX-WIEDERHOLUNG   the recurrence rule's 17 bytes in hexadecimal, when not all zero
//
// Reading takes what other programs write: DATE and DATE-TIME values in UTC, with a TZID or
// floating (times with a zone become the local time of this system, a time skipped by the change
// to summer time counting with the offset before it; floating times are taken as they stand),
// DTEND or DURATION (an event lasts from its local start to its local end, also across a change
// of summer time), folded lines, and RRULE/RDATE/EXDATE series, which are expanded with
// libical's recurrence iterator over a period.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "planner/appointments/appointment.h"
#include "planner/calendar/calendar_system.h"
#include "planner/organisation/organisation.h"

// The VCALENDAR of `appointments` (in their order) as UTF-8 text with CRLF line ends. Names come
// from the two lists; `stamp` is the DTSTAMP of every event (UTC).
std::string WriteICalendar(std::span<const Appointment> appointments, const DepartmentCollection& departments,
                           const AreaCollection& areas, const CalendarSystem& calendar, std::time_t stamp);

// One VEVENT read: the appointments it stands for, or why it cannot be taken.
struct ICalEvent {
  std::string label;  // its SUMMARY (or UID when it has none), UTF-8, for messages: at most
                      // kMaxQuotedCharacters, control characters and bad UTF-8 replaced
  // The appointments, without department and area (0); empty when `problem` is set, or when no
  // occurrence falls in the period.
  std::vector<AppointmentRecord> appointments;
  int area = -1;        // the number of X-KORVADEX-BEREICH, -1 when it has none
  int department = -1;  // the number of X-KORVADEX-ABTEILUNG, -1 when it has none
  std::string problem;  // UTF-8; why the event cannot be stored, "" when it can
  std::string note;     // UTF-8; what was changed on the way (characters replaced, text cut)
};

// What a calendar file may hold before it is refused unread: hostile files must not exhaust the
// memory, the stack or the parser's time (it grows with the square of a line's length). An
// export of 10^5 appointments takes about 40 MB.
inline constexpr std::size_t kMaxICalendarBytes = 128u << 20;
inline constexpr std::size_t kMaxICalendarLine = 1u << 20;  // one line, its folded parts joined
inline constexpr int kMaxICalendarNesting = 8;              // BEGIN within BEGIN
// A limit in bytes as messages give it: "128 MB".
inline std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
// How many appointments one event, and the whole file, may give (a small file could otherwise ask
// for millions: a day event over decades, repeated); an export of the whole set stays below.
inline constexpr std::size_t kMaxEventAppointments = 200000;
inline constexpr std::size_t kMaxICalendarAppointments = 1000000;
// How much of a text from the file a message quotes, in characters.
inline constexpr std::size_t kMaxQuotedCharacters = 60;

struct ICalReading {
  std::string error;  // UTF-8; the text is no readable iCalendar, nothing is taken
  std::vector<ICalEvent> events;
};

// Reads the VEVENTs of `text`. A text longer than kMaxICalendarBytes, with a longer line or
// deeper nesting than above, is refused unread (`error`). A recurring event gives its occurrences from day `from` to
// day `to`; a single event is taken whatever its day. An event is refused whole ("problem") when an occurrence lies
// outside 1582-2399, off the 5-minute grid, is shorter than 5 minutes or ends after midnight, or when the series has
// too many occurrences or gives more than kMaxEventAppointments appointments; a file giving more than
// kMaxICalendarAppointments in all is refused whole (`error`). Characters without a code page 437 form become "?",
// texts longer than 100 characters are cut; both are told in `note`.
ICalReading ReadICalendar(std::string_view text, JulianDay from, JulianDay to, const CalendarSystem& calendar);
