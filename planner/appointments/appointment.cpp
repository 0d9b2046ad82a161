/*
 * Converts appointments to and from their fixed-length record and builds the byte strings by which
 * they are sorted and found. The record side stores integers low byte first, the key side high
 * byte first, so the Put and AppendKey helpers must not be exchanged. The three index keys hold
 * the same four fields in different orders.
 */
#include "planner/appointments/appointment.h"

#include <algorithm>
#include <cstring>

namespace {

// The text field fills bytes 8 to 108 (one length byte and 100 characters), so a larger
// kMaxAppointmentText would run into the date at 109.
constexpr int kTextOffset = 8;
constexpr int kDateOffset = 109;
constexpr int kStartOffset = 113;
constexpr int kDurationOffset = 115;
constexpr int kRecurrenceOffset = 117;

void Put32(std::uint8_t* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Shifting the unsigned bits gives the same bytes on any host: 510 (08:30) is 0x01FE and is
// written as FE 01.
void Put16(std::uint8_t* bytes, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(bits);
  bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

// The top byte is made unsigned before the shift, because as an int a value from 0x80 up would be
// shifted into the sign bit.
std::int32_t Get32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::int16_t Get16(const std::uint8_t* bytes) { return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace

void EncodeRecord(const AppointmentRecord& record, std::uint8_t* bytes) {
  // Clearing first gives the bytes behind a short text and the two reserved ones their zeros;
  // `bytes` must have room for the whole record.
  std::memset(bytes, 0, kAppointmentRecordLength);
  Put32(bytes, record.free_mark);
  Put16(bytes + 4, record.department_id);
  Put16(bytes + 6, record.area_id);
  const std::size_t length = std::min<std::size_t>(record.text.size(), kMaxAppointmentText);
  bytes[kTextOffset] = static_cast<std::uint8_t>(length);
  std::memcpy(bytes + kTextOffset + 1, record.text.data(), length);
  Put32(bytes + kDateOffset, record.date);
  Put16(bytes + kStartOffset, record.start_time);
  Put16(bytes + kDurationOffset, record.duration);
  std::memcpy(bytes + kRecurrenceOffset, record.recurrence.data(), kRecurrenceSize);
}

// The view points into `bytes` and is valid only as long as that buffer is unchanged.
std::string_view RecordText(const std::uint8_t* bytes) {
  const std::size_t length = std::min<std::size_t>(bytes[kTextOffset], kMaxAppointmentText);
  return {reinterpret_cast<const char*>(bytes + kTextOffset + 1), length};
}

AppointmentRecord DecodeRecord(const std::uint8_t* bytes) {
  AppointmentRecord record;
  DecodeRecord(bytes, &record);
  return record;
}

void DecodeRecord(const std::uint8_t* bytes, AppointmentRecord* record) {
  record->free_mark = Get32(bytes);
  record->department_id = Get16(bytes + 4);
  record->area_id = Get16(bytes + 6);
  const std::string_view text = RecordText(bytes);
  record->text.assign(text.data(), text.size());
  record->date = Get32(bytes + kDateOffset);
  record->start_time = Get16(bytes + kStartOffset);
  record->duration = Get16(bytes + kDurationOffset);
  std::memcpy(record->recurrence.data(), bytes + kRecurrenceOffset, kRecurrenceSize);
}

// Each piece with one append: keys are made for every record a query or rebuild reads.
void AppendKey32(std::string* key, std::int32_t value) {
  // High byte first makes bytewise order equal numeric order for values from 0 up: 2460000 becomes
  // 00 25 89 60. The explicit length is needed because a key may contain zero bytes.
  const auto bits = static_cast<std::uint32_t>(value);
  const char bytes[] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                        static_cast<char>(bits)};
  key->append(bytes, sizeof bytes);
}

void AppendKey16(std::string* key, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  const char bytes[] = {static_cast<char>(bits >> 8), static_cast<char>(bits)};
  key->append(bytes, sizeof bytes);
}

// Must run after a change of date or start time, or the set compares by the old values.
void Appointment::RefreshSortKey() {
  sort_key.clear();
  AppendKey32(&sort_key, record.date);
  AppendKey16(&sort_key, record.start_time);
}

Appointment NewAppointment(JulianDay date, const AreaCollection& areas) {
  Appointment appointment;
  appointment.record.date = date;
  // Only the department is preset; area_id keeps its default.
  if (!areas.Empty()) appointment.record.department_id = areas.At(0)->department_number;
  appointment.RefreshSortKey();
  return appointment;
}

// Its first six bytes equal sort_key, so this index and AppointmentSet agree on date and time.
std::string DateKey(const AppointmentRecord& record) {
  std::string key;
  AppendKey32(&key, record.date);
  AppendKey16(&key, record.start_time);
  AppendKey16(&key, record.department_id);
  AppendKey16(&key, record.area_id);
  return key;
}

// With the department in front, its appointments in a span of days lie next to each other in the
// index and one key range covers them.
std::string DepartmentKey(const AppointmentRecord& record) {
  std::string key;
  AppendKey16(&key, record.department_id);
  AppendKey32(&key, record.date);
  AppendKey16(&key, record.start_time);
  AppendKey16(&key, record.area_id);
  return key;
}

std::string AreaKey(const AppointmentRecord& record) {
  std::string key;
  AppendKey16(&key, record.area_id);
  AppendKey32(&key, record.date);
  AppendKey16(&key, record.start_time);
  AppendKey16(&key, record.department_id);
  return key;
}

// Appointments never stored all have number 0, so a search for 0 finds the first of them.
Appointment* FindInSet(const AppointmentSet& set, std::int32_t record_number) {
  return set.FirstThat([record_number](const Appointment& a) { return a.record_number == record_number; });
}
