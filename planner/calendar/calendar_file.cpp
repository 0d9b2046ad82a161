/*
 * Converts calendar files between their bytes and a CalendarFileImage. Decoding checks the header,
 * copies it unchanged, then consumes names and rules from the front of a shrinking view, testing
 * the remaining size before each read. Encoding writes the same parts in the same order, with the
 * header exactly as held. The header functions read and patch single fields in place, so whoever
 * changes the list of holidays must also set the count in the header before encoding.
 */
#include "planner/calendar/calendar_file.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint16_t ReadWord(const char* bytes) {
  // The casts to unsigned keep a byte of 80h or more from being sign-extended into the high half.
  // The bytes F4h 01h give 244 + 256 = 500.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8);
}

void WriteWord(std::uint16_t word, char* bytes) {
  bytes[0] = static_cast<char>(word & 0xFF);
  bytes[1] = static_cast<char>(word >> 8);
}

// Reads `count` length-prefixed names from *bytes; false when they run past its end.
bool ReadNames(std::string_view* bytes, int count, std::vector<std::string>* names) {
  names->clear();
  for (int i = 0; i < count; ++i) {
    // An empty view has no length byte to read. A length of 0 is valid, though, and yields an
    // empty name.
    if (bytes->empty()) return false;
    const std::size_t length = static_cast<std::uint8_t>(bytes->front());
    // The length byte counts too: a name of 6 characters needs 7 bytes. Names read before a
    // failure stay in the list.
    if (bytes->size() < 1 + length) return false;
    names->emplace_back(bytes->substr(1, length));
    bytes->remove_prefix(1 + length);
  }
  return true;
}

void AppendName(const std::string& name, std::string* out) {
  // The length must fit in one byte, so a name of 300 characters is written as its first 255.
  const std::size_t length = std::min(name.size(), kMaxNameLength);
  out->push_back(static_cast<char>(length));
  out->append(name, 0, length);
}

// Reads 11 bytes without a size check; DecodeCalendarFile has made sure that they are there. The
// offsets must stay the same as in AppendRule.
HolidayRule DecodeRule(const char* bytes) {
  HolidayRule rule;
  rule.active = static_cast<std::uint8_t>(bytes[0]);
  rule.from_year = static_cast<std::int16_t>(ReadWord(bytes + 1));
  rule.to_year = static_cast<std::int16_t>(ReadWord(bytes + 3));
  rule.kind = bytes[5];
  rule.value = static_cast<std::int16_t>(ReadWord(bytes + 6));
  rule.reserved = ReadWord(bytes + 8);
  rule.weekday = static_cast<std::uint8_t>(bytes[10]);
  return rule;
}

void AppendRule(const HolidayRule& rule, std::string* out) {
  char bytes[kHolidayRuleSize];
  bytes[0] = static_cast<char>(rule.active);
  WriteWord(static_cast<std::uint16_t>(rule.from_year), bytes + 1);
  WriteWord(static_cast<std::uint16_t>(rule.to_year), bytes + 3);
  bytes[5] = rule.kind;
  WriteWord(static_cast<std::uint16_t>(rule.value), bytes + 6);
  WriteWord(rule.reserved, bytes + 8);
  bytes[10] = static_cast<char>(rule.weekday);
  out->append(bytes, kHolidayRuleSize);
}

}  // namespace

bool IsCalendarHeader(std::string_view header) {
  // The size test must come first, as the kind is read by index right after it.
  if (header.size() < kCalendarHeaderSize) return false;
  const char kind = header[kKindOffset];
  return header.substr(0, kSignature.size()) == kSignature && (kind == 'G' || kind == 'E');
}

CalendarFileStatus DecodeCalendarFile(std::string_view bytes, CalendarFileImage* image) {
  if (!IsCalendarHeader(bytes)) return CalendarFileStatus::kNotCalendar;
  std::memcpy(image->header.data(), bytes.data(), kCalendarHeaderSize);
  const CalendarHeader& header = image->header;
  // The arithmetic and every name lookup rely on 7 weekdays and 12 months; the planner never
  // writes other counts, nor a negative holiday count.
  const int holiday_count = HeaderHolidayCount(header);
  // A negative count has to be refused here: cast to an unsigned size further down, it would
  // become a huge number.
  if (header[kWeekdayCountOffset] != kWeekdayNameCount || header[kMonthCountOffset] != kMonthNameCount ||
      holiday_count < 0) {
    return CalendarFileStatus::kNotCalendar;
  }
  bytes.remove_prefix(kCalendarHeaderSize);
  std::vector<std::string> holiday_names;
  // The order of the calls is the order in the file, since each one moves `bytes` past what it
  // read. Afterwards the rules need 11 bytes each, so 10 holidays require at least 110 remaining
  // bytes.
  if (!ReadNames(&bytes, kWeekdayNameCount, &image->weekday_names) ||
      !ReadNames(&bytes, kMonthNameCount, &image->month_names) || !ReadNames(&bytes, holiday_count, &holiday_names) ||
      bytes.size() < static_cast<std::size_t>(holiday_count) * kHolidayRuleSize) {
    return CalendarFileStatus::kTruncated;
  }
  image->holidays.clear();
  image->holidays.reserve(holiday_names.size());
  for (std::string& name : holiday_names) {
    // The first rule belongs to the first name, and so on; name and rule meet only here.
    image->holidays.push_back({DecodeRule(bytes.data()), std::move(name)});
    bytes.remove_prefix(kHolidayRuleSize);
  }
  return CalendarFileStatus::kOk;
}

std::string EncodeCalendarFile(const CalendarFileImage& image) {
  std::string out(image.header.data(), kCalendarHeaderSize);
  for (const std::string& name : image.weekday_names) AppendName(name, &out);
  for (const std::string& name : image.month_names) AppendName(name, &out);
  // Two passes over the holidays, because the file holds all names before the first rule.
  for (const Holiday& holiday : image.holidays) AppendName(holiday.name, &out);
  for (const Holiday& holiday : image.holidays) AppendRule(holiday.rule, &out);
  return out;
}

CalendarHeader MakeCalendarHeader(char kind, int holiday_count, const Weekend& weekend) {
  CalendarHeader header{};
  std::memcpy(header.data(), kSignature.data(), kSignature.size());
  header[kKindOffset] = kind;
  header[kWeekdayCountOffset] = kWeekdayNameCount;
  header[kMonthCountOffset] = kMonthNameCount;
  SetHeaderHolidayCount(holiday_count, &header);
  SetHeaderWeekend(weekend, &header);
  return header;
}

int HeaderHolidayCount(const CalendarHeader& header) {
  // The cast through 16 signed bits makes FFh FFh read as -1, not 65535, which lets
  // DecodeCalendarFile detect it.
  return static_cast<std::int16_t>(ReadWord(header.data() + kHolidayCountOffset));
}

void SetHeaderHolidayCount(int count, CalendarHeader* header) {
  // Only the low 16 bits are kept, so counts from 0 to 32767 read back unchanged.
  WriteWord(static_cast<std::uint16_t>(count), header->data() + kHolidayCountOffset);
}

Weekend HeaderWeekend(const CalendarHeader& header) {
  // Any non-zero flag byte counts as active, while SetHeaderWeekend writes exactly 1 or 0.
  return {static_cast<std::uint8_t>(header[kFirstWeekendDayOffset]), header[kFirstWeekendActiveOffset] != 0,
          static_cast<std::uint8_t>(header[kSecondWeekendDayOffset]), header[kSecondWeekendActiveOffset] != 0};
}

void SetHeaderWeekend(const Weekend& weekend, CalendarHeader* header) {
  (*header)[kFirstWeekendDayOffset] = static_cast<char>(weekend.first_day);
  (*header)[kFirstWeekendActiveOffset] = weekend.first_active ? 1 : 0;
  (*header)[kSecondWeekendDayOffset] = static_cast<char>(weekend.second_day);
  (*header)[kSecondWeekendActiveOffset] = weekend.second_active ? 1 : 0;
}
