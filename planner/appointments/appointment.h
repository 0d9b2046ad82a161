// The appointment ("Termin"): its 136-byte record in PLAN.TER, the object the planner works with,
// the keys of the three index files, and AppointmentSet, the sorted set in which queries hand
// appointments to the views.
//
// Record of PLAN.TER (integers little-endian, signed):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       4     FreeMark: 0 in every live record; the free-list link in a released one
//   4       2     DepartmentId: Number of the department
//   6       2     AreaId: Number of the booked area
//   8       101   Text: length byte and up to 100 characters (code page 437); bytes behind the
//                 text are written as zero and not significant
//   109     4     Date: JulianDay
//   113     2     StartTime: minutes since midnight on the 5-minute grid, -1 = no time
//   115     2     Duration: minutes, a multiple of 5, at least 5
//   117     17    Recurrence: the recurrence rule, kept here as opaque bytes
//   134     2     reserved, written as 0
//
// Record 0 is the record file's header (planner/storage/record_file.h), record length 136.
//
// Index keys are 10 bytes, compared bytewise; numbers are written most significant byte first,
// so StartTime -1 (FF FF) sorts after every real time of its day:
//
//   PLANDAT.IDX  Date (4), StartTime (2), DepartmentId (2), AreaId (2)
//   PLANABT.IDX  DepartmentId (2), Date (4), StartTime (2), AreaId (2)
//   PLANBER.IDX  AreaId (2), Date (4), StartTime (2), DepartmentId (2)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/checked_collection.h"
#include "common/text.h"
#include "planner/calendar/calendar_system.h"
#include "planner/organisation/organisation.h"

inline constexpr int kAppointmentRecordLength = 136;
inline constexpr int kMaxAppointmentText = 100;
inline constexpr int kRecurrenceSize = 17;
inline constexpr int kAppointmentKeyLength = 10;

// The 17 bytes of the recurrence rule; their meaning belongs to the recurrence subsystem.
using RecurrenceBytes = std::array<std::uint8_t, kRecurrenceSize>;

// The stored fields of an appointment.
struct AppointmentRecord {
  std::int32_t free_mark = 0;         // 0 in a live record
  std::int16_t department_id = 0;     // Number of the department
  std::int16_t area_id = 0;           // Number of the area
  std::string text;                   // at most kMaxAppointmentText characters
  JulianDay date = 0;                 // the day of the appointment
  std::int16_t start_time = kNoTime;  // minutes since midnight, kNoTime = without a time
  std::int16_t duration = 5;          // minutes
  RecurrenceBytes recurrence{};       // the recurrence rule
};

// The record's 136 bytes. A text longer than 100 characters is cut.
void EncodeRecord(const AppointmentRecord& record, std::uint8_t* bytes);
// Reads 136 bytes; a length byte above 100 is taken as 100, so any bytes give a record.
AppointmentRecord DecodeRecord(const std::uint8_t* bytes);
// The same into *record, whose text keeps its memory: for loops over many records.
void DecodeRecord(const std::uint8_t* bytes, AppointmentRecord* record);
// The text of the record's 136 bytes, without decoding the rest.
std::string_view RecordText(const std::uint8_t* bytes);

struct Appointment {
  // Date and StartTime as in the index keys (6 bytes); the set's order.
  void RefreshSortKey();

  std::int32_t record_number = 0;  // number in PLAN.TER; 0 while never stored
  bool delete_on_store = false;    // storing deletes the record instead of writing it
  bool marked = false;             // selection mark of the list windows; not stored
  AppointmentRecord record;
  std::string sort_key;  // refreshed whenever the record is read or stored
};

// A new appointment with the defaults: `date`, no time, duration 5, and the department of the
// first area of `areas` (0 when there is none).
Appointment NewAppointment(JulianDay date, const AreaCollection& areas);

// The keys of the three indexes.
std::string DateKey(const AppointmentRecord& record);
std::string DepartmentKey(const AppointmentRecord& record);
std::string AreaKey(const AppointmentRecord& record);
// Big-endian pieces of keys.
void AppendKey32(std::string* key, std::int32_t value);
void AppendKey16(std::string* key, std::int16_t value);

// The order of AppointmentSet: SortKey, then Text.
struct AppointmentOrder {
  bool operator()(const Appointment& a, const Appointment& b) const {
    const int order = a.sort_key.compare(b.sort_key);
    return order != 0 ? order < 0 : a.record.text < b.record.text;
  }
};

// Kinds of the query that filled a set.
enum class QueryKind : std::uint8_t { kNone = 255, kDepartment = 0, kArea = 1, kDate = 2 };

// Copies of appointments ordered by date, time and text; equal ones keep the order in which they
// came. The filter fields tell the views which appointments belong in the set.
class AppointmentSet : public CheckedSortedCollection<Appointment, AppointmentOrder> {
 public:
  std::string view_text;  // owned by the views
  JulianDay date_from = 0;
  JulianDay date_to = 2147483647;
  std::int16_t area_from = 0;
  std::int16_t area_to = 32767;
  std::int16_t department_from = 0;
  std::int16_t department_to = 32767;
  std::uint8_t period_kind = 0;             // set and used by the list windows
  QueryKind query_kind = QueryKind::kNone;  // recorded when a query completed
};

// The first appointment of `set` with `record_number`, or nullptr.
Appointment* FindInSet(const AppointmentSet& set, std::int32_t record_number);
