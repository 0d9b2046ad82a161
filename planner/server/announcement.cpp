#include "planner/server/announcement.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string hex = "x";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kHexDigits[value >> 4];
    hex += kHexDigits[value & 0xF];
  }
  return hex;
}

int HexDigit(char digit) {
  const char* found = std::strchr(kHexDigits, digit);
  return digit != '\0' && found != nullptr ? static_cast<int>(found - kHexDigits) : -1;
}

std::optional<std::string> Unhex(std::string_view field) {
  if (field.empty() || field.front() != 'x' || field.size() % 2 != 1) return std::nullopt;
  std::string bytes;
  for (std::size_t at = 1; at < field.size(); at += 2) {
    const int high = HexDigit(field[at]), low = HexDigit(field[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

std::vector<std::string_view> Fields(std::string_view payload) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0; at <= payload.size();) {
    const std::size_t end = std::min(payload.find(' ', at), payload.size());
    fields.push_back(payload.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

}  // namespace

Appointment AppointmentOfFields(const long long (&numbers)[6], std::string text, std::string_view recurrence) {
  Appointment appointment;
  appointment.record_number = static_cast<std::int32_t>(numbers[0]);
  AppointmentRecord& record = appointment.record;
  record.department_id = static_cast<std::int16_t>(numbers[1]);
  record.area_id = static_cast<std::int16_t>(numbers[2]);
  record.date = static_cast<JulianDay>(numbers[3]);
  record.start_time = static_cast<std::int16_t>(numbers[4]);
  record.duration = static_cast<std::int16_t>(numbers[5]);
  record.text = std::move(text);
  std::memcpy(record.recurrence.data(), recurrence.data(), std::min(recurrence.size(), record.recurrence.size()));
  appointment.RefreshSortKey();
  return appointment;
}

std::string EncodeAnnouncement(const Announcement& announcement) {
  if (announcement.kind == Announcement::Kind::kOrganisation) return "O";
  const Appointment& appointment = announcement.appointment;
  const AppointmentRecord& record = appointment.record;
  std::string payload = announcement.kind == Announcement::Kind::kRemoved ? "R" : "S";
  // Appended piece by piece: " " + a temporary string makes g++ 12 warn falsely (-Wrestrict).
  for (const long long number :
       {static_cast<long long>(appointment.record_number), static_cast<long long>(record.department_id),
        static_cast<long long>(record.area_id), static_cast<long long>(record.date),
        static_cast<long long>(record.start_time), static_cast<long long>(record.duration)}) {
    payload.append(" ").append(std::to_string(number));
  }
  payload.append(" ").append(Hex(record.text));
  payload.append(" ").append(Hex({reinterpret_cast<const char*>(record.recurrence.data()), record.recurrence.size()}));
  return payload;
}

std::optional<Announcement> DecodeAnnouncement(std::string_view payload) {
  if (payload == "O") return Announcement{};
  const std::vector<std::string_view> fields = Fields(payload);
  if (fields.size() != 9 || (fields[0] != "R" && fields[0] != "S")) return std::nullopt;
  long long numbers[6];
  for (int index = 0; index < 6; ++index) {
    const std::string_view field = fields[static_cast<std::size_t>(index) + 1];
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), numbers[index]);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  }
  const std::optional<std::string> text = Unhex(fields[7]), recurrence = Unhex(fields[8]);
  if (!text || !recurrence || text->size() > kMaxAppointmentText || recurrence->size() != kRecurrenceSize) {
    return std::nullopt;
  }
  Announcement announcement;
  announcement.kind = fields[0] == "R" ? Announcement::Kind::kRemoved : Announcement::Kind::kStored;
  announcement.appointment = AppointmentOfFields(numbers, *text, *recurrence);
  return announcement;
}
