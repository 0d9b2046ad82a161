// The holiday calendar file (*.GK3) and its parts in memory.
//
// A binary file; fields follow each other without gaps, integers little-endian.
//
// Header, 75 bytes:
//   OFFSET SIZE DESCRIPTION
//        0    1 signature length, 65
//        1   65 signature text (kSignature), ending with the end-of-file character 1Ah
//       66    1 kind: "G" (standard) or "E" (a holiday on a weekend day frees the next working day)
//       67    1 weekday-name count, 7
//       68    1 month-name count, 12 (the months per year)
//       69    2 holiday count H, signed
//       71    1 first weekend day (weekday number, 0 = Monday ... 6 = Sunday)
//       72    1 first weekend day active (1 = non-working)
//       73    1 second weekend day
//       74    1 second weekend day active
// Then: the weekday names, the month names and the H holiday names, each a length byte and that
// many code page 437 characters; then the H holiday rules, 11 bytes each, in the order of the
// names:
//   OFFSET SIZE DESCRIPTION
//        0    1 active: 1 = the holiday makes its day non-working, 0 = only listed
//        1    2 first year, signed; 0 = no limit
//        3    2 last year, signed; 0 = no limit
//        5    1 kind: "D" fixed date, "W" first weekday on or after a date, "O" Easter Sunday
//               + days, "A" First Sunday of Advent + days, "S" leap day
//        6    2 value, signed: day of the year in a common year ("D", "W"), distance in days
//               ("O", "A"), 1 ("S")
//        8    2 reserved, kept as read
//       10    1 weekday for kind "W"
//
// Bytes after the last rule are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kCalendarHeaderSize = 75;
inline constexpr std::size_t kHolidayRuleSize = 11;
inline constexpr int kWeekdayNameCount = 7;
inline constexpr int kMonthNameCount = 12;
inline constexpr std::size_t kMaxNameLength = 255;

// Length byte and text of the signature every calendar file starts with (66 bytes).
inline constexpr std::string_view kSignature =
    "\x41Korvadex-Kalendarium: Feiertage, Wochenende, Namen. Format 3.0\r\n\x1A";
static_assert(kSignature.size() == 66 && kSignature[0] == 65);

// Offsets of the header fields.
enum CalendarHeaderOffset : std::size_t {
  kKindOffset = 66,
  kWeekdayCountOffset = 67,
  kMonthCountOffset = 68,
  kHolidayCountOffset = 69,
  kFirstWeekendDayOffset = 71,
  kFirstWeekendActiveOffset = 72,
  kSecondWeekendDayOffset = 73,
  kSecondWeekendActiveOffset = 74,
};

using CalendarHeader = std::array<char, kCalendarHeaderSize>;

// One holiday's rule, the 11 bytes of the file as numbers. Every byte survives a load and save.
struct HolidayRule {
  std::uint8_t active = 0;     // non-zero: the holiday makes its day non-working
  std::int16_t from_year = 0;  // 0 = no limit
  std::int16_t to_year = 0;    // 0 = no limit
  char kind = 0;               // 'D', 'W', 'O', 'A', 'S'; anything else falls on no day
  std::int16_t value = 0;      // by kind, see the table above
  std::uint16_t reserved = 0;  // unused, kept
  std::uint8_t weekday = 0;    // for kind 'W'
  bool operator==(const HolidayRule&) const = default;
};

struct Holiday {
  HolidayRule rule;
  std::string name;  // code page 437, at most 255 characters
};

// The whole content of a calendar file.
struct CalendarFileImage {
  CalendarHeader header{};  // held exactly as in the file
  std::vector<std::string> weekday_names;
  std::vector<std::string> month_names;
  std::vector<Holiday> holidays;
};

// The weekend definition of the header.
struct Weekend {
  int first_day = 5;
  bool first_active = true;
  int second_day = 6;
  bool second_active = true;
};

enum class CalendarFileStatus {
  kOk,
  kNotCalendar,  // wrong signature or kind, or counts no calendar file has
  kTruncated,    // the names or rules run past the end of the bytes
};

// True when `header` starts with the signature and names kind "G" or "E".
bool IsCalendarHeader(std::string_view header);

// Reads a whole file. On kOk *image holds it; otherwise *image is unspecified.
CalendarFileStatus DecodeCalendarFile(std::string_view bytes, CalendarFileImage* image);

// The file bytes of `image`: its header as held, the names, the rules.
std::string EncodeCalendarFile(const CalendarFileImage& image);

// A header with the signature, `kind`, 7 weekdays, 12 months, `holiday_count` and `weekend`.
CalendarHeader MakeCalendarHeader(char kind, int holiday_count, const Weekend& weekend);

// Header fields.
int HeaderHolidayCount(const CalendarHeader& header);
void SetHeaderHolidayCount(int count, CalendarHeader* header);
Weekend HeaderWeekend(const CalendarHeader& header);
void SetHeaderWeekend(const Weekend& weekend, CalendarHeader* header);
