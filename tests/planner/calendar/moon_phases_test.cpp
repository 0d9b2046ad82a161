#include "planner/calendar/moon_phases.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/time_zone.h"

namespace {

// Counts minutes from 1 January 1970, negative before it, so that two phases can be subtracted
// across a month or year end: 31 December 23:59 and 1 January 0:00 differ by 1. The time is taken
// as it stands, without any zone.
long MinutesOf(const MoonPhase& phase) {
  using namespace std::chrono;
  const sys_days day{year{phase.year} / month{static_cast<unsigned>(phase.month)} / phase.day};
  return static_cast<long>(day.time_since_epoch().count()) * 1440 + phase.hour * 60 + phase.minute;
}

std::string Text(const MoonPhase& phase) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d %02d:%02d", phase.day, phase.month, phase.year, phase.hour, phase.minute);
  return text;
}

// New and full moons in universal time from an independent ephemeris (VSOP87/ELP-based, its
// own ΔT), rounded to the minute: for each month the new moon of the lunation in progress at
// 0:00 on the 1st, the next two, and the full moons after each of them.
struct Reference {
  int month, year;
  MoonPhase phases[6];
};
// clang-format off
const Reference kReferences[] = {
    {3, 1583, {{22, 2, 1583, 9, 40}, {23, 3, 1583, 20, 16}, {22, 4, 1583, 4, 52}, {8, 3, 1583, 11, 14}, {7, 4, 1583, 3, 4}, {6, 5, 1583, 19, 14}}},
    {7, 1650, {{28, 6, 1650, 23, 40}, {28, 7, 1650, 14, 11}, {27, 8, 1650, 3, 39}, {13, 7, 1650, 10, 0}, {11, 8, 1650, 17, 31}, {10, 9, 1650, 2, 57}}},
    {11, 1752, {{7, 10, 1752, 11, 14}, {6, 11, 1752, 1, 47}, {5, 12, 1752, 19, 18}, {23, 10, 1752, 0, 58}, {21, 11, 1752, 12, 57}, {21, 12, 1752, 0, 14}}},
    {1, 1850, {{14, 12, 1849, 15, 38}, {13, 1, 1850, 11, 20}, {12, 2, 1850, 6, 29}, {29, 12, 1849, 14, 1}, {28, 1, 1850, 0, 52}, {26, 2, 1850, 12, 1}}},
    {6, 1912, {{16, 5, 1912, 22, 13}, {15, 6, 1912, 6, 23}, {14, 7, 1912, 13, 13}, {30, 5, 1912, 23, 29}, {29, 6, 1912, 13, 33}, {29, 7, 1912, 4, 28}}},
    {2, 1977, {{19, 1, 1977, 14, 11}, {18, 2, 1977, 3, 37}, {19, 3, 1977, 18, 33}, {4, 2, 1977, 3, 56}, {5, 3, 1977, 17, 13}, {4, 4, 1977, 4, 9}}},
    {10, 2000, {{27, 9, 2000, 19, 53}, {27, 10, 2000, 7, 58}, {25, 11, 2000, 23, 11}, {13, 10, 2000, 8, 53}, {11, 11, 2000, 21, 15}, {11, 12, 2000, 9, 3}}},
    {4, 2024, {{10, 3, 2024, 9, 0}, {8, 4, 2024, 18, 21}, {8, 5, 2024, 3, 22}, {25, 3, 2024, 7, 0}, {23, 4, 2024, 23, 49}, {23, 5, 2024, 13, 53}}},
    {8, 2100, {{7, 7, 2100, 12, 6}, {5, 8, 2100, 23, 1}, {4, 9, 2100, 8, 49}, {21, 7, 2100, 10, 12}, {19, 8, 2100, 21, 29}, {18, 9, 2100, 11, 32}}},
    {12, 2200, {{7, 11, 2200, 19, 48}, {7, 12, 2200, 10, 13}, {5, 1, 2201, 23, 0}, {21, 11, 2200, 19, 55}, {21, 12, 2200, 10, 31}, {20, 1, 2201, 3, 21}}},
    {5, 2300, {{20, 4, 2300, 13, 25}, {19, 5, 2300, 21, 35}, {18, 6, 2300, 4, 59}, {4, 5, 2300, 23, 2}, {3, 6, 2300, 15, 14}, {3, 7, 2300, 6, 37}}},
    {12, 2399, {{28, 11, 2399, 8, 25}, {27, 12, 2399, 23, 45}, {26, 1, 2400, 17, 41}, {13, 12, 2399, 22, 30}, {12, 1, 2400, 11, 9}, {10, 2, 2400, 22, 39}}},
};
// clang-format on

TEST(MoonPhases, AgreeWithAnIndependentEphemerisToAMinute) {
  const TimeZone utc("UTC0");
  for (const Reference& reference : kReferences) {
    const MoonPhaseTable table = ComputeMoonPhases(reference.month, reference.year);
    for (int i = 0; i < 6; ++i) {
      // Both sides are given in whole minutes, so instants only seconds apart can still round to
      // neighbouring minutes.
      EXPECT_LE(std::abs(MinutesOf(table[i]) - MinutesOf(reference.phases[i])), 1)
          << reference.month << "/" << reference.year << " #" << i << ": " << Text(table[i]) << " vs "
          << Text(reference.phases[i]);
    }
  }
}

TEST(MoonPhases, PublishedInstants) {
  // The new moon of Meeus' example 49.a: JDE 2443192.65118, 18 February 1977 3:37:42 TD.
  const double jd = MoonPhaseJulianDate(-283, false);
  // The function returns universal time, so ΔT, converted from seconds to days, is added to reach
  // the dynamical time of the example. Half a second is 0.0000058 day, about the rounding of the
  // five published decimals.
  EXPECT_NEAR(jd + DeltaTSeconds(1977.13) / 86400, 2443192.65118, 0.5 / 86400);
  EXPECT_NEAR(DeltaTSeconds(2000.0), 63.86, 0.01);
  EXPECT_NEAR(DeltaTSeconds(1900.0), -2.79, 0.01);
}

TEST(MoonPhases, AreGivenInLocalTime) {
  // In a POSIX zone string the offset counts westward, so CET-1 is one hour ahead of UT. Summer
  // time starts on the last Sunday of March, 31 March 2024, between the two phases checked, so the
  // offset has to be found for each phase separately.
  const TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  const MoonPhaseTable april = ComputeMoonPhases(4, 2024);
  EXPECT_EQ(Text(april[1]), "8.4.2024 20:21");   // 18:21 UT, summer time
  EXPECT_EQ(Text(april[3]), "25.3.2024 08:00");  // 07:00 UT, winter time
  // The month starts at local midnight: the new moon of 1.12.2024 06:21 UT is still in progress
  // at 0:00 on 1 December eight hours west of Greenwich, where it fell on 30 November.
  const TimeZone west("XST8");
  // In UT this new moon would come after the start of the month and stand at index 1; local
  // midnight moves it to index 0. The Berlin object is still alive here, and destruction in
  // reverse order puts its zone back before the initial one.
  const MoonPhaseTable december = ComputeMoonPhases(12, 2024);
  EXPECT_EQ(Text(december[0]), "30.11.2024 22:21");
  EXPECT_EQ(Text(december[1]), "30.12.2024 14:27");
}

TEST(MoonPhases, EveryMonthHasOrderedPhasesAroundIt) {
  const TimeZone utc("UTC0");
  // A step of 7 years still meets leap and common years in turn, and ends at 2394.
  for (int year = 1582; year <= 2399; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      const MoonPhaseTable table = ComputeMoonPhases(month, year);
      const long first_of_month = MinutesOf({1, month, year, 0, 0});
      // A new moon at exactly 0:00 on the 1st counts as the one in progress, hence "not later"
      // here and "strictly later" for the next.
      ASSERT_LE(MinutesOf(table[0]), first_of_month) << month << "/" << year;
      ASSERT_GT(MinutesOf(table[1]), first_of_month) << month << "/" << year;
      for (int i = 0; i < 3; ++i) {
        ASSERT_LT(MinutesOf(table[i]), MinutesOf(table[3 + i]));
        // Together the checks demand the order 0, 3, 1, 4, 2, 5. The last full moon has no new
        // moon after it in the table, and index 3 is already a full moon.
        if (i < 2) {
          ASSERT_LT(MinutesOf(table[3 + i]), MinutesOf(table[i + 1]));
        }
      }
    }
  }
}

}  // namespace
