#include "planner/ical/ical_calendar.h"

#include <fcntl.h>
#include <libical/ical.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/cp437.h"
#include "common/text.h"

namespace {

// These names join writer and reader: after a change, the reader no longer finds the values in
// texts exported before and treats them as absent.
constexpr char kAreaProperty[] = "X-KORVADEX-BEREICH";
constexpr char kDepartmentProperty[] = "X-KORVADEX-ABTEILUNG";
constexpr char kDurationProperty[] = "X-KORVADEX-DAUER";
constexpr char kRecurrenceProperty[] = "X-KORVADEX-WIEDERHOLUNG";
// A series is given up after this many steps of its recurrence iterator (a rule by the minute
// over years would otherwise run for a long time).
constexpr int kMaxRecurrenceSteps = 200000;
constexpr int kSecondsPerDay = 86400;

// libical also prints some faults of what it parses on standard error ("Encountered END before
// BEGIN"); the reader reports them itself, so standard error is quiet while libical reads.
class QuietStandardError {
 public:
  // Flushing first sends text already buffered to the real standard error. If /dev/null cannot be
  // opened, the output stays where it was.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  // Flushes while the redirection still holds, so that buffered libical messages do not appear
  // once the old descriptor is back.
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  // A copy would restore and close the saved descriptor a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// Freeing a component also frees the properties and components attached to it, so the root is the
// one thing to release.
struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// ---- Writing ------------------------------------------------------------------------------

// `day` at `minutes` after midnight as a floating time; a DATE when `minutes` is kNoTime.
icaltimetype LocalTime(const CalendarSystem& calendar, JulianDay day, int minutes) {
  icaltimetype time = icaltime_null_time();
  calendar.JulianToDate(day, &time.day, &time.month, &time.year);
  if (minutes == kNoTime) {
    time.is_date = 1;
  } else {
    // A start at 23:00 with 60 minutes ends at 1440, which gives hour 24 and is then normalized.
    time.hour = minutes / 60;
    time.minute = minutes % 60;
    time = icaltime_normalize(time);  // 24:00 is midnight of the next day
  }
  return time;
}

// Takes any property, not just text; the event owns it from here on.
void AddText(icalcomponent* event, icalproperty* property) { icalcomponent_add_property(event, property); }

void AddX(icalcomponent* event, const char* name, const std::string& value) {
  icalproperty* property = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(property, name);
  icalcomponent_add_property(event, property);
}

// Two digits per byte, so 10 becomes "0A"; RecurrenceOf relies on this fixed width.
std::string HexOf(const RecurrenceBytes& bytes) {
  std::string hex;
  char digits[3];
  for (const std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    hex += digits;
  }
  return hex;
}

icalcomponent* EventOf(const Appointment& appointment, const DepartmentCollection& departments,
                       const AreaCollection& areas, const CalendarSystem& calendar, icaltimetype stamp) {
  const AppointmentRecord& record = appointment.record;
  icalcomponent* event = icalcomponent_new_vevent();
  const std::string uid =
      "korvadex-" + std::to_string(appointment.record_number) + "-" + std::to_string(record.date) + "@korvadex";
  AddText(event, icalproperty_new_uid(uid.c_str()));
  AddText(event, icalproperty_new_dtstamp(stamp));
  const bool timed = record.start_time != kNoTime;
  icalproperty* start = icalproperty_new_dtstart(LocalTime(calendar, record.date, record.start_time));
  icalproperty* end =
      icalproperty_new_dtend(timed ? LocalTime(calendar, record.date, record.start_time + record.duration)
                                   : LocalTime(calendar, record.date + 1, kNoTime));
  if (!timed) {
    icalproperty_add_parameter(start, icalparameter_new_value(ICAL_VALUE_DATE));
    icalproperty_add_parameter(end, icalparameter_new_value(ICAL_VALUE_DATE));
  }
  AddText(event, start);
  AddText(event, end);
  AddText(event, icalproperty_new_summary(cp437::ToUtf8(record.text).c_str()));
  const std::string area = NameOfNumber(areas, record.area_id);
  const std::string department = NameOfNumber(departments, record.department_id);
  if (!area.empty()) AddText(event, icalproperty_new_location(cp437::ToUtf8(area).c_str()));
  if (!department.empty()) AddText(event, icalproperty_new_categories(cp437::ToUtf8(department).c_str()));
  AddX(event, kAreaProperty, std::to_string(record.area_id));
  AddX(event, kDepartmentProperty, std::to_string(record.department_id));
  if (!timed) AddX(event, kDurationProperty, std::to_string(record.duration));
  if (record.recurrence != RecurrenceBytes{}) AddX(event, kRecurrenceProperty, HexOf(record.recurrence));
  return event;
}

// ---- Reading ------------------------------------------------------------------------------

// A text from the file as a message may quote it: at most kMaxQuotedCharacters characters,
// control characters and what is no UTF-8 replaced by "?", "…" where it was cut.
std::string Quotable(std::string_view utf8) {
  std::string quoted;
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (characters == kMaxQuotedCharacters) return quoted + "…";
    const char32_t code = cp437::DecodeUtf8(utf8, &pos);
    cp437::AppendUtf8(code < 0x20 || code == 0x7F || code == 0xFFFD ? U'?' : code, &quoted);
    ++characters;
  }
  return quoted;
}

// A start in this system's local time.
struct LocalStart {
  JulianDay day = 0;
  int minute = kNoTime;  // kNoTime for a DATE
  bool on_grid = true;   // whole minutes on the 5-minute grid
  // When this is false, `day` and `minute` keep their defaults and mean nothing.
  bool in_range = true;  // within 1582-2399
};

// The instant of a time with a zone. A local time the zone skips (the hour of the change to
// summer time) counts with the offset before the change, as RFC 5545 says: 02:30 is 03:30.
time_t InstantOf(icaltimetype time) {
  icaltimezone* utc = icaltimezone_get_utc_timezone();
  icaltimezone* zone = time.zone != nullptr ? const_cast<icaltimezone*>(time.zone) : utc;
  const time_t instant = icaltime_as_timet_with_zone(time, zone);
  const icaltimetype back = icaltime_from_timet_with_zone(instant, 0, zone);
  if (back.day == time.day && back.hour == time.hour && back.minute == time.minute) return instant;
  // Half a day earlier is before the change in every zone.
  icaltimetype before = icaltime_from_timet_with_zone(instant - kSecondsPerDay / 2, 0, utc);
  const int offset_before = icaltimezone_get_utc_offset_of_utc_time(zone, &before, nullptr);
  icaltimetype wall = time;
  wall.zone = nullptr;
  return icaltime_as_timet(wall) - offset_before;
}

// `time` as a wall-clock time of this system: a time with a zone (or in UTC) becomes the local
// time of its instant; a floating time or a date stays as it stands.
icaltimetype WallClock(icaltimetype time) {
  if (time.is_date || (time.zone == nullptr && !icaltime_is_utc(time))) return time;
  const time_t instant = InstantOf(time);
  struct tm local {};
  localtime_r(&instant, &local);
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  time.zone = nullptr;
  return time;
}

LocalStart ToLocal(icaltimetype time, const CalendarSystem& calendar) {
  time = WallClock(time);
  LocalStart start;
  start.in_range = calendar.IsDateValid(time.day, time.month, time.year);
  if (!start.in_range) return start;
  start.day = calendar.DateToJulian(time.day, time.month, time.year);
  if (!time.is_date) {
    start.minute = time.hour * 60 + time.minute;
    start.on_grid = time.second == 0 && start.minute % 5 == 0;
  }
  return start;
}

// The X- property `name` of `event`, or "".
std::string XValue(icalcomponent* event, const char* name) {
  for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); property != nullptr;
       property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
    const char* x_name = icalproperty_get_x_name(property);
    const char* value = icalproperty_get_x(property);
    if (x_name != nullptr && value != nullptr && std::string_view(x_name) == name) return value;
  }
  return "";
}

// A number from 0 to `high` in an X- property, else -1.
int XNumber(icalcomponent* event, const char* name, int high) {
  const std::string text = XValue(event, name);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The test for empty text is needed because strtol leaves `end` at the terminator there too.
  // "12a" fails at the "a", and a number too large for long comes back as LONG_MAX, above `high`.
  return !text.empty() && *end == '\0' && value >= 0 && value <= high ? static_cast<int>(value) : -1;
}

RecurrenceBytes RecurrenceOf(icalcomponent* event) {
  const std::string hex = XValue(event, kRecurrenceProperty);
  RecurrenceBytes bytes{};
  // A wrong length, like a pair below that yields no number, gives all zero bytes rather than part
  // of a rule.
  if (hex.size() != 2 * bytes.size()) return bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    if (std::sscanf(hex.c_str() + 2 * i, "%2X", &value) != 1) return RecurrenceBytes{};
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

// The summary in code page 437: line breaks and other control characters become blanks,
// characters without a code page 437 form "?", and the text is cut to 100 characters; what
// changed is added to *note.
std::string TextOf(std::string_view utf8, std::string* note) {
  std::string text;
  std::string missing;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t begin = pos;
    const char32_t code = cp437::DecodeUtf8(utf8, &pos);
    const int byte = code < 0x20 || code == 0x7F ? ' ' : cp437::FromUnicode(code);
    if (byte < 0) {
      // Undecodable input is shown as the replacement character instead of its raw bytes, which
      // keeps the note valid UTF-8.
      missing += code == 0xFFFD ? std::string("\xEF\xBF\xBD") : std::string(utf8.substr(begin, pos - begin));
      text += '?';
    } else {
      text += static_cast<char>(byte);
    }
  }
  // This assigns where later notes append, so TextOf has to run before anything else writes to the
  // note.
  if (!missing.empty()) *note = "Zeichen ohne Entsprechung in Codepage 437 durch „?“ ersetzt: " + missing;
  // Measured after the conversion, when one byte is one character.
  if (text.size() > kMaxAppointmentText) {
    text.resize(kMaxAppointmentText);
    *note += std::string(note->empty() ? "" : "; ") + "Text auf 100 Zeichen gekürzt";
  }
  return text;
}

// The starts of the event's occurrences: DTSTART alone, or the series of its RRULEs and RDATEs
// up to the end of day `to`, without its EXDATEs. False (with *problem) when the series cannot
// be expanded.
bool IsSeries(icalcomponent* event) {
  // An RDATE alone makes a series too. ReadEvent uses the same test to decide whether the start of
  // the period applies.
  return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) != nullptr ||
         icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) != nullptr;
}

// Collects DTSTART, rule dates and RDATEs first and removes the EXDATEs last, so an exception can
// strike out a start from any of these sources. Starts before the period are still included;
// ReadEvent drops them. `*problem` must be empty on entry, because it is tested after each rule.
bool OccurrenceStarts(icalcomponent* event, icaltimetype start, JulianDay to, const CalendarSystem& calendar,
                      std::vector<icaltimetype>* starts, std::string* problem) {
  if (!IsSeries(event)) {
    starts->push_back(start);
    return true;
  }
  // A start outside the calendar's range counts as before the end, so it stays in the list and
  // AddOccurrence can refuse the event for it.
  const auto before_end = [&](icaltimetype time) {
    const LocalStart local = ToLocal(time, calendar);
    return !local.in_range || local.day <= to;
  };
  starts->push_back(start);  // DTSTART is the first occurrence of every series
  for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule != nullptr;
       rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
    if (iterator == nullptr) {
      *problem = "ungültige Wiederholungsregel (RRULE)";
      return false;
    }
    int steps = 0;
    for (icaltimetype time = icalrecur_iterator_next(iterator); !icaltime_is_null_time(time);
         time = icalrecur_iterator_next(iterator)) {
      // Counts the steps of one rule, including those before the period. Leaving by break, not
      // return, lets the iterator be freed below.
      if (++steps > kMaxRecurrenceSteps) {
        *problem = "zu viele Wiederholungen";
        break;
      }
      // Gives the occurrence the zone of DTSTART, so that ToLocal converts both alike.
      time.zone = start.zone;
      // The iterator runs forward in time, so nothing after this one can fall within the period.
      if (!before_end(time)) break;
      if (icaltime_compare(time, start) != 0) starts->push_back(time);
    }
    icalrecur_iterator_free(iterator);
    if (!problem->empty()) return false;
  }
  for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate != nullptr;
       rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
    // An RDATE may hold a period instead of a time; its start is then used.
    icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
    if (!icaltime_is_null_time(time) && before_end(time)) starts->push_back(time);
  }
  for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate != nullptr;
       exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
    // Both sides are compared in local time, so an EXDATE in UTC matches a start given in another
    // zone. An EXDATE without a time removes the starts at 09:00 and 14:00 of its day alike.
    const LocalStart excluded = ToLocal(icalproperty_get_exdate(exdate), calendar);
    std::erase_if(*starts, [&](icaltimetype time) {
      const LocalStart local = ToLocal(time, calendar);
      return local.day == excluded.day && (excluded.minute == kNoTime || local.minute == excluded.minute);
    });
  }
  return true;
}

// The length of the event in seconds of wall-clock time (the planner keeps local times, so an
// event across a change of summer time runs from its local start to its local end): DTEND (or
// DURATION) minus DTSTART; a day for a DATE without an end, and 5 minutes for a time without
// one (*note says so).
long long EventSeconds(icalcomponent* event, icaltimetype start, std::string* note) {
  // Without both, libical gives DTSTART itself as the end.
  const bool has_end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) != nullptr ||
                       icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) != nullptr;
  const icaltimetype end = has_end ? icalcomponent_get_dtend(event) : icaltime_null_time();
  if (icaltime_is_null_time(end)) {
    if (start.is_date) return kSecondsPerDay;
    *note += std::string(note->empty() ? "" : "; ") + "ohne Ende: Dauer 5 Minuten";
    return 300;
  }
  return static_cast<long long>(icaltime_as_timet(WallClock(end))) - icaltime_as_timet(WallClock(start));
}

std::string TooMany() { return "ergäbe mehr als " + std::to_string(kMaxEventAppointments) + " Termine"; }

// The appointments of one occurrence, or why not: a DATE event gives one appointment without a
// time per day it covers.
std::string AddOccurrence(icaltimetype time, long long seconds, const AppointmentRecord& pattern,
                          const CalendarSystem& calendar, std::vector<AppointmentRecord>* out) {
  const LocalStart start = ToLocal(time, calendar);
  if (!start.in_range) return "liegt außerhalb der Jahre 1582–2399";
  AppointmentRecord record = pattern;
  record.date = start.day;
  if (start.minute == kNoTime) {
    const long long days = std::max(1LL, seconds / kSecondsPerDay);
    if (!calendar.IsJulianDayValid(static_cast<JulianDay>(std::min<long long>(start.day + days - 1, INT32_MAX)))) {
      return "liegt außerhalb der Jahre 1582–2399";
    }
    if (out->size() + static_cast<std::size_t>(days) > kMaxEventAppointments) return TooMany();
    for (long long day = 0; day < days; ++day) {
      record.date = static_cast<JulianDay>(start.day + day);
      out->push_back(record);
    }
    return "";
  }
  if (out->size() >= kMaxEventAppointments) return TooMany();
  if (!start.on_grid || seconds % 300 != 0) return "liegt nicht im 5-Minuten-Raster";
  if (seconds < 300) return "dauert weniger als 5 Minuten";
  if (start.minute + seconds / 60 > 24 * 60) return "endet erst nach Mitternacht";
  record.start_time = static_cast<std::int16_t>(start.minute);
  record.duration = static_cast<std::int16_t>(seconds / 60);
  out->push_back(record);
  return "";
}

ICalEvent ReadEvent(icalcomponent* event, JulianDay from, JulianDay to, const CalendarSystem& calendar) {
  ICalEvent result;
  const char* summary = icalcomponent_get_summary(event);
  const char* uid = icalcomponent_get_uid(event);
  result.label = Quotable(summary != nullptr ? summary : uid != nullptr ? uid : "");
  const icaltimetype start = icalcomponent_get_dtstart(event);
  if (icaltime_is_null_time(start)) {
    result.problem = "hat keinen Beginn (DTSTART)";
    return result;
  }
  AppointmentRecord pattern;
  pattern.text = TextOf(summary != nullptr ? summary : "", &result.note);
  result.area = XNumber(event, kAreaProperty, kHighestOrganisationNumber);
  result.department = XNumber(event, kDepartmentProperty, kHighestOrganisationNumber);
  pattern.recurrence = RecurrenceOf(event);
  if (const int duration = XNumber(event, kDurationProperty, 24 * 60); start.is_date && duration > 0) {
    pattern.duration = static_cast<std::int16_t>(duration);
  }
  const long long seconds = EventSeconds(event, start, &result.note);
  std::vector<icaltimetype> starts;
  if (!OccurrenceStarts(event, start, to, calendar, &starts, &result.problem)) return result;
  const bool recurring = IsSeries(event);
  for (const icaltimetype time : starts) {
    if (recurring) {
      const LocalStart local = ToLocal(time, calendar);
      if (local.in_range && local.day < from) continue;
    }
    result.problem = AddOccurrence(time, seconds, pattern, calendar, &result.appointments);
    if (!result.problem.empty()) {
      result.appointments.clear();
      break;
    }
  }
  return result;
}

// The text of the first parse error libical marked in `component` or below it, or "". The
// recursion is as deep as the nesting, which the reader limits before parsing.
std::string FirstError(icalcomponent* component) {
  if (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
    const char* text = icalproperty_get_xlicerror(error);
    return Quotable(text != nullptr ? text : "?");
  }
  for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
       inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
    std::string text = FirstError(inner);
    if (!text.empty()) return text;
  }
  return "";
}

// Whether `line` starts with the property name `prefix`, in any case as RFC 5545 allows.
bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && ::strncasecmp(line.data(), prefix.data(), prefix.size()) == 0;
}

// Why `text` is refused before parsing (too large, a line too long, nesting too deep), or "".
std::string ShapeProblem(std::string_view text) {
  if (text.size() > kMaxICalendarBytes) return "mehr als " + Megabytes(kMaxICalendarBytes);
  std::size_t line_length = 0;  // of the line so far, its folded parts joined
  int depth = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    const bool folded = !line.empty() && (line[0] == ' ' || line[0] == '\t');
    line_length = folded ? line_length + line.size() : line.size();
    if (line_length > kMaxICalendarLine) return "eine Zeile ist länger als " + Megabytes(kMaxICalendarLine);
    if (StartsWith(line, "BEGIN:") && ++depth > kMaxICalendarNesting) {
      return "Komponenten tiefer als " + std::to_string(kMaxICalendarNesting) + " Ebenen verschachtelt";
    }
    if (StartsWith(line, "END:") && depth > 0) --depth;
    pos = end + 1;
  }
  return "";
}

}  // namespace

std::string WriteICalendar(std::span<const Appointment> appointments, const DepartmentCollection& departments,
                           const AreaCollection& areas, const CalendarSystem& calendar, std::time_t stamp) {
  Component root(icalcomponent_new_vcalendar());
  icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(root.get(), icalproperty_new_prodid("-//Korvadex//Korvadex 1.0//DE"));
  const icaltimetype stamp_time = icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
  for (const Appointment& appointment : appointments) {
    icalcomponent_add_component(root.get(), EventOf(appointment, departments, areas, calendar, stamp_time));
  }
  // This variant returns a buffer the caller must free, so the text is copied before that.
  char* text = icalcomponent_as_ical_string_r(root.get());
  std::string result = text != nullptr ? text : "";
  icalmemory_free_buffer(text);
  return result;
}

ICalReading ReadICalendar(std::string_view text, JulianDay from, JulianDay to, const CalendarSystem& calendar) {
  icalerror_set_errors_are_fatal(0);
  const QuietStandardError quiet;
  ICalReading reading;
  const std::string terminated(text.substr(0, text.find('\0')));
  if (const std::string problem = ShapeProblem(terminated); !problem.empty()) {
    reading.error = "nicht lesbar: " + problem;
    return reading;
  }
  Component root(icalparser_parse_string(terminated.c_str()));
  if (root == nullptr || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
    reading.error = "keine iCalendar-Daten (BEGIN:VCALENDAR … END:VCALENDAR erwartet)";
    return reading;
  }
  if (const std::string error = FirstError(root.get()); !error.empty()) {
    reading.error = "fehlerhafte iCalendar-Daten: " + error;
    return reading;
  }
  std::size_t total = 0;
  for (icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
    reading.events.push_back(ReadEvent(event, from, to, calendar));
    total += reading.events.back().appointments.size();
    if (total > kMaxICalendarAppointments) {
      reading.events.clear();
      reading.error = "ergäbe mehr als " + std::to_string(kMaxICalendarAppointments) + " Termine";
      break;
    }
  }
  return reading;
}
