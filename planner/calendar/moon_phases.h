// New and full moons to the minute, in local time.
//
// The instants come from the mean lunation with the periodic corrections of the standard
// astronomical algorithms (J. Meeus, Astronomical Algorithms, 2nd ed., chapter 49: mean phase,
// 25 solar/lunar terms per phase, 14 planetary terms), which give dynamical time; ΔT (the
// polynomials of Espenak and Meeus, NASA Five Millennium Canon) turns that into universal time,
// and the system's time zone rules (TZ) into local time.
#pragma once

#include <array>

// One new or full moon, local time.
struct MoonPhase {
  int day = 0;
  int month = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
};

// Records 0-2: three consecutive new moons; records 3-5: the full moons after each of them.
using MoonPhaseTable = std::array<MoonPhase, 6>;

// The table for the lunation in progress at 0:00 local time on the 1st of `month` of `year`:
// its new moon (which may lie in the month before) and the next two, then the three full moons
// that follow them.
MoonPhaseTable ComputeMoonPhases(int month, int year);

// The instant of a phase, as a Julian date (days, universal time). `lunation` counts new moons
// from the one of 6 January 2000 (0); `full` selects the full moon half a lunation later.
double MoonPhaseJulianDate(long lunation, bool full);

// ΔT = dynamical time − universal time, in seconds, for a decimal year.
double DeltaTSeconds(double decimal_year);
