/*
 * Checks how the text source of a calendar becomes the image from which a HolidayCalendar is
 * built. Small sources given straight to ParseCalendarSource show the stored form of the rules and
 * the message for each mistake. The last test goes the whole way: it reads G_KAL.txt, parses it,
 * moves the image into a calendar and compares the holidays that calendar finds in typical years.
 */
#include "tools/calendar/calendar_source.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "platform/os/file.h"
#include "tests/planner/calendar/test_calendar.h"

namespace {

const std::string kHead =
    "kind: G\n"
    "weekdays: Montag, Dienstag, Mittwoch, Donnerstag, Freitag, Samstag, Sonntag\n"
    "weekend: Samstag active, Sonntag active\n"
    "months: Januar, Februar, März, April, Mai, Juni, Juli, August, September, Oktober, November, Dezember\n";

// The active holidays of `year` as "dd.mm. name" (UTF-8), in date order.
std::vector<std::string> ActiveHolidays(const HolidayCalendar& calendar, int year) {
  std::vector<std::string> found;
  for (int day_of_year = 1; day_of_year <= calendar.DayOfYear(31, 12, year); ++day_of_year) {
    int day = 0, month = 0;
    calendar.DateOfDayOfYear(day_of_year, &day, &month, year);
    // Several holidays can fall on one day, and each active one gets its own entry. Negative
    // indexes name no holiday and have to be skipped before HolidayActive is asked.
    for (const int index : calendar.GetDayHolidays(day_of_year, year)) {
      if (index >= 0 && calendar.HolidayActive(index)) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d. ", day, month);
        found.push_back(date + cp437::ToUtf8(calendar.HolidayName(index)));
      }
    }
  }
  return found;
}

TEST(CalendarSource, TranslatesEveryRuleKind) {
  CalendarFileImage image;
  std::string error;
  // Blank lines, # comments and a line ending in CR LF must be accepted along with the rules.
  ASSERT_TRUE(ParseCalendarSource(kHead + "# comment\n\n"
                                          "holiday: active | - | date 1.3. | A\n"
                                          "holiday: inactive | 1954-1990 | weekday 16.11. Mittwoch | B\r\n"
                                          "holiday: active | 1990- | easter -2 | C\n"
                                          "holiday: active | -1994 | advent -11 | D\n"
                                          "holiday: active | 2017 | leapday | Buß\n",
                                  &image, &error))
      << error;
  // An open end of the years is stored as 0: "1990-" gives 1990, 0, while a single 2017 gives
  // 2017, 2017. Dates become days of a common year: 1.3. is 31 + 28 + 1 = 60. Weekdays count from
  // Montag as 0, so Mittwoch is 2.
  ASSERT_EQ(image.holidays.size(), 5u);
  // clang-format off
  const HolidayRule expected[] = {
      {1, 0, 0, 'D', 60, 0, 0}, {0, 1954, 1990, 'W', 320, 0, 2}, {1, 1990, 0, 'O', -2, 0, 0},
      {1, 0, 1994, 'A', -11, 0, 0}, {1, 2017, 2017, 'S', 1, 0, 0},
  };
  // clang-format on
  for (int i = 0; i < 5; ++i) EXPECT_EQ(image.holidays[i].rule, expected[i]) << i;
  // Names are kept in code page 437, where ß is E1 and ä is 84, although the source is UTF-8.
  EXPECT_EQ(image.holidays[4].name, "Bu\xE1");
  EXPECT_EQ(image.month_names[2], "M\x84rz");
  EXPECT_EQ(HeaderHolidayCount(image.header), 5);
  EXPECT_TRUE(IsCalendarHeader(std::string_view(image.header.data(), image.header.size())));
}

// 29.2. is refused because a date rule holds a day number of a common year. Missing weekday names
// show only once the whole source is read, so that message carries no line number.
TEST(CalendarSource, RefusesMistakesWithTheirLine) {
  struct Case {
    std::string source;
    const char* error;
  };
  // clang-format off
  const Case cases[] = {
      {"kind: X\n", "line 1: the kind is G or E"},
      {"kind: G\nweekend: Samstag active, Sonntag active\n", "line 2: expected \"<weekday> active|inactive\" (weekdays first)"},
      {kHead + "holiday: active | - | date 29.2. | X\n", "line 5: a date D.M. of a common year"},
      {kHead + "holiday: active | - | easter 300 | X\n", "line 5: a distance from -299 to 299 days"},
      {kHead + "holiday: active | - | weekday 1.1. Sun | X\n", "line 5: a weekday of the weekday names (weekdays first)"},
      {kHead + "holiday: active | 1990-1980 | date 1.1. | X\n", "line 5: the first year after the last"},
      {kHead + "holiday: active | 1500- | date 1.1. | X\n", "line 5: years outside 1582-2399"},
      {kHead + "holiday: active | - | date 1.1. | \xE2\x82\xAC\n", "line 5: a character without a code page 437 form"},
      {kHead + "holiday: yes | - | date 1.1. | X\n", "line 5: expected active or inactive"},
      {kHead + "holiday: active | - | full moon | X\n", "line 5: a rule: date D.M. | weekday D.M. <weekday> | easter N | advent N | leapday"},
      {kHead + "colour: red\n", "line 5: unknown key \"colour\""},
      {"kind: G\nweekdays: Mo, Di\n", "line 2: expected 7 names"},
      {"kind: G\n", "no weekdays"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CalendarFileImage image;
    std::string error;
    EXPECT_FALSE(ParseCalendarSource(c.source, &image, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

class DefaultCalendarTest : public ::testing::Test {
 protected:
  // gtest skips the test body after a failed ASSERT in SetUp, so a test can use calendar_ without
  // checking it for null.
  void SetUp() override {
    std::string source;
    ASSERT_EQ(os::ReadWholeFile(KORVADEX_SOURCE_DIR "/data/G_KAL.txt", &source, 1 << 20), os::kOk);
    CalendarFileImage image;
    std::string error;
    ASSERT_TRUE(ParseCalendarSource(source, &image, &error)) << error;
    calendar_ = std::make_unique<HolidayCalendar>(std::move(image), "G_KAL.GK3");
  }
  std::unique_ptr<HolidayCalendar> calendar_;
};

// The years differ in their limited rules: 1985 has 17 June and Buß- und Bettag, 1995 has neither,
// and 2017 has the Reformationstag. Movable days follow Easter: with 7 April 1985, Karfreitag is
// two days before, on 5 April, and Pfingstmontag 50 days after, on 27 May.
TEST_F(DefaultCalendarTest, ActiveHolidaysOfTypicalYears) {
  EXPECT_EQ(calendar_->Kind(), 'G');
  EXPECT_EQ(ActiveHolidays(*calendar_, 1985),
            (std::vector<std::string>{"01.01. Neujahr", "05.04. Karfreitag", "08.04. Ostermontag",
                                      "01.05. Tag der Arbeit", "16.05. Christi Himmelfahrt", "27.05. Pfingstmontag",
                                      "17.06. 17. Juni (Tag der deutschen Einheit)", "20.11. Buß- und Bettag",
                                      "25.12. 1. Weihnachtstag", "26.12. 2. Weihnachtstag"}));
  EXPECT_EQ(
      ActiveHolidays(*calendar_, 2017),
      (std::vector<std::string>{"01.01. Neujahr", "14.04. Karfreitag", "17.04. Ostermontag", "01.05. Tag der Arbeit",
                                "25.05. Christi Himmelfahrt", "05.06. Pfingstmontag",
                                "03.10. Tag der Deutschen Einheit", "31.10. Reformationstag (500 Jahre Reformation)",
                                "25.12. 1. Weihnachtstag", "26.12. 2. Weihnachtstag"}));
  const std::vector<std::string> y1995 = ActiveHolidays(*calendar_, 1995);
  EXPECT_EQ(y1995.size(), 9u);  // 3 October; no 17 June, no Buß- und Bettag
  EXPECT_EQ(calendar_->GetWeekend().first_day, kSaturday);
  EXPECT_TRUE(calendar_->IsNonWorkingJulianDay(calendar_->DateToJulian(4, 1, 1992)));  // Saturday
}

}  // namespace
