/*
 * Calculates new and full moons and delivers them as local times rounded to the minute.
 * ComputeMoonPhases finds the lunation running at the start of a month and asks
 * MoonPhaseJulianDate for three new and three full moons; that function sums the series in
 * PhaseJde and subtracts DeltaTSeconds. Instants are Julian dates in days throughout, and
 * StartOfMonth and LocalPhase convert from and to the system's clock and time zone.
 */
#include "planner/calendar/moon_phases.h"

#include <cmath>
#include <ctime>
#include <initializer_list>
#include <iterator>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSynodicMonth = 29.530588861;   // days
constexpr double kNewMoonEpoch = 2451550.09766;  // JDE of the mean new moon of 6 January 2000
// 1 January 1970, 0:00 universal time; the half is there because Julian days begin at noon.
constexpr double kUnixEpochJulianDate = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

double Sin(double degrees) { return std::sin(degrees * kPi / 180.0); }

// Coefficients of the periodic terms of one phase (Meeus, table of chapter 49). Each term is
// coefficient · E^power · sin(a·M + b·M' + c·F + d·Ω).
struct PeriodicTerm {
  double coefficient;
  int e_power;
  int m, m_prime, f, omega;
};

// clang-format off
constexpr PeriodicTerm kNewMoonTerms[] = {
    {-0.40720, 0, 0, 1, 0, 0},  {0.17241, 1, 1, 0, 0, 0},   {0.01608, 0, 0, 2, 0, 0},
    {0.01039, 0, 0, 0, 2, 0},   {0.00739, 1, -1, 1, 0, 0},  {-0.00514, 1, 1, 1, 0, 0},
    {0.00208, 2, 2, 0, 0, 0},   {-0.00111, 0, 0, 1, -2, 0}, {-0.00057, 0, 0, 1, 2, 0},
    {0.00056, 1, 1, 2, 0, 0},   {-0.00042, 0, 0, 3, 0, 0},  {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0},  {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0, 0},  {0.00004, 0, 0, 2, -2, 0},  {0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 0, 2, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, -1, 1, 2, 0},  {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};
// clang-format on

// clang-format off
constexpr PeriodicTerm kFullMoonTerms[] = {
    {-0.40614, 0, 0, 1, 0, 0},  {0.17302, 1, 1, 0, 0, 0},   {0.01614, 0, 0, 2, 0, 0},
    {0.01043, 0, 0, 0, 2, 0},   {0.00734, 1, -1, 1, 0, 0},  {-0.00515, 1, 1, 1, 0, 0},
    {0.00209, 2, 2, 0, 0, 0},   {-0.00111, 0, 0, 1, -2, 0}, {-0.00057, 0, 0, 1, 2, 0},
    {0.00056, 1, 1, 2, 0, 0},   {-0.00042, 0, 0, 3, 0, 0},  {0.00042, 1, 1, 0, 2, 0},
    {0.00038, 1, 1, 0, -2, 0},  {-0.00024, 1, -1, 2, 0, 0}, {-0.00017, 0, 0, 0, 0, 1},
    {-0.00007, 0, 2, 1, 0, 0},  {0.00004, 0, 0, 2, -2, 0},  {0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0, 1, 1, -2, 0},  {0.00003, 0, 0, 2, 2, 0},   {-0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0, -1, 1, 2, 0},  {-0.00002, 0, -1, 1, -2, 0}, {-0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0, 0, 4, 0, 0},
};
// clang-format on

// The planetary arguments A1-A14: constant, rate per lunation, and amplitude in days.
struct PlanetaryTerm {
  double constant;
  double rate;
  double amplitude;
};

// clang-format off
constexpr PlanetaryTerm kPlanetaryTerms[] = {
    {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060}, {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042}, {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};
// clang-format on

// The instant of phase k (integer: new moon, +0.5: full moon) in dynamical time.
double PhaseJde(double k, bool full) {
  // A century of 36525 days holds 36525 / 29.530588861, about 1236.85, lunations.
  const double t = k / 1236.85;  // Julian centuries from J2000.0
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  double jde = kNewMoonEpoch + kSynodicMonth * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  // Scales the larger terms that contain the sun's anomaly, since the eccentricity of the earth's
  // orbit slowly changes; e_power says how often it is applied.
  const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;
  // This angle and the next three are in degrees and are not reduced to one turn, as the sine is
  // periodic: k = 300 gives about 8734 here.
  const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
  const double m_prime = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
  const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
  const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
  // The conditional yields an array because both tables have 25 entries. With different lengths it
  // would decay to a pointer and the loop would not compile, so a term added to one table needs a
  // counterpart in the other.
  for (const PeriodicTerm& term : full ? kFullMoonTerms : kNewMoonTerms) {
    const double factor = term.e_power == 0 ? 1.0 : term.e_power == 1 ? e : e * e;
    jde += term.coefficient * factor * Sin(term.m * m + term.m_prime * m_prime + term.f * f + term.omega * omega);
  }
  for (std::size_t i = 0; i < std::size(kPlanetaryTerms); ++i) {
    const PlanetaryTerm& term = kPlanetaryTerms[i];
    double argument = term.constant + term.rate * k;
    // The first argument alone has a quadratic part, so its entry must stay at the head of the
    // table.
    if (i == 0) argument -= 0.009173 * t2;
    jde += term.amplitude * Sin(argument);
  }
  return jde;
}

// Coefficients run from the constant upwards: t = 2 with {1, 3, 5} gives 1 + 6 + 20 = 27.
double Polynomial(double t, std::initializer_list<double> coefficients) {
  double result = 0.0;
  double power = 1.0;
  for (const double c : coefficients) {
    result += c * power;
    power *= t;
  }
  return result;
}

// Uses a mean year length, which is close enough for choosing ΔT, a quantity that changes slowly.
double DecimalYearOf(double julian_date) { return 2000.0 + (julian_date - 2451545.0) / 365.2425; }

std::time_t UnixTimeOf(double julian_date) {
  // Adding a half and taking the floor rounds to the nearest second before 1970 too, where the
  // cast alone would cut towards zero.
  return static_cast<std::time_t>(std::floor((julian_date - kUnixEpochJulianDate) * kSecondsPerDay + 0.5));
}

// The phase rounded to the minute and given in local time.
MoonPhase LocalPhase(double julian_date) {
  std::time_t when = UnixTimeOf(julian_date);
  // The doubled remainder stays within 0 to 59 for negative times as well: 89 becomes 60, 90
  // becomes 120, and -40 becomes -60.
  when = (when + 30) - ((when + 30) % 60 + 60) % 60;  // to the nearest minute
  std::tm local{};
  ::localtime_r(&when, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min};
}

// 0:00 local time on the 1st of the month, as a Julian date (universal time).
double StartOfMonth(int month, int year) {
  std::tm local{};
  local.tm_mday = 1;
  local.tm_mon = month - 1;
  local.tm_year = year - 1900;
  // Lets mktime decide whether summer time applies; a fixed 0 would put the start of summer months
  // an hour off in zones that have it.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  return kUnixEpochJulianDate + static_cast<double>(when) / kSecondsPerDay;
}

}  // namespace

// The first matching limit wins, so the branches must stay in ascending order. Each polynomial
// counts years from its own origin, except the first, which counts centuries from 1000. For 2020
// the argument is 20 and the result 62.92 + 6.4434 + 2.2356, about 71.6 seconds.
double DeltaTSeconds(double y) {
  if (y < 1600)
    return Polynomial((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
  if (y < 1700) return Polynomial(y - 1600, {120, -0.9808, -0.01532, 1.0 / 7129});
  if (y < 1800) return Polynomial(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000});
  if (y < 1860) {
    return Polynomial(
        y - 1800, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
  }
  if (y < 1900) return Polynomial(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174});
  if (y < 1920) return Polynomial(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  if (y < 1941) return Polynomial(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
  if (y < 1961) return Polynomial(y - 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547});
  if (y < 1986) return Polynomial(y - 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718});
  if (y < 2005) return Polynomial(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  if (y < 2050) return Polynomial(y - 2000, {62.92, 0.32217, 0.005589});
  const double u = (y - 1820) / 100;
  // The linear part lets the formulas join: at 2050 it gives -20 + 169.28 - 56.28 = 93.0, as does
  // the branch before it, and at 2150 it vanishes.
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

double MoonPhaseJulianDate(long lunation, bool full) {
  // The half lunation and the choice of table go together; passing one without the other to
  // PhaseJde would mix the terms of the two phases.
  const double jde = PhaseJde(static_cast<double>(lunation) + (full ? 0.5 : 0.0), full);
  return jde - DeltaTSeconds(DecimalYearOf(jde)) / kSecondsPerDay;
}

// The mean lunation gives a first guess, which the two loops move until the true new moon is the
// last one not after the start. For January 2000 in universal time the guess is floor(-0.19) = -1,
// the new moon of 7 December 1999, and the table goes on with those of January and February.
MoonPhaseTable ComputeMoonPhases(int month, int year) {
  const double start = StartOfMonth(month, year);
  // The new moon on or before the start; the mean lunation is within a day of the true one.
  auto lunation = static_cast<long>(std::floor((start - kNewMoonEpoch) / kSynodicMonth));
  while (MoonPhaseJulianDate(lunation, false) > start) --lunation;
  while (MoonPhaseJulianDate(lunation + 1, false) <= start) ++lunation;
  MoonPhaseTable table;
  for (int i = 0; i < 3; ++i) {
    table[i] = LocalPhase(MoonPhaseJulianDate(lunation + i, false));
    table[3 + i] = LocalPhase(MoonPhaseJulianDate(lunation + i, true));
  }
  return table;
}
