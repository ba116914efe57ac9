// The astronomy behind the calendar: the apparent longitudes of the Sun and
// the Moon, ΔT, and the instants of the solar terms and the new moons.
//
// Everything here speaks in exact instants (`Instant`, a Julian day in
// Terrestrial Time). The calendar speaks in civil days; the one bridge between
// the two is `chinaCivilDay`, which applies ΔT and China's civil time of the
// year. Valid for 1899–2101, where terms and new moons come within 20 s of
// published instants (tests/astronomy/reference_instants.txt); the Sun's
// longitude is good to about half an arcsecond (12 s of time), the Moon's to
// a few arcseconds (several seconds of time); the rest is ΔT.
#pragma once

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "almanac/cycle.h"

namespace mirvel::almanac {

// An exact instant, as a Julian day in Terrestrial Time (the uniform time of
// the ephemerides). JD 2451545.0 is 2000-01-01 12:00 TT.
struct Instant {
  double jdTT = 0;
  friend auto operator<=>(Instant, Instant) = default;
};

// ΔT = TT − UT in seconds at a decimal year (Espenak and Meeus's polynomials,
// 2006, as in NASA's Five Millennium Canon of Solar Eclipses).
double deltaTSeconds(double decimalYear);

// The instant as a Julian day in Universal Time (TT − ΔT).
double julianDayUT(Instant t);

// The Sun's apparent geocentric ecliptic longitude, degrees in [0, 360):
// VSOP87 (truncated) for the Earth, referred to FK5, with nutation in
// longitude and annual aberration.
double sunApparentLongitude(Instant t);

// The Moon's apparent geocentric ecliptic longitude, degrees in [0, 360):
// the ELP-2000/82 main series as truncated by Meeus (Astronomical Algorithms,
// ch. 47), with nutation in longitude.
double moonApparentLongitude(Instant t);

// Finds the instant near `guess` (a Julian day in TT) at which f, an angle in
// degrees continuous near its zero, is zero, by the secant method; `rate` is
// f's typical speed in degrees a day. Converged when a step is under 1e-6 day
// (0.1 s). Throws std::runtime_error naming the guess when the search does not
// converge in 20 steps or meets a flat stretch, rather than give its last guess.
template <class F>
Instant findRoot(F f, double guess, double rate) {
  double t0 = guess;
  double f0 = f(Instant{t0});
  double t1 = t0 - f0 / rate;
  for (int i = 0; i < 20; ++i) {
    const double f1 = f(Instant{t1});
    if (f1 == 0) return Instant{t1};
    if (f1 == f0) break;
    const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    if (std::abs(t1 - t0) < 1e-6) return Instant{t1};
  }
  throw std::runtime_error("the search for an instant near JD " + std::to_string(guess) +
                           " (TT) did not converge");
}

// The instant at which the Sun's apparent longitude reaches `term`'s
// longitude in the Gregorian year `year`.
Instant solarTermInstant(int year, SolarTerm term);

// The new moon (apparent longitudes of Sun and Moon equal) nearest to `t`
// (within about half a synodic month).
Instant newMoonNear(Instant t);

// The offset of China's civil time from UT in seconds for a civil year:
// Beijing local mean time (UTC+7:45:40) from 1914 through 1928, UTC+8 before
// and after, as the official calendars of those years were computed.
int chinaUtcOffsetSeconds(int civilYear);

// The civil day in China on which the instant falls: the one conversion from
// the astronomy's instants to the calendar's days.
std::chrono::sys_days chinaCivilDay(Instant t);

}  // namespace mirvel::almanac
