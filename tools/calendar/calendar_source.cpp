/*
 * Turns calendar text into a filled image in one pass, stopping at the first error.
 * ParseCalendarSource cuts the text into lines and hands each to one SourceParser, which
 * dispatches on the key before the colon and writes names and holidays straight into the caller's
 * image. The kind and weekend wait in the parser until Finish, which checks that nothing required
 * is absent and builds the header. Weekday names must be read before any line that refers to a
 * weekday, because those are looked up in the image.
 */
#include "tools/calendar/calendar_source.h"

#include <optional>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"
#include "planner/calendar/holiday_calendar.h"

namespace {

constexpr int kCommonYear = 1993;  // dates of rules are days of a common year

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Keeps empty parts and returns at least one: "a,,b" gives three parts and empty text gives one
// empty part. Callers rely on this when they check the exact number of fields. The parts are
// views, so the text behind them must outlive the result.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(Trim(text.substr(0, end)));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::optional<int> Number(std::string_view text) {
  long value = 0;
  // The bounds are those of a 16-bit signed integer, so the later casts to std::int16_t lose
  // nothing.
  if (!ParseDecimal(text, &value) || value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int>(value);
}

// The translation of one source, line by line; every method returns an error text or "".
class SourceParser {
 public:
  explicit SourceParser(CalendarFileImage* image) : image_(image) {}

  std::string Line(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return {};
    // Only the first colon separates, so a value may itself contain colons.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return "expected \"key: value\"";
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (key == "kind") return Kind(value);
    if (key == "weekdays") return Names(value, kWeekdayNameCount, &image_->weekday_names);
    if (key == "months") return Names(value, kMonthNameCount, &image_->month_names);
    if (key == "weekend") return WeekendDays(value);
    if (key == "holiday") return HolidayLine(value);
    return "unknown key \"" + std::string(key) + "\"";
  }

  // Must run after the last line, since the header takes the final holiday count. A calendar
  // without holidays is accepted.
  std::string Finish() {
    if (kind_ == 0) return "no kind";
    if (image_->weekday_names.empty()) return "no weekdays";
    if (image_->month_names.empty()) return "no months";
    if (!weekend_) return "no weekend";
    if (image_->holidays.size() > 32767) return "more than 32767 holidays";
    image_->header = MakeCalendarHeader(kind_, static_cast<int>(image_->holidays.size()), *weekend_);
    return {};
  }

 private:
  static std::string Cp437(std::string_view utf8, std::string* name) {
    *name = cp437::FromUtf8(utf8, '\0');
    if (name->find('\0') != std::string::npos) return "a character without a code page 437 form";
    if (name->size() > kMaxNameLength) return "a name longer than 255 characters";
    if (name->empty()) return "an empty name";
    return {};
  }

  std::string Kind(std::string_view value) {
    if (value != "G" && value != "E") return "the kind is G or E";
    kind_ = value.front();
    return {};
  }

  std::string Names(std::string_view value, int count, std::vector<std::string>* names) {
    const std::vector<std::string_view> parts = Split(value, ',');
    if (static_cast<int>(parts.size()) != count) return "expected " + std::to_string(count) + " names";
    // A repeated key replaces the earlier list instead of extending it.
    names->clear();
    for (const std::string_view part : parts) {
      std::string name;
      if (std::string error = Cp437(part, &name); !error.empty()) return error;
      names->push_back(std::move(name));
    }
    return {};
  }

  std::optional<int> WeekdayNumber(std::string_view utf8) const {
    // The stored names are already in code page 437, so the text is converted before comparing.
    // The match is exact, including case, and the result is a zero-based position in the list; an
    // empty list matches nothing.
    const std::string name = cp437::FromUtf8(utf8);
    for (std::size_t i = 0; i < image_->weekday_names.size(); ++i) {
      if (image_->weekday_names[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
  }

  std::optional<bool> Activity(std::string_view text) const {
    if (text == "active") return true;
    if (text == "inactive") return false;
    return std::nullopt;
  }

  std::string WeekendDays(std::string_view value) {
    const std::vector<std::string_view> parts = Split(value, ',');
    if (parts.size() != 2) return "expected two weekend days";
    int days[2] = {};
    bool active[2] = {};
    for (int i = 0; i < 2; ++i) {
      // The last blank separates the two fields, so a weekday name may contain blanks itself.
      const std::size_t blank = parts[i].rfind(' ');
      const auto day = WeekdayNumber(Trim(parts[i].substr(0, blank)));
      // Without the npos test, blank + 1 would wrap to 0 and the whole part would be read as the
      // activity.
      const auto activity = blank == std::string_view::npos ? std::nullopt : Activity(parts[i].substr(blank + 1));
      if (!day || !activity) return "expected \"<weekday> active|inactive\" (weekdays first)";
      days[i] = *day;
      active[i] = *activity;
    }
    weekend_ = Weekend{days[0], active[0], days[1], active[1]};
    return {};
  }

  std::string Years(std::string_view text, HolidayRule* rule) const {
    if (text == "-") return {};
    // A single year such as "1990" becomes both ends of the range. "1990-1995" is cut at the dash,
    // and an empty side leaves its field in the rule as it was.
    const std::size_t dash = text.find('-');
    const std::string_view from = dash == std::string_view::npos ? text : text.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? text : text.substr(dash + 1);
    const auto year = [&](std::string_view part, std::int16_t* out) {
      if (part.empty()) return true;
      const auto number = Number(part);
      if (!number || !arithmetic_.IsYearValid(*number)) return false;
      *out = static_cast<std::int16_t>(*number);
      return true;
    };
    if (!year(from, &rule->from_year) || !year(to, &rule->to_year)) return "years outside 1582-2399";
    // A to_year of 0 means there is no last year to compare with, so the order check is skipped.
    if (rule->to_year != 0 && rule->from_year > rule->to_year) return "the first year after the last";
    return {};
  }

  // "D.M." → day of the year in a common year.
  std::optional<int> DayOfCommonYear(std::string_view text) const {
    const std::vector<std::string_view> parts = Split(text, '.');
    // The closing dot is required: "24.12." splits into "24", "12" and an empty third part, while
    // "24.12" gives only two parts and is refused.
    if (parts.size() != 3 || !parts[2].empty()) return std::nullopt;
    const auto day = Number(parts[0]);
    const auto month = Number(parts[1]);
    if (!day || !month || !arithmetic_.IsDateValid(*day, *month, kCommonYear)) return std::nullopt;
    // Counting in a common year gives each date one fixed number: 24.12. is day 358 and 1.3. is
    // day 60, whereas a leap year would shift both by one.
    return arithmetic_.DayOfYear(*day, *month, kCommonYear);
  }

  std::string Rule(std::string_view text, HolidayRule* rule) const {
    std::vector<std::string_view> words = Split(text, ' ');
    // Several blanks in a row yield empty words; dropping them keeps the word counts below
    // correct.
    std::erase(words, std::string_view());
    const std::string_view kind = words.empty() ? std::string_view() : words[0];
    if (kind == "leapday" && words.size() == 1) {
      rule->kind = 'S';
      rule->value = 1;
      return {};
    }
    if ((kind == "easter" || kind == "advent") && words.size() == 2) {
      const auto distance = Number(words[1]);
      if (!distance || *distance <= -300 || *distance >= 300) return "a distance from -299 to 299 days";
      rule->kind = kind == "easter" ? 'O' : 'A';
      rule->value = static_cast<std::int16_t>(*distance);
      return {};
    }
    if ((kind == "date" && words.size() == 2) || (kind == "weekday" && words.size() == 3)) {
      const auto day = DayOfCommonYear(words[1]);
      if (!day) return "a date D.M. of a common year";
      rule->kind = kind == "date" ? 'D' : 'W';
      rule->value = static_cast<std::int16_t>(*day);
      // Both kinds share the date parsing; a date rule is complete here, and only a weekday rule
      // goes on to its third word.
      if (kind == "date") return {};
      const auto weekday = WeekdayNumber(words[2]);
      if (!weekday) return "a weekday of the weekday names (weekdays first)";
      rule->weekday = static_cast<std::uint8_t>(*weekday);
      return {};
    }
    return "a rule: date D.M. | weekday D.M. <weekday> | easter N | advent N | leapday";
  }

  std::string HolidayLine(std::string_view value) {
    // Exactly four fields are required, so a holiday name cannot contain "|".
    const std::vector<std::string_view> parts = Split(value, '|');
    if (parts.size() != 4) return "expected \"active|inactive | years | rule | name\"";
    Holiday holiday;
    const auto activity = Activity(parts[0]);
    if (!activity) return "expected active or inactive";
    holiday.rule.active = *activity ? 1 : 0;
    if (std::string error = Years(parts[1], &holiday.rule); !error.empty()) return error;
    if (std::string error = Rule(parts[2], &holiday.rule); !error.empty()) return error;
    if (std::string error = Cp437(parts[3], &holiday.name); !error.empty()) return error;
    // The holiday is appended only once every field has passed, so a faulty line adds nothing to
    // the image.
    image_->holidays.push_back(std::move(holiday));
    return {};
  }

  // Not owned; the image must outlive the parser.
  CalendarFileImage* image_;
  char kind_ = 0;
  // Stays empty until a weekend line is accepted, which lets Finish tell a missing line from any
  // real value.
  std::optional<Weekend> weekend_;
  // For the date arithmetic only.
  const HolidayCalendar arithmetic_{CalendarFileImage{MakeCalendarHeader('G', 0, Weekend{}), {}, {}, {}}, ""};
};

}  // namespace

bool ParseCalendarSource(std::string_view source, CalendarFileImage* image, std::string* error) {
  *image = CalendarFileImage{};
  SourceParser parser(image);
  int line_number = 0;
  // Blank lines and comments stay in the list, so line_number matches the position in the source.
  // Split also trims the "\r" of CR LF line ends.
  for (const std::string_view line : Split(source, '\n')) {
    ++line_number;
    if (std::string message = parser.Line(line); !message.empty()) {
      *error = "line " + std::to_string(line_number) + ": " + message;
      return false;
    }
  }
  // These errors concern the source as a whole and therefore carry no line number. After any
  // failure the image may be partly filled.
  if (std::string message = parser.Finish(); !message.empty()) {
    *error = message;
    return false;
  }
  return true;
}
