// iCalendar text written for appointments, and read as other programs write it.
#include "planner/ical/ical_calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "common/cp437.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/time_zone.h"

namespace {

using namespace text_literals;

// Local times are those of Berlin in every test.
class ICalendarTest : public ::testing::Test {
 protected:
  // Declared before calendar_, so it is constructed first and destroyed last; the zone is in place
  // while the calendar is made and during each test body.
  TimeZone berlin_{"Europe/Berlin"};

  // "Mo 5.1.2026 09:00 60 Text" for each appointment of the events, "! problem" for a refused
  // event, "~ note" for a note.
  std::string Describe(const ICalReading& reading) const {
    // Events come out in the order of the reading. One without appointments, problem or note adds
    // no line at all, so a lost event shows as a missing line in the comparison.
    std::string text;
    for (const ICalEvent& event : reading.events) {
      for (const AppointmentRecord& record : event.appointments) {
        int day = 0, month = 0, year = 0;
        calendar_->JulianToDate(record.date, &day, &month, &year);
        // The duration is printed for untimed appointments too: a day event reads as "- 5". The
        // text is converted from codepage 437 so that the expected strings can be written in UTF-8
        // like the rest of the source.
        text += calendar_->WeekdayNameOf(record.date).substr(0, 2) + " " + std::to_string(day) + "." +
                std::to_string(month) + "." + std::to_string(year) + " " +
                (record.start_time == kNoTime ? std::string("-") : TimeText(record.start_time)) + " " +
                std::to_string(record.duration) + " " + cp437::ToUtf8(record.text) + "\n";
      }
      // Problem and note are tested separately from the appointments. An event that was read but
      // altered gives its appointment lines followed by the "~" line, as the emoji case does.
      if (!event.problem.empty()) text += "! " + event.label + ": " + event.problem + "\n";
      if (!event.note.empty()) text += "~ " + event.note + "\n";
    }
    return text;
  }

  std::unique_ptr<HolidayCalendar> calendar_ = MakeCalendar();
};

// Puts nothing between the parts, so each component passed in must end with its own CRLF;
// otherwise its last line would run into END:VCALENDAR.
std::string Calendar(const std::string& events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// Each property line in `lines` must end with CRLF. The UID is the same for each event made here,
// which does no harm as long as a calendar holds just one of them.
std::string Event(const std::string& lines) { return "BEGIN:VEVENT\r\nUID:x\r\n" + lines + "END:VEVENT\r\n"; }

// On 5 January 2026 the STANDARD part applies, with offset -0500: 09:00 in New York is 14:00 UTC
// and 15:00 in Berlin, the time the TZID case expects.
constexpr char kNewYork[] =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// The changes fall on the last Sundays of March and October, in 2027 on 28 March and 31 October.
// The summer time cases use exactly these days. Both rules start in 1970, ahead of the dates
// tested.
constexpr char kBerlin[] =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// An event in Berlin's time from `start` to `end` (local times of the file).
std::string BerlinEvent(const char* start, const char* end, const char* summary) {
  // The VTIMEZONE goes into the same calendar as the event, so that the TZID of both times refers
  // to a definition inside the text.
  return std::string(kBerlin) + Event(std::string("DTSTART;TZID=Europe/Berlin:") + start +
                                      "\r\nDTEND;TZID=Europe/Berlin:" + end + "\r\nSUMMARY:" + summary + "\r\n");
}

// One event text and the complete output of Describe for it, with one line for each appointment,
// problem or note, in that order.
struct ReadCase {
  const char* id;
  // A std::string, because most cases are put together at run time by Event and BerlinEvent.
  std::string events;  // inside the VCALENDAR
  const char* expected;
};

// Some expectations rest on rules of the format. DTEND is exclusive, so 5 to 7 January as dates
// gives two days. EXDATE takes an occurrence away after COUNT has been applied, so three become
// two. Wall-clock time decides the duration: 01:30 to 04:30 stays 180 minutes, although 120
// minutes pass in spring and 240 in autumn. The oversized series spans 26659 days per occurrence,
// so eight occurrences already exceed 200000 appointments.
TEST_F(ICalendarTest, ReadsWhatOtherProgramsWrite) {
  // clang-format off
  const ReadCase cases[] = {
      {"all-day over two days",
       Event("DTSTART;VALUE=DATE:20260105\r\nDTEND;VALUE=DATE:20260107\r\nSUMMARY:Messe\r\n"),
       "Mo 5.1.2026 - 5 Messe\nDi 6.1.2026 - 5 Messe\n"},
      {"UTC", Event("DTSTART:20260105T080000Z\r\nDTEND:20260105T090000Z\r\nSUMMARY:Call\r\n"),
       "Mo 5.1.2026 09:00 60 Call\n"},
      {"TZID with its VTIMEZONE",
       std::string(kNewYork) + Event("DTSTART;TZID=America/New_York:20260105T090000\r\n"
                                     "DTEND;TZID=America/New_York:20260105T093000\r\nSUMMARY:Standup\r\n"),
       "Mo 5.1.2026 15:00 30 Standup\n"},
      // The planner keeps wall-clock times: an appointment runs from the local start to the local
      // end the file names, also across a change of summer time; a start in the spring gap is
      // read with the offset before the gap (RFC 5545), so 02:30 is 03:30.
      {"a start in the spring gap", BerlinEvent("20270328T023000", "20270328T043000", "Lücke"),
       "So 28.3.2027 03:30 60 Lücke\n"},
      {"across the spring change", BerlinEvent("20270328T013000", "20270328T043000", "Frühling"),
       "So 28.3.2027 01:30 180 Frühling\n"},
      {"across the autumn change", BerlinEvent("20271031T013000", "20271031T043000", "Herbst"),
       "So 31.10.2027 01:30 180 Herbst\n"},
      {"floating time with DURATION", Event("DTSTART:20260105T143000\r\nDURATION:PT45M\r\nSUMMARY:Arzt\r\n"),
       "Mo 5.1.2026 14:30 45 Arzt\n"},
      {"weekly with COUNT",
       Event("DTSTART:20260105T100000\r\nDTEND:20260105T110000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Jour fixe\r\n"),
       "Mo 5.1.2026 10:00 60 Jour fixe\nMo 12.1.2026 10:00 60 Jour fixe\nMo 19.1.2026 10:00 60 Jour fixe\n"},
      {"weekly with UNTIL",
       Event("DTSTART:20260105T100000\r\nDTEND:20260105T101500\r\n"
             "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260114T235959Z\r\nSUMMARY:Sport\r\n"),
       "Mo 5.1.2026 10:00 15 Sport\nMi 7.1.2026 10:00 15 Sport\nMo 12.1.2026 10:00 15 Sport\n"
       "Mi 14.1.2026 10:00 15 Sport\n"},
      {"EXDATE",
       Event("DTSTART:20260105T100000\r\nDTEND:20260105T110000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
             "EXDATE:20260112T100000\r\nSUMMARY:Kurs\r\n"),
       "Mo 5.1.2026 10:00 60 Kurs\nMo 19.1.2026 10:00 60 Kurs\n"},
      {"a series without end, over the period only",
       Event("DTSTART:20251201T070000\r\nDTEND:20251201T071000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Medizin\r\n"),
       "Mo 5.1.2026 07:00 10 Medizin\nMo 12.1.2026 07:00 10 Medizin\nMo 19.1.2026 07:00 10 Medizin\n"},
      {"folded long line",
       Event("DTSTART:20260105T120000\r\nDTEND:20260105T130000\r\n"
             "SUMMARY:Ein sehr langer Betreff\r\n , der auf mehrere Zeilen gefaltet\r\n\t wurde\r\n"),
       "Mo 5.1.2026 12:00 60 Ein sehr langer Betreff, der auf mehrere Zeilen gefaltet wurde\n"},
      {"umlauts", Event("DTSTART:20260105T120000\r\nDTEND:20260105T130000\r\nSUMMARY:Übergabe an Jürgen\\, Maß\r\n"),
       "Mo 5.1.2026 12:00 60 Übergabe an Jürgen, Maß\n"},
      {"emoji", Event("DTSTART:20260105T120000\r\nDTEND:20260105T130000\r\nSUMMARY:Feier 🎉\r\n"),
       "Mo 5.1.2026 12:00 60 Feier ?\n~ Zeichen ohne Entsprechung in Codepage 437 durch „?“ ersetzt: 🎉\n"},
      {"off the grid", Event("DTSTART:20260105T120300\r\nDTEND:20260105T130300\r\nSUMMARY:Schief\r\n"),
       "! Schief: liegt nicht im 5-Minuten-Raster\n"},
      {"an occurrence of a series off the grid",
       Event("DTSTART:20260105T120000\r\nDTEND:20260105T120700\r\nRRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Kurz\r\n"),
       "! Kurz: liegt nicht im 5-Minuten-Raster\n"},
      {"before 1582", Event("DTSTART:15000105T120000\r\nDTEND:15000105T130000\r\nSUMMARY:Alt\r\n"),
       "! Alt: liegt außerhalb der Jahre 1582–2399\n"},
      {"past midnight", Event("DTSTART:20260105T230000\r\nDURATION:PT2H\r\nSUMMARY:Nacht\r\n"),
       "! Nacht: endet erst nach Mitternacht\n"},
      {"no start", Event("SUMMARY:Leer\r\n"), "! Leer: hat keinen Beginn (DTSTART)\n"},
      {"a day event over decades, repeated (a small file asking for a million appointments)",
       Event("DTSTART;VALUE=DATE:20260105\r\nDTEND;VALUE=DATE:20990101\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Riesig\r\n"),
       "! Riesig: ergäbe mehr als 200000 Termine\n"},
      {"a time without end or duration: five minutes", Event("DTSTART:20260105T120000\r\nSUMMARY:Kurz\r\n"),
       "Mo 5.1.2026 12:00 5 Kurz\n~ ohne Ende: Dauer 5 Minuten\n"},
      {"a day without end: that day", Event("DTSTART;VALUE=DATE:20260105\r\nSUMMARY:Tag\r\n"),
       "Mo 5.1.2026 - 5 Tag\n"},
  };
  // clang-format on
  for (const ReadCase& c : cases) {
    // The period bounds a series without end: the weekly one starting on 1 December 2025 yields
    // just 5, 12 and 19 January, neither 29 December nor 26 January.
    const ICalReading reading = ReadICalendar(Calendar(c.events), kMonday, kMonday + 16, *calendar_);
    // `error` speaks for the whole text. A refused event carries its reason in `problem`, so
    // `error` must stay empty in the refusal cases as well.
    EXPECT_EQ(reading.error, "") << c.id;
    EXPECT_EQ(Describe(reading), c.expected) << c.id;
  }
}

// A start that cannot be parsed rejects the whole text, whereas an event without DTSTART is
// refused alone in the test above. An event outside a VCALENDAR is rejected too.
TEST_F(ICalendarTest, MalformedTextIsRefusedWhole) {
  const char* cases[] = {
      "",
      "Hallo",
      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:morgen\r\nSUMMARY:Kaputt\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
      "BEGIN:VEVENT\r\nDTSTART:20260105T120000\r\nEND:VEVENT\r\n",
  };
  for (const char* text : cases) {
    const ICalReading reading = ReadICalendar(text, kMonday, kMonday + 2, *calendar_);
    // Just the presence of a message is required here, not its wording.
    EXPECT_NE(reading.error, "") << text;
    // With an error no events may come back, so a caller cannot take over half a file.
    EXPECT_TRUE(reading.events.empty()) << text;
  }
  // A stray END is a fault libical only prints on standard error: the reader keeps that quiet
  // (and standard error works afterwards) and finds no event.
  ::testing::internal::CaptureStderr();
  const ICalReading stray = ReadICalendar("BEGIN:VCALENDAR\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 0, 0, *calendar_);
  // The captured text must equal this one line. A message from the parser would stand before it,
  // and a stream left redirected would lose it.
  std::fputs("danach\n", stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "danach\n");
  EXPECT_TRUE(stray.events.empty());
}

// Hostile files are refused before the parser sees them, and no message echoes them whole.
TEST_F(ICalendarTest, HostileShapesAreRefusedUnreadAndQuotedShort) {
  // 90000 lines of 9 bytes make 810000 bytes in short lines, so the depth is what gets refused
  // here and not the length of a line.
  std::string nested;
  for (int i = 0; i < 90000; ++i) nested += "BEGIN:X\r\n";
  struct Case {
    const char* id;
    std::string text;
    const char* error;
  };
  // clang-format off
  const Case cases[] = {
      {"nesting", Calendar(nested), "nicht lesbar: Komponenten tiefer als 8 Ebenen verschachtelt"},
      {"long line", Calendar(Event("DTSTART:20260105T120000\r\nSUMMARY:" + std::string(kMaxICalendarLine, 'x') + "\r\n")),
       "nicht lesbar: eine Zeile ist länger als 1 MB"},
      {"long folded line",
       Calendar(Event("DTSTART:20260105T120000\r\nSUMMARY:x\r\n" + std::string(3, ' ') + std::string(kMaxICalendarLine, 'y') + "\r\n")),
       "nicht lesbar: eine Zeile ist länger als 1 MB"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ICalReading reading = ReadICalendar(c.text, kMonday, kMonday + 2, *calendar_);
    // The exact wording is compared, which shows that the intended limit was hit and not a general
    // parse error.
    EXPECT_EQ(reading.error, c.error) << c.id;
    EXPECT_TRUE(reading.events.empty()) << c.id;
  }
  // Nesting as deep as a time zone's is fine.
  EXPECT_EQ(ReadICalendar(Calendar(kNewYork), kMonday, kMonday, *calendar_).error, "");

  // A long summary, not UTF-8 and with control characters, is quoted short and clean.
  const std::string summary = "\x01\xFF" + std::string(200, 'a');
  // The start at 12:03 is off the 5-minute grid. The event is therefore refused but still listed,
  // and its label is what gets quoted.
  const ICalReading reading = ReadICalendar(Calendar(Event("DTSTART:20260105T120300\r\nSUMMARY:" + summary + "\r\n")),
                                            kMonday, kMonday, *calendar_);
  // Stops the test here if the event is missing, since the next line indexes into the list.
  ASSERT_EQ(reading.events.size(), 1u);
  // The control character and the invalid byte each become one "?" and count towards the limit,
  // which leaves room for kMaxQuotedCharacters - 2 letters. The ellipsis comes on top of the
  // limit.
  EXPECT_EQ(reading.events[0].label, "??" + std::string(kMaxQuotedCharacters - 2, 'a') + "…");
}

// Comparing encoded bytes covers every encoded field in one step. The length is passed explicitly,
// because the record may contain zero bytes that would otherwise end the string.
std::string EncodedRecord(const AppointmentRecord& record) {
  std::uint8_t bytes[kAppointmentRecordLength];
  EncodeRecord(record, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Takes the department before the area, while MakeAppointment wants the area first and the
// department last. All are plain integers, so a mix-up would compile without complaint.
Appointment Stored(std::int32_t number, int department, int area, JulianDay date, int start, int duration,
                   const std::string& text) {
  Appointment appointment = MakeAppointment(area, date, start, duration, text, department);
  appointment.record_number = number;
  return appointment;
}

// Checks the writer in two ways: byte for byte against a stored file, then by reading the text
// back and comparing the records.
TEST_F(ICalendarTest, WritesTheExpectedCalendar) {
  DepartmentCollection departments;
  AreaCollection areas;
  auto department = std::make_unique<Department>();
  department->number = 2;
  // The comma has to be escaped in iCalendar text values, and the umlaut converted from codepage
  // 437.
  department->name = "Küche, Keller"_cp;
  departments.Insert(std::move(department));
  auto area = std::make_unique<Area>();
  area->number = 7;
  area->name = "Herd";
  area->department_number = 2;
  areas.Insert(std::move(area));
  // Each entry brings an edge case. The first has a semicolon and an umlaut; the second no time
  // but a duration of 30, which must not come back as the 5 of a foreign day event. The third ends
  // exactly at midnight, which is still allowed, and its 100 characters exceed the 75 octets after
  // which lines are folded. The fourth names a department and an area that are not in the
  // collections.
  std::vector<Appointment> appointments = {
      Stored(1, 2, 7, kMonday, 8 * 60, 30, "Frühstück; danach Abwasch"_cp),
      Stored(4, 2, 7, kMonday, kNoTime, 30, "Inventur"),
      Stored(9, 2, 7, kMonday + 1, 23 * 60, 60, std::string(100, 'x')),
      Stored(12, 3, 5, kMonday + 2, 10 * 60, 5, "ohne Bereich"),
  };
  // Nonzero bytes at two places in the recurrence field make the comparison below fail if the
  // field is lost on the way.
  appointments[1].record.recurrence[0] = 0x01;
  appointments[1].record.recurrence[16] = 0xFE;
  const std::string written = WriteICalendar(appointments, departments, areas, *calendar_, 1767225600);
  // Binary mode keeps the CRLF line ends as stored. If the file cannot be opened, `expected` stays
  // empty and the comparison fails.
  std::ifstream file(KORVADEX_ICAL_TEST_DATA "/export.ics", std::ios::binary);
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(written, expected.str());

  // Read back, every field comes back (the numbers through the X- properties).
  const ICalReading reading = ReadICalendar(written, 0, 0, *calendar_);
  ASSERT_EQ(reading.error, "");
  // The loop uses one index for both lists, so their sizes must agree first; it also relies on the
  // events keeping the order of the appointments.
  ASSERT_EQ(reading.events.size(), appointments.size());
  for (std::size_t i = 0; i < appointments.size(); ++i) {
    const ICalEvent& event = reading.events[i];
    ASSERT_EQ(event.appointments.size(), 1u) << i;
    AppointmentRecord record = event.appointments[0];
    // The reader hands over area and department beside the record, so both are copied in before
    // encoding. The record number lies outside the record and is not compared.
    record.area_id = static_cast<std::int16_t>(event.area);
    record.department_id = static_cast<std::int16_t>(event.department);
    const AppointmentRecord& original = appointments[i].record;
    EXPECT_EQ(EncodedRecord(record), EncodedRecord(original)) << i;
  }
}

}  // namespace
