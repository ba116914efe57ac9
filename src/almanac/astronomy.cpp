#include "almanac/astronomy.h"

#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>

#include "almanac/astronomy_series.h"

namespace mirvel::almanac {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kArcsecond = 1.0 / 3600.0;       // in degrees
constexpr double kUnixEpochJD = 2440587.5;        // 1970-01-01 00:00
constexpr double kTropicalYear = 365.2421896698;  // days
constexpr double kSynodicMonth = 29.530588861;    // days

double normalized(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// The angle brought into (-180°, 180°].
double signedAngle(double degrees) {
  double d = normalized(degrees);
  return d > 180.0 ? d - 360.0 : d;
}

double julianCenturies(Instant t) { return (t.jdTT - kJ2000) / 36525.0; }

double vsopSum(std::span<const series::VsopTerm> terms, double tau) {
  double sum = 0;
  for (const series::VsopTerm& term : terms) sum += term.a * std::cos(term.b + term.c * tau);
  return sum;
}

// Horner over the six powers of τ; each series in units of 1e-8.
template <std::size_t N>
double vsopSeries(const std::span<const series::VsopTerm> (&powers)[N], double tau) {
  double sum = 0;
  for (std::size_t i = N; i-- > 0;) sum = sum * tau + vsopSum(powers[i], tau);
  return sum * 1e-8;
}

const std::span<const series::VsopTerm> kEarthL[] = {series::kEarthL0, series::kEarthL1,
                                                     series::kEarthL2, series::kEarthL3,
                                                     series::kEarthL4, series::kEarthL5};
const std::span<const series::VsopTerm> kEarthR[] = {
    series::kEarthR0, series::kEarthR1, series::kEarthR2, series::kEarthR3, series::kEarthR4};

// The Sun's geometric longitude (mean equinox of date, FK5) and the aberration,
// both in degrees; nutation not applied.
double sunLongitudeWithoutNutation(Instant t) {
  const double tau = julianCenturies(t) / 10.0;
  const double earthL = vsopSeries(kEarthL, tau) / kDegree;
  const double radius = vsopSeries(kEarthR, tau);
  const double geometric = earthL + 180.0 - 0.09033 * kArcsecond;  // FK5
  const double aberration = -20.4898 * kArcsecond / radius;
  return geometric + aberration;
}

// The Moon's geometric longitude (mean equinox of date), degrees; nutation
// not applied.
double moonLongitudeWithoutNutation(Instant t) {
  const double T = julianCenturies(t);
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const double meanLongitude =
      218.3164477 + 481267.88123421 * T - 0.0015786 * T2 + T3 / 538841.0 - T4 / 65194000.0;
  const double D =
      297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868.0 - T4 / 113065000.0;
  const double M = 357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000.0;
  const double Mp =
      134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699.0 - T4 / 14712000.0;
  const double F =
      93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000.0 + T4 / 863310000.0;
  const double A1 = 119.75 + 131.849 * T;    // action of Venus
  const double A2 = 53.09 + 479264.290 * T;  // action of Jupiter
  const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;

  double sum = 0;
  for (const series::MoonTerm& term : series::kMoonLongitude) {
    double arg = term.d * D + term.m * M + term.mp * Mp + term.f * F;
    double coefficient = term.sinL;
    if (term.m == 1 || term.m == -1) coefficient *= E;
    if (term.m == 2 || term.m == -2) coefficient *= E * E;
    sum += coefficient * std::sin(arg * kDegree);
  }
  sum += 3958.0 * std::sin(A1 * kDegree) + 1962.0 * std::sin((meanLongitude - F) * kDegree) +
         318.0 * std::sin(A2 * kDegree);
  return meanLongitude + sum * 1e-6;
}

// The nutation in longitude Δψ, degrees (IAU 1980 theory).
double nutationInLongitude(Instant t) {
  const double T = julianCenturies(t);
  const double T2 = T * T, T3 = T2 * T;
  const double D = 297.85036 + 445267.111480 * T - 0.0019142 * T2 + T3 / 189474.0;
  const double M = 357.52772 + 35999.050340 * T - 0.0001603 * T2 - T3 / 300000.0;
  const double Mp = 134.96298 + 477198.867398 * T + 0.0086972 * T2 + T3 / 56250.0;
  const double F = 93.27191 + 483202.017538 * T - 0.0036825 * T2 + T3 / 327270.0;
  const double Omega = 125.04452 - 1934.136261 * T + 0.0020708 * T2 + T3 / 450000.0;
  double sum = 0;
  for (const series::NutationTerm& term : series::kNutationLongitude) {
    double arg = term.d * D + term.m * M + term.mp * Mp + term.f * F + term.o * Omega;
    sum += (term.a + term.b * T) * std::sin(arg * kDegree);
  }
  return sum * 1e-4 * kArcsecond;
}

double decimalYear(double jd) { return 2000.0 + (jd - kJ2000) / 365.2425; }

}  // namespace

double deltaTSeconds(double y) {
  if (y < 1800 || y > 2150) {
    throw std::out_of_range("ΔT is modelled for 1800–2150 only, not " + std::to_string(y));
  }
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * t * t * t -
           0.00037436 * t * t * t * t + 0.0000121272 * std::pow(t, 5) -
           0.0000001699 * std::pow(t, 6) + 0.000000000875 * std::pow(t, 7);
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
           0.0004473624 * t * t * t * t + std::pow(t, 5) / 233174.0;
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
           0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * std::pow(t, 5);
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820) / 100.0;
  return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

double julianDayUT(Instant t) { return t.jdTT - deltaTSeconds(decimalYear(t.jdTT)) / 86400.0; }

double sunApparentLongitude(Instant t) {
  return normalized(sunLongitudeWithoutNutation(t) + nutationInLongitude(t));
}

double moonApparentLongitude(Instant t) {
  return normalized(moonLongitudeWithoutNutation(t) + nutationInLongitude(t));
}

Instant solarTermInstant(int year, SolarTerm term) {
  const double target = term.longitudeDegrees();
  // The March equinox of `year` in the mean, then the term's mean distance from it.
  const double equinox = 2451623.80984 + kTropicalYear * (year - 2000);
  const double guess = equinox + (15.0 * term.index() - 75.0) / 360.0 * kTropicalYear;
  return findRoot([target](Instant t) { return signedAngle(sunApparentLongitude(t) - target); },
                  guess, 360.0 / kTropicalYear);
}

Instant newMoonNear(Instant t) {
  // Nutation moves both bodies alike and drops out of their difference.
  return findRoot(
      [](Instant u) {
        return signedAngle(moonLongitudeWithoutNutation(u) - sunLongitudeWithoutNutation(u));
      },
      // The mean new moon nearest to t, from the mean new moon of 2000-01-06.
      2451550.09766 + kSynodicMonth * std::round((t.jdTT - 2451550.09766) / kSynodicMonth),
      360.0 / kSynodicMonth);
}

int chinaUtcOffsetSeconds(int civilYear) {
  return civilYear >= 1914 && civilYear <= 1928 ? 7 * 3600 + 45 * 60 + 40 : 8 * 3600;
}

std::chrono::sys_days chinaCivilDay(Instant t) {
  using std::chrono::days;
  using std::chrono::sys_days;
  const double ut = julianDayUT(t);
  // The civil year decides the offset; a year boundary moves by minutes only.
  const auto approxDay = sys_days{days{static_cast<int>(std::floor(ut - kUnixEpochJD + 8.0 / 24))}};
  const int year = static_cast<int>(std::chrono::year_month_day{approxDay}.year());
  const double local = ut + chinaUtcOffsetSeconds(year) / 86400.0;
  return sys_days{days{static_cast<int>(std::floor(local - kUnixEpochJD))}};
}

}  // namespace mirvel::almanac
